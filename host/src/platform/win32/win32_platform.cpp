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
#include "host_log.h"
#include "platform/platform.h"
#include "platform/win32/com_handler.h"
#include "platform/win32/texts_win32.h"
#include "platform/win32/top_window.h"
#include "platform/win32/wide.h"
#include "texts.h"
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
using NavigationCompleted = ComHandler<ICoreWebView2NavigationCompletedEventHandler, ICoreWebView2*,
                                       ICoreWebView2NavigationCompletedEventArgs*>;

using CreateEnvironmentFn = decltype(&CreateCoreWebView2EnvironmentWithOptions);

// A string WebView2 hands over, freed with CoTaskMemFree.
struct CoTaskString {
    LPWSTR p = nullptr;
    ~CoTaskString() { CoTaskMemFree(p); }
    std::string text() const { return p ? utf8(p) : std::string(); }
};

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

// Loads the loader from beside the program by its full path, never from the search path. It
// stays loaded for the life of the process: the runtime may still complete a call after the
// view is given up, and the runtime-missing box runs a message loop of its own.
HMODULE webViewLoader() {
    static const HMODULE loader = [] {
        const auto folder = programFolder();
        return folder.empty() ? nullptr : LoadLibraryW((folder / L"WebView2Loader.dll").c_str());
    }();
    return loader;
}

// A failed step of setting the view up, on the log; true when it failed.
bool failed(HRESULT hr, const char* step) {
    if (SUCCEEDED(hr)) return false;
    logLine("the browser view could not be set up: %s failed (0x%08lx)", step,
            static_cast<unsigned long>(hr));
    return true;
}

// How setting up the view ended.
enum class ViewStart {
    Ready,
    Missing,  // no loader, or no environment, at once or in its completion: the player is told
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
    bool viewFailed() const override { return viewFailed_; }
    // The runtime reports a view that cannot start through its own failures.
    std::optional<std::string> neverCameUp() const override { return std::nullopt; }

  private:
    // Runs the window's messages until `done` holds; false when the quit message came first
    // (it is posted again for the main loop to see).
    template <typename Done>
    bool pumpUntil(Done done);
    HRESULT onEnvironment(HRESULT result, ICoreWebView2Environment* env);
    HRESULT onController(HRESULT result, ICoreWebView2Controller* controller);
    bool configureView();
    bool configureSettings();
    void resizeView(const RECT& client, bool minimised);
    void onProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
    // Ends the loop with the view failed: the program ends with status 1.
    void failView();
    // Closes the view, while the window still exists; once.
    void closeView();

    ViewSettings settings_;
    std::unique_ptr<TopWindow> window_;
    WorkQueue queue_{[this] { window_->postWake(); }};
    ComPtr<ICoreWebView2Environment> environment_;
    ComPtr<ICoreWebView2Controller> controller_;
    ComPtr<ICoreWebView2> view_;
    ViewStart state_ = ViewStart::Ready;
    bool pending_ = false;
    bool hidden_ = false;      // minimised: the view is told it is not visible
    bool loaded_ = false;      // the page has loaded since the view started or last lost its page
    bool viewFailed_ = false;  // the view failed; the loop ends and the program with status 1
    std::function<void(std::string_view, std::string_view)> messageHandler_;
};

Win32GameWindow::~Win32GameWindow() {
    closeView();
    environment_.Reset();
    window_.reset();
}

void Win32GameWindow::closeView() {
    if (controller_) controller_->Close();
    view_.Reset();
    controller_.Reset();
}

