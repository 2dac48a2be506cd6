// The Win32 + WebView2 backend: the game window, its browser view and the screen.
//
// WebView2 comes as the system's runtime plus WebView2Loader.dll beside the program; the loader
// is found at run time, so a missing runtime or loader is a message to the player rather than a
// program that cannot start.
#include <windows.h>

#include <objbase.h>

#include "WebView2.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "calls.h"
#include "host_functions.h"
#include "platform/platform.h"
#include "platform/win32/com_handler.h"
#include "platform/win32/top_window.h"
#include "platform/win32/wide.h"
#include "work_queue.h"

namespace kelvo {
namespace {

using win32::ComHandler;
using win32::ComPtr;
using win32::TopWindow;
using win32::utf8;
using win32::wide;

using EnvironmentDone = ComHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                   HRESULT, ICoreWebView2Environment*>;
using ControllerDone = ComHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                  HRESULT, ICoreWebView2Controller*>;
using ScriptAdded = ComHandler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                               HRESULT, LPCWSTR>;
using ScriptRun = ComHandler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>;
using MessageReceived = ComHandler<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                                   ICoreWebView2WebMessageReceivedEventArgs*>;
using NavigationStarting = ComHandler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                                      ICoreWebView2NavigationStartingEventArgs*>;
using NewWindowRequested = ComHandler<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
                                      ICoreWebView2NewWindowRequestedEventArgs*>;
using ProcessFailed = ComHandler<ICoreWebView2ProcessFailedEventHandler, ICoreWebView2*,
                                 ICoreWebView2ProcessFailedEventArgs*>;

using CreateEnvironmentFn = decltype(&CreateCoreWebView2EnvironmentWithOptions);

// A string WebView2 hands over, freed with CoTaskMemFree.
struct CoTaskString {
    LPWSTR p = nullptr;
    ~CoTaskString() { CoTaskMemFree(p); }
    std::string text() const { return p ? utf8(p) : std::string(); }
};

struct LibraryFree {
    void operator()(HMODULE m) const { FreeLibrary(m); }
};
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFree>;

// The folder of the running program, where WebView2Loader.dll is shipped.
std::filesystem::path programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

// Loads the loader from beside the program by its full path, never from the search path.
Library loadWebViewLoader() {
    const auto folder = programFolder();
    if (folder.empty()) return nullptr;
    return Library(LoadLibraryW((folder / L"WebView2Loader.dll").c_str()));
}

// How setting up the view ended.
enum class ViewStart {
    Ready,
    Missing,  // no loader, no runtime, or no environment: the player is told
    Failed,   // the runtime failed part way: the program ends at once
    Closed,   // the player closed the window before the view was ready
};

class Win32GameWindow final : public GameWindow {
  public:
    explicit Win32GameWindow(const ViewSettings& s) : settings_(s) {}
    ~Win32GameWindow() override;

    ViewStart start();

    // GameWindow
    void setMinimumSize(WindowSize size) override { window_->setMinimumSize(size); }
    void addDocumentStartScript(const std::string& source) override;
    void onMessage(std::function<void(std::string_view, std::string_view)> handler) override {
        messageHandler_ = std::move(handler);
    }
    void evaluate(const std::string& script) override;
    void dispatch(std::function<void()> task) override { queue_.post(std::move(task)); }
    void navigate(const std::string& url) override;
    void run() override;
    void terminate() override { PostQuitMessage(0); }
    FramedWindow& frame() override { return window_->frame(); }
    bool viewFailed() const override { return false; }

  private:
    // Runs the window's messages until `done` holds; false when the quit message came first
    // (it is posted again for the main loop to see).
    template <typename Done>
    bool pumpUntil(Done done);
    HRESULT onEnvironment(HRESULT result, ICoreWebView2Environment* env);
    HRESULT onController(HRESULT result, ICoreWebView2Controller* controller);
    bool configureView();
    void resizeView(const RECT& client);

