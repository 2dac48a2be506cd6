// The program's entry point on Windows: a GUI program (no console window) that takes its
// arguments as UTF-16 and hands them on as UTF-8.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app.h"
#include "platform/win32/wide.h"

namespace {

std::vector<std::string> arguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return {"KelvoDashmere.exe"};
    for (int i = 0; i < count; ++i) args.push_back(kelvo::win32::utf8(wide[i]));
    LocalFree(wide);
    return args;
}

// A GUI program has no console of its own. Started from a console, it writes there; started
// with its output redirected, it keeps the redirection.
void useParentConsole() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::FILE* f = nullptr;
    freopen_s(&f, "CONOUT$", "w", stdout);
    freopen_s(&f, "CONOUT$", "w", stderr);
}

// The window thread is a single-threaded COM apartment for its whole life, as WebView2 needs.
struct ComApartment {
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~ComApartment() {
        if (SUCCEEDED(hr)) CoUninitialize();
    }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::vector<std::string> args = arguments();
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args.size());

    const kelvo::WebTree web(kelvo::embeddedWebFiles());
    if (argc >= 2 && args[1] == "--serve") {
        useParentConsole();
        return kelvo::serveOnly(web);
    }
    if (argc >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        useParentConsole();
        std::printf("usage: KelvoDashmere.exe [--serve]\n"
                    "  --serve  serve the game on loopback for a browser\n");
        return 0;
    }
    ComApartment com;
    char** av = argv.data();
    return kelvo::runGame(argc, av, web);
}
