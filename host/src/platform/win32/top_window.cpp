#include "platform/win32/top_window.h"

#include "platform/win32/wide.h"

namespace kelvo::win32 {

namespace {

constexpr const wchar_t* kWindowClass = L"KelvoDashmereWindow";
constexpr LONG_PTR kOverlappedBits = WS_OVERLAPPEDWINDOW;  // 0xcf0000
constexpr LONG_PTR kPopupBits = static_cast<LONG_PTR>(WS_POPUP) | WS_VISIBLE;  // 0x90000000
constexpr UINT kEnterFlags = SWP_FRAMECHANGED | SWP_NOOWNERZORDER;
constexpr UINT kLeaveFlags = SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_NOZORDER;
static_assert(kOverlappedBits == 0xcf0000 && kPopupBits == 0x90000000);
static_assert(kEnterFlags == 0x0220 && kLeaveFlags == 0x0224);
static_assert(sizeof(MONITORINFO) == 40);

Rect fromRECT(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

bool registerClass(HINSTANCE instance, WNDPROC proc, std::uint32_t background,
                   std::string& error) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The class keeps the brush for the life of the process.
    wc.hbrBackground = CreateSolidBrush(RGB((background >> 16) & 0xff, (background >> 8) & 0xff,
                                            background & 0xff));
    wc.lpszClassName = kWindowClass;
    if (RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return true;
    error = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
    return false;
}

}  // namespace

FrameStyle Win32Frame::frameStyle() {
    const LONG_PTR word = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    return FrameStyle{(word & WS_CAPTION) == WS_CAPTION, (word & WS_MAXIMIZE) != 0,
                      static_cast<std::uint64_t>(word)};
}

void Win32Frame::setFrameStyle(const FrameStyle& style) {
    auto word = static_cast<LONG_PTR>(style.native);
    if (!style.framed) word = (word & ~kOverlappedBits) | kPopupBits;
    SetWindowLongPtrW(hwnd_, GWL_STYLE, word);
}

Rect Win32Frame::windowRect() {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return fromRECT(r);
}

Rect Win32Frame::monitorRect() {
    HMONITOR monitor = MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(monitor, &info);
    return fromRECT(info.rcMonitor);
}

void Win32Frame::setPosition(const Rect& r, bool raise) {
    SetWindowPos(hwnd_, HWND_TOP, r.left, r.top, r.width(), r.height(),
                 raise ? kEnterFlags : kLeaveFlags);
}

std::unique_ptr<TopWindow> TopWindow::create(const std::string& title, WindowSize size,
                                             bool centred, std::uint32_t background,
                                             std::string& error) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerClass(instance, &TopWindow::windowProc, background, error)) return nullptr;

    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
    if (centred) {
        x = centredOrigin(GetSystemMetrics(SM_CXSCREEN), w);
        y = centredOrigin(GetSystemMetrics(SM_CYSCREEN), h);
    }

    std::unique_ptr<TopWindow> window(new TopWindow());
    HWND hwnd = CreateWindowExW(0, kWindowClass, wide(title).c_str(), WS_OVERLAPPEDWINDOW, x, y,
                                w, h, nullptr, nullptr, instance, window.get());
    if (!hwnd) {
        error = "cannot create the window (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }

    // Resource 1 at the system's default icon size serves as both the large and the small icon.
    if (HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0,
                                 LR_DEFAULTSIZE | LR_SHARED)) {
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    SetFocus(hwnd);
    return window;
}

TopWindow::~TopWindow() {
    handlers_ = {};
    if (HWND hwnd = hwnd_.load()) {
        // The game is ending already; this destruction must not post another quit message.
        closingOurselves_ = true;
        DestroyWindow(hwnd);
    }
}

void TopWindow::setMinimumSize(WindowSize size) {
    minimum_ = size;
    HWND hwnd = hwnd_.load();
    if (!hwnd) return;
    // The player must be able to resize and maximise: keep the frame's sizing bits.
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    const LONG_PTR wanted = style | WS_THICKFRAME | WS_MAXIMIZEBOX;
    if (wanted != style) SetWindowLongPtrW(hwnd, GWL_STYLE, wanted);
}

void TopWindow::postWake() {
    if (HWND hwnd = hwnd_.load()) PostMessageW(hwnd, kWakeMessage, 0, 0);
}

LRESULT CALLBACK TopWindow::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        // The object rides along with the creation, so every later message finds it.
        auto* self = static_cast<TopWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = hwnd;
        self->frame_ = Win32Frame(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TopWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->handle(hwnd, msg, wp, lp);
}

LRESULT TopWindow::handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case kWakeMessage:
            if (handlers_.wake) handlers_.wake();
            return 0;
        case WM_SIZE: {
            RECT client{};
            GetClientRect(hwnd, &client);
            if (handlers_.resized) handlers_.resized(client, wp == SIZE_MINIMIZED);
            return 0;
        }
        case WM_SETFOCUS:
            // Restored, or focused by the system in any other way: the keys belong to the view.
            if (handlers_.focused) handlers_.focused();
            return 0;
        case WM_DPICHANGED: {
            // Moved to a monitor of another scale: the system's suggested frame keeps the
            // window's size in that monitor's pixels and its place under the pointer.
            const auto* r = reinterpret_cast<const RECT*>(lp);
            SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_MOVE:
            if (handlers_.moved) handlers_.moved();
            return 0;
        case WM_ACTIVATE: {
            // The default handling gives the focus to the frame; then it moves on into the view,
            // so keys reach the game without a click when the player comes back.
            const LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
            if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp) && handlers_.activated)
                handlers_.activated();
            return r;
        }
        case WM_GETMINMAXINFO:
            if (minimum_.width != 0) {
                auto* info = reinterpret_cast<MINMAXINFO*>(lp);
                info->ptMinTrackSize.x = static_cast<LONG>(minimum_.width);
                info->ptMinTrackSize.y = static_cast<LONG>(minimum_.height);
                return 0;
            }
            break;
        case WM_DESTROY:
            // The view must be closed while its parent window still exists.
            if (handlers_.destroying) handlers_.destroying();
            hwnd_ = nullptr;
            handlers_ = {};
            if (!closingOurselves_) PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace kelvo::win32