    ViewSettings settings_;
    std::unique_ptr<TopWindow> window_;
    WorkQueue queue_{[this] { window_->postWake(); }};
    Library loader_;
    ComPtr<ICoreWebView2Environment> environment_;
    ComPtr<ICoreWebView2Controller> controller_;
    ComPtr<ICoreWebView2> view_;
    ViewStart state_ = ViewStart::Ready;
    bool pending_ = false;
    std::function<void(std::string_view, std::string_view)> messageHandler_;
};

Win32GameWindow::~Win32GameWindow() {
    if (controller_) controller_->Close();
    view_.Reset();
    controller_.Reset();
    environment_.Reset();
    window_.reset();
}

template <typename Done>
bool Win32GameWindow::pumpUntil(Done done) {
    MSG msg;
    while (!done()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (got < 0) return false;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

ViewStart Win32GameWindow::start() {
    std::string error;
    window_ = TopWindow::create(settings_.title, settings_.size, settings_.centred, error);
    if (!window_) {
        std::fprintf(stderr, "kelvo-dashmere: %s\n", error.c_str());
        return ViewStart::Missing;
    }
    window_->setHandlers(TopWindow::Handlers{
        [this](const RECT& client) { resizeView(client); },
        [this] {
            if (controller_) controller_->NotifyParentWindowPositionChanged();
        },
        [this] {
            if (controller_) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
        },
        [this] { queue_.drain(); },
    });

    loader_ = loadWebViewLoader();
    auto create = loader_ ? reinterpret_cast<CreateEnvironmentFn>(reinterpret_cast<void*>(
                                GetProcAddress(loader_.get(), "CreateCoreWebView2EnvironmentWithOptions")))
                          : nullptr;
    if (!create) {
        std::fprintf(stderr, "kelvo-dashmere: WebView2Loader.dll is missing beside the program\n");
        return ViewStart::Missing;
    }

    pending_ = true;
    auto handler = EnvironmentDone::make(
        IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
        [this](HRESULT result, ICoreWebView2Environment* env) { return onEnvironment(result, env); });
    const std::wstring profile = settings_.viewDataDir.wstring();
    const HRESULT hr = create(nullptr, profile.c_str(), nullptr, handler.Get());
    if (FAILED(hr)) {
        std::fprintf(stderr, "kelvo-dashmere: no WebView2 environment (0x%08lx)\n",
                     static_cast<unsigned long>(hr));
        return ViewStart::Missing;
    }
    if (!pumpUntil([this] { return !pending_; })) return ViewStart::Closed;
    return state_;
}

HRESULT Win32GameWindow::onEnvironment(HRESULT result, ICoreWebView2Environment* env) {
    if (FAILED(result) || !env) {
        std::fprintf(stderr, "kelvo-dashmere: the WebView2 environment failed (0x%08lx)\n",
                     static_cast<unsigned long>(result));
        // No runtime installed is the one failure the player can fix; any other is the
        // runtime failing part way.
        state_ = result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ? ViewStart::Missing
                                                                    : ViewStart::Failed;
        pending_ = false;
        return S_OK;
    }
    environment_ = env;
    HWND hwnd = window_->hwnd();
    if (!hwnd) {
        state_ = ViewStart::Closed;
        pending_ = false;
        return S_OK;
    }
    const HRESULT hr = env->CreateCoreWebView2Controller(
        hwnd, ControllerDone::make(IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                   [this](HRESULT r, ICoreWebView2Controller* c) {
                                       return onController(r, c);
                                   })
                  .Get());
    if (FAILED(hr)) {
        state_ = ViewStart::Failed;
        pending_ = false;
    }
    return S_OK;
}

HRESULT Win32GameWindow::onController(HRESULT result, ICoreWebView2Controller* controller) {
    pending_ = false;
    if (FAILED(result) || !controller) {
        std::fprintf(stderr, "kelvo-dashmere: the WebView2 view failed (0x%08lx)\n",
                     static_cast<unsigned long>(result));
        state_ = ViewStart::Failed;
        return S_OK;
    }
    controller_ = controller;
    if (FAILED(controller->get_CoreWebView2(&view_)) || !view_ || !configureView()) {
        state_ = ViewStart::Failed;
        return S_OK;
    }
    state_ = ViewStart::Ready;
    return S_OK;
}

bool Win32GameWindow::configureView() {
    ComPtr<ICoreWebView2Settings> settings;
    if (FAILED(view_->get_Settings(&settings)) || !settings) return false;
    const BOOL debug = settings_.debug ? TRUE : FALSE;
    if (FAILED(settings->put_AreDefaultContextMenusEnabled(debug))) return false;
    if (FAILED(settings->put_AreDevToolsEnabled(debug))) return false;

    if (HWND hwnd = window_->hwnd()) {
        RECT client{};
        GetClientRect(hwnd, &client);
        resizeView(client);
    }

    EventRegistrationToken token{};
    // Calls of the host functions, with the document that made them: HostFunctions drops any
    // that do not come from the game's own origin.
    view_->add_WebMessageReceived(
        MessageReceived::make(IID_ICoreWebView2WebMessageReceivedEventHandler,
                              [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* a) {
                                  CoTaskString source, text;
                                  if (FAILED(a->get_Source(&source.p))) return S_OK;
                                  // Only strings are calls; anything else is not ours.
                                  if (FAILED(a->TryGetWebMessageAsString(&text.p))) return S_OK;
                                  if (messageHandler_) messageHandler_(source.text(), text.text());
                                  return S_OK;
                              })
            .Get(),
        &token);
    // The view shows the game and nothing else: no other sites, no new windows.
    view_->add_NavigationStarting(
        NavigationStarting::make(
            IID_ICoreWebView2NavigationStartingEventHandler,
            [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* a) {
                CoTaskString uri;
                a->get_Uri(&uri.p);
                const std::string url = uri.text();
                if (!isOwnOrigin(url, settings_.origin)) {
                    std::fprintf(stderr, "kelvo-dashmere: refused to open %s\n", url.c_str());
                    a->put_Cancel(TRUE);
                }
                return S_OK;
            })
            .Get(),
        &token);
    view_->add_NewWindowRequested(
        NewWindowRequested::make(IID_ICoreWebView2NewWindowRequestedEventHandler,
                                 [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* a) {
                                     a->put_Handled(TRUE);
                                     return S_OK;
                                 })
            .Get(),
        &token);
    // A crashed page is loaded again rather than left as a dead, blank window; the save is on
    // disk.
    view_->add_ProcessFailed(
        ProcessFailed::make(IID_ICoreWebView2ProcessFailedEventHandler,
                            [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* a) {
                                COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
                                a->get_ProcessFailedKind(&kind);
                                if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED)
                                    navigate(settings_.origin + "/");
                                return S_OK;
                            })
            .Get(),
        &token);

    controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    return true;
}

void Win32GameWindow::resizeView(const RECT& client) {
    if (controller_) controller_->put_Bounds(client);
}

void Win32GameWindow::addDocumentStartScript(const std::string& source) {
    if (!view_) return;
    // WebView2 runs the script in every document and frame; only the top document of the game's
    // exact origin (port included) gets it.
    const std::string guarded = "if (window === window.top && window.location.origin === " +
                                nlohmann::json(settings_.origin).dump() + ") {\n" + source + "\n}\n";
    // Shared with the handler, which may still come after the wait below gave up.
    auto added = std::make_shared<bool>(false);
    const HRESULT hr = view_->AddScriptToExecuteOnDocumentCreated(
        wide(guarded).c_str(),
        ScriptAdded::make(IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                          [added](HRESULT, LPCWSTR) {
                              *added = true;
                              return S_OK;
                          })
            .Get());
    if (FAILED(hr)) return;  // no completion will come
    // The script is in place only once the view says so; the page must not load before.
    pumpUntil([&added] { return *added; });
}

void Win32GameWindow::evaluate(const std::string& script) {
    if (!view_) return;
    view_->ExecuteScript(wide(script).c_str(),
                         ScriptRun::make(IID_ICoreWebView2ExecuteScriptCompletedHandler, {}).Get());
}

void Win32GameWindow::navigate(const std::string& url) {
    if (view_) view_->Navigate(wide(url).c_str());
}

void Win32GameWindow::run() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class Win32Platform final : public Platform {
  public:
    ScreenSize screenSize() override {
        return {static_cast<unsigned>(GetSystemMetrics(SM_CXSCREEN)),
                static_cast<unsigned>(GetSystemMetrics(SM_CYSCREEN))};
    }

    void messageBox(const std::string& caption, const std::string& text) override {
        MessageBoxW(nullptr, wide(text).c_str(), wide(caption).c_str(), MB_OK | MB_ICONINFORMATION);
    }

    std::unique_ptr<GameWindow> createWindow(const ViewSettings& settings) override {
        auto w = std::make_unique<Win32GameWindow>(settings);
        switch (w->start()) {
            case ViewStart::Ready:
            case ViewStart::Closed:  // the loop sees the quit message at once and ends
                return w;
            case ViewStart::Missing:
                return nullptr;
            case ViewStart::Failed:
                break;
        }
        // The runtime failed part way through: end at once, without a message.
        ExitProcess(1);
    }

    std::string missingViewText() override {
        return "This game needs the Microsoft Edge WebView2 Runtime, which is built into "
               "Windows 10/11.\n"
               "\n"
               "If you see this message, please install it from:\n"
               "https://developer.microsoft.com/microsoft-edge/webview2/";
    }

    std::string viewDataFolder() override { return "WebView2"; }
};

static_assert((MB_OK | MB_ICONINFORMATION) == 0x40);

}  // namespace

std::unique_ptr<Platform> makePlatform(int&, char**&, std::string&) {
    return std::make_unique<Win32Platform>();
}

}  // namespace kelvo
