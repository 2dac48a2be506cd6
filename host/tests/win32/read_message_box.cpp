// Test helper: prints the title of a message box (a dialog found by its title) and the texts
// of its controls, one per line as UTF-8, so a test can read what the box really shows.
//   read-message-box.exe TITLE   (exit status 1 while no such box is open)
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/wide.h"

namespace {

std::wstring textOf(HWND hwnd) {
    // WM_GETTEXT is carried across processes by the system, so this reads another program's
    // controls too.
    const auto n = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    const auto got = SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                  reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(got));
    return text;
}

std::wstring classOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

BOOL CALLBACK printChild(HWND hwnd, LPARAM) {
    const std::wstring text = textOf(hwnd);
    if (text.empty()) return TRUE;
    std::printf("%s: %s\n", kelvo::win32::utf8(classOf(hwnd)).c_str(),
                kelvo::win32::utf8(text).c_str());
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read-message-box TITLE\n");
        return 2;
    }
    HWND window = FindWindowW(L"#32770", argv[1]);  // the dialog class
    if (!window) return 1;
    std::printf("window %s: %s\n", kelvo::win32::utf8(classOf(window)).c_str(),
                kelvo::win32::utf8(textOf(window)).c_str());
    EnumChildWindows(window, &printChild, 0);
    return 0;
}