void Win32GameWindow::failView() {
    viewFailed_ = true;
    PostQuitMessage(0);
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
    window_ = TopWindow::create(settings_.title, settings_.size, settings_.centred,
                                settings_.background, error);
    if (!window_) {
        logLine("%s", error.c_str());
        return ViewStart::Missing;
    }
    const auto focusView = [this] {
        if (controller_) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    };
    window_->setHandlers(TopWindow::Handlers{
        [this](const RECT& client, bool minimised) { resizeView(client, minimised); },
        [this] {
            if (controller_) controller_->NotifyParentWindowPositionChanged();
        },
        focusView,
        [this] { queue_.drain(); },
        focusView,
        [this] { closeView(); },
    });

    HMODULE loader = webViewLoader();
    auto create = loader ? reinterpret_cast<CreateEnvironmentFn>(reinterpret_cast<void*>(
                               GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions")))
                         : nullptr;
    if (!create) {
        logLine("WebView2Loader.dll is missing beside the program");
        return ViewStart::Missing;
    }

    pending_ = true;
    auto handler = EnvironmentDone::make(
        IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
        [this](HRESULT result, ICoreWebView2Environment* env) { return onEnvironment(result, env); });
    const std::wstring profile = settings_.viewDataDir.wstring();
    const HRESULT hr = create(nullptr, profile.c_str(), nullptr, handler.Get());
    if (FAILED(hr)) {
        logLine("no WebView2 environment (0x%08lx)",
                     static_cast<unsigned long>(hr));
        return ViewStart::Missing;
    }
    if (!pumpUntil([this] { return !pending_; })) return ViewStart::Closed;
    return state_;
}

HRESULT Win32GameWindow::onEnvironment(HRESULT result, ICoreWebView2Environment* env) {
    if (FAILED(result) || !env) {
        logLine("the WebView2 environment failed (0x%08lx)", static_cast<unsigned long>(result));
        // Without an environment the runtime is missing, uninstalled, or cannot start (its
        // data folder not writable, say): all things the player can see to.
        state_ = ViewStart::Missing;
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
    if (failed(hr, "CreateCoreWebView2Controller")) {
        state_ = ViewStart::Failed;
        pending_ = false;
    }
    return S_OK;
}

HRESULT Win32GameWindow::onController(HRESULT result, ICoreWebView2Controller* controller) {
    pending_ = false;
    if (FAILED(result) || !controller) {
        logLine("the WebView2 view failed (0x%08lx)",
                     static_cast<unsigned long>(result));
        state_ = ViewStart::Failed;
        return S_OK;
    }
    controller_ = controller;
    if (failed(controller->get_CoreWebView2(&view_), "get_CoreWebView2") || !view_ ||
        !configureView()) {
        state_ = ViewStart::Failed;
        return S_OK;
    }
    state_ = ViewStart::Ready;
    return S_OK;
}

bool Win32GameWindow::configureSettings() {
    ComPtr<ICoreWebView2Settings> settings;
    if (failed(view_->get_Settings(&settings), "get_Settings") || !settings) return false;
    const BOOL debug = settings_.debug ? TRUE : FALSE;
    // A game, not a browser: no context menu or developer tools (unless debugging), no zoom
    // by Ctrl+wheel or Ctrl+plus, no status bar over the picture.
    if (failed(settings->put_AreDefaultContextMenusEnabled(debug), "put_AreDefaultContextMenusEnabled") ||
        failed(settings->put_AreDevToolsEnabled(debug), "put_AreDevToolsEnabled") ||
        failed(settings->put_IsZoomControlEnabled(FALSE), "put_IsZoomControlEnabled") ||
        failed(settings->put_IsStatusBarEnabled(FALSE), "put_IsStatusBarEnabled"))
        return false;
    // No browser keys either: F5 and Ctrl+R would reload the page mid-race, Ctrl+P print,
    // Ctrl+F find. F11, Alt+Enter, Escape and the driving keys are not browser keys and still
    // reach the page. Every runtime the game supports has this setting (runtime 109 included);
    // one without it still runs the game, with the browser's keys.
    ComPtr<ICoreWebView2Settings3> keys;
    // By IID: mingw-w64 knows no __uuidof for the SDK's interfaces.
    if (FAILED(settings->QueryInterface(IID_ICoreWebView2Settings3,
                                        reinterpret_cast<void**>(keys.GetAddressOf()))) ||
        !keys) {
        logLine("this WebView2 runtime cannot switch off its browser keys; going on with them");
        return true;
    }
    return !failed(keys->put_AreBrowserAcceleratorKeysEnabled(debug),
                   "put_AreBrowserAcceleratorKeysEnabled");
}

bool Win32GameWindow::configureView() {
    if (!configureSettings()) return false;

    // Until the page paints, the view shows the page's dark edge rather than white. A runtime
    // without the setting shows white: nothing worse.
    ComPtr<ICoreWebView2Controller2> tinted;
    if (SUCCEEDED(controller_->QueryInterface(IID_ICoreWebView2Controller2,
                                              reinterpret_cast<void**>(tinted.GetAddressOf()))) &&
        tinted) {
        const std::uint32_t c = settings_.background;
        const COREWEBVIEW2_COLOR dark{255, static_cast<BYTE>((c >> 16) & 0xff),
                                      static_cast<BYTE>((c >> 8) & 0xff), static_cast<BYTE>(c & 0xff)};
        if (FAILED(tinted->put_DefaultBackgroundColor(dark)))
            logLine("the WebView2 view keeps its white background");
    }

    if (HWND hwnd = window_->hwnd()) {
        RECT client{};
        GetClientRect(hwnd, &client);
        resizeView(client, IsIconic(hwnd) != FALSE);
    }

    EventRegistrationToken token{};
    // Calls of the host functions, with the document that made them: HostFunctions drops any
    // that do not come from the game's own origin.
    const HRESULT messages = view_->add_WebMessageReceived(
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
    if (failed(messages, "add_WebMessageReceived")) return false;
    // The view shows the game and nothing else: no other sites, no new windows.
    const HRESULT navigation = view_->add_NavigationStarting(
        NavigationStarting::make(
            IID_ICoreWebView2NavigationStartingEventHandler,
            [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* a) {
                CoTaskString uri;
                a->get_Uri(&uri.p);
                const std::string url = uri.text();
                if (!isOwnOrigin(url, settings_.origin)) {
                    logLine("refused to open %s", url.c_str());
                    a->put_Cancel(TRUE);
                }
                return S_OK;
            })
            .Get(),
        &token);
    if (failed(navigation, "add_NavigationStarting")) return false;
    const HRESULT windows = view_->add_NewWindowRequested(
        NewWindowRequested::make(IID_ICoreWebView2NewWindowRequestedEventHandler,
                                 [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* a) {
                                     a->put_Handled(TRUE);
                                     return S_OK;
                                 })
            .Get(),
        &token);
    if (failed(windows, "add_NewWindowRequested")) return false;
    const HRESULT loaded = view_->add_NavigationCompleted(
        NavigationCompleted::make(IID_ICoreWebView2NavigationCompletedEventHandler,
                                  [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* a) {
                                      BOOL ok = FALSE;
                                      if (SUCCEEDED(a->get_IsSuccess(&ok)) && ok) loaded_ = true;
                                      return S_OK;
                                  })
            .Get(),
        &token);
    if (failed(loaded, "add_NavigationCompleted")) return false;
    const HRESULT crashes = view_->add_ProcessFailed(
        ProcessFailed::make(IID_ICoreWebView2ProcessFailedEventHandler,
                            [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* a) {
                                COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
                                if (SUCCEEDED(a->get_ProcessFailedKind(&kind))) onProcessFailed(kind);
                                return S_OK;
                            })
            .Get(),
        &token);
    if (failed(crashes, "add_ProcessFailed")) return false;

    controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    return true;
}

void Win32GameWindow::onProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    switch (kind) {
        case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
            // The view is closed for good; a blank window that never answers is no game.
            logLine("the browser process of the view ended");
            failView();
            return;
        case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
            if (!loaded_) {
                // Lost while the page was loading (or loading again): reloading would only spin.
                logLine("the page's process ended while the page was loading");
                failView();
                return;
            }
            // Loaded again rather than left as a dead picture; the save is on disk.
            logLine("the page's process ended; loading the game again");
            loaded_ = false;
            if (view_) view_->Reload();
            return;
        default:
            // Unresponsive pages, frames, the GPU and helper processes: the runtime recovers
            // those by itself, or the page goes on without them.
            logLine("a process of the browser view failed (kind %d)", static_cast<int>(kind));
            return;
    }
}

void Win32GameWindow::resizeView(const RECT& client, bool minimised) {
    if (!controller_) return;
    // Minimised, the view is hidden, so the page stops drawing and its timers slow down;
    // restored, it is shown again at the window's size.
    if (minimised != hidden_) {
        hidden_ = minimised;
        controller_->put_IsVisible(minimised ? FALSE : TRUE);
    }
    if (!minimised) controller_->put_Bounds(client);
}

void Win32GameWindow::addDocumentStartScript(const std::string& source) {
    if (!view_) return;
    // WebView2 runs the script in every document and frame; only the top document of the game's
    // exact origin (port included) gets it.
    const std::string guarded = "if (window === window.top && window.location.origin === " +
                                nlohmann::json(settings_.origin).dump() + ") {\n" + source + "\n}\n";
    // Shared with the handler, which may still come after the wait below gave up.
    struct Added {
        bool done = false;
        HRESULT result = S_OK;
    };
    auto added = std::make_shared<Added>();
    const HRESULT hr = view_->AddScriptToExecuteOnDocumentCreated(
        wide(guarded).c_str(),
        ScriptAdded::make(IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                          [added](HRESULT result, LPCWSTR) {
                              added->done = true;
                              added->result = result;
                              return S_OK;
                          })
            .Get());
    // Without the script the page has no host functions and would keep the player's progress
    // where the next start cannot find it: the view failed.
    if (failed(hr, "AddScriptToExecuteOnDocumentCreated")) return failView();
    // The script is in place only once the view says so; the page must not load before.
    if (!pumpUntil([&added] { return added->done; })) return;
    if (failed(added->result, "AddScriptToExecuteOnDocumentCreated (completion)")) failView();
}

void Win32GameWindow::evaluate(const std::string& script) {
    if (!view_) return;
    view_->ExecuteScript(wide(script).c_str(),
                         ScriptRun::make(IID_ICoreWebView2ExecuteScriptCompletedHandler, {}).Get());
}

void Win32GameWindow::navigate(const std::string& url) {
    if (view_ && !viewFailed_) view_->Navigate(wide(url).c_str());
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
        // Hebrew reads from the right: Windows aligns and orders a box's text so only when told.
        const UINT direction = textsRightToLeft() ? MB_RTLREADING | MB_RIGHT : 0;
        MessageBoxW(nullptr, wide(text).c_str(), wide(caption).c_str(),
                    MB_OK | MB_ICONINFORMATION | direction);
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
        return text(Text::MissingWebView2);
    }

    std::string viewDataFolder() override { return "WebView2"; }
};

static_assert((MB_OK | MB_ICONINFORMATION) == 0x40);

}  // namespace

std::unique_ptr<Platform> makePlatform(int&, char**&, std::string&) {
    return std::make_unique<Win32Platform>();
}

}  // namespace kelvo
