#pragma once

#include <cstdint>

namespace kelvo {

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// The part of a window's state that full screen takes away and must give back.
struct FrameStyle {
    bool framed = true;      // title bar, borders, resizable
    bool maximized = false;  // kept through full screen
    // The window system's own style word where it has one (GWL_STYLE on Windows), so that
    // leaving full screen gives back exactly the style the window had; 0 elsewhere.
    std::uint64_t native = 0;
    bool operator==(const FrameStyle&) const = default;
};

// What full screen needs from a window; one implementation per window system.
class FramedWindow {
  public:
    virtual ~FramedWindow() = default;
    virtual FrameStyle frameStyle() = 0;
    virtual void setFrameStyle(const FrameStyle& style) = 0;
    // Outer frame, screen coordinates.
    virtual Rect windowRect() = 0;
    // The whole rectangle of the monitor nearest to the window (not its work area).
    virtual Rect monitorRect() = 0;
    // Moves and sizes the outer frame; `raise` brings the window to the top as it goes.
    virtual void setPosition(const Rect& r, bool raise) = 0;
};

// Switches a window between its frame and borderless full screen over its monitor, and back to
// exactly the frame and place it had. Lives on the window thread only.
class FullscreenToggle {
  public:
    void toggle(FramedWindow& w);
    bool fullscreen() const { return fullscreen_; }
    const FrameStyle& savedStyle() const { return savedStyle_; }
    const Rect& savedRect() const { return savedRect_; }

  private:
    bool fullscreen_ = false;
    FrameStyle savedStyle_{};
    Rect savedRect_{};
};

}  // namespace kelvo
