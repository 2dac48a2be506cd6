#pragma once

// The game's top-level Win32 window, apart from the browser view it holds: its class, frame,
// placement and icon, the messages it answers itself, and the full-screen procedures on it.

#include <windows.h>

#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>

#include "fullscreen.h"
#include "window_size.h"

namespace kelvo::win32 {

// Full screen's view of a window, straight from the system: the GWL_STYLE word, the outer
// frame, the nearest monitor's whole rectangle, and SetWindowPos.
class Win32Frame final : public FramedWindow {
  public:
    explicit Win32Frame(HWND hwnd) : hwnd_(hwnd) {}

    FrameStyle frameStyle() override;
    // Framed: the style word as given. Borderless: that word without the overlapped-window
    // bits and with WS_POPUP | WS_VISIBLE; every other bit stays.
    void setFrameStyle(const FrameStyle& style) override;
    Rect windowRect() override;
    Rect monitorRect() override;
    // Raising (entering full screen) moves the window to the top of the z-order; otherwise it
    // keeps its place.
    void setPosition(const Rect& r, bool raise) override;

  private:
    HWND hwnd_;
};

// The message that wakes the window thread for queued work.
inline constexpr UINT kWakeMessage = WM_APP + 1;

class TopWindow {
  public:
    struct Handlers {
        std::function<void(const RECT& client, bool minimised)> resized;
        std::function<void()> moved;
        std::function<void()> activated;
        std::function<void()> wake;        // kWakeMessage arrived
        std::function<void()> focused;     // WM_SETFOCUS: the window itself got the keyboard
        std::function<void()> destroying;  // WM_DESTROY: the window still exists, for the last time
    };

    // Makes the window (WS_OVERLAPPEDWINDOW, outer size `size`, centred on the primary screen
    // from SM_CXSCREEN / SM_CYSCREEN when asked, its client area filled with `background`,
    // 0xRRGGBB, until the view covers it), sets icon resource 1 as its large and small icon,
    // shows it and gives it the keyboard focus. Null with the reason in `error`.
    static std::unique_ptr<TopWindow> create(const std::string& title, WindowSize size,
                                             bool centred, std::uint32_t background,
                                             std::string& error);
    ~TopWindow();
    TopWindow(const TopWindow&) = delete;
    TopWindow& operator=(const TopWindow&) = delete;

    // Null once the window has been destroyed (the player closed it).
    HWND hwnd() const { return hwnd_.load(); }
    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    // Answered on WM_GETMINMAXINFO from now on; the window keeps its size.
    void setMinimumSize(WindowSize size);
    // From any thread: asks the window thread to run the wake handler.
    void postWake();
    FramedWindow& frame() { return frame_; }

  private:
    TopWindow() = default;
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    std::atomic<HWND> hwnd_{nullptr};
    Win32Frame frame_{nullptr};
    Handlers handlers_;
    WindowSize minimum_{0, 0};
    bool closingOurselves_ = false;
};

}  // namespace kelvo::win32
