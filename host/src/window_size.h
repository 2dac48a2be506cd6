#pragma once

namespace kelvo {

struct WindowSize {
    unsigned width;
    unsigned height;
    bool operator==(const WindowSize&) const = default;
};

// The window's initial outer size for a screen of sw x sh physical pixels: three quarters of the
// screen width, but no taller than 78% of the screen height at 16:9, never narrower than 960,
// plus a small allowance for the title bar. A screen that reports no size gets 1296 x 769.
WindowSize windowSizeFor(unsigned sw, unsigned sh);

// Where a window of `window` pixels starts to sit centred on a screen of `screen` pixels: half
// the difference rounded down, so a window wider than the screen overhangs both edges by half
// the excess (the left one by the larger half).
int centredOrigin(int screen, int window);

// The smallest outer size the player can drag the window to.
inline constexpr WindowSize kMinimumWindowSize{800, 480};

}  // namespace kelvo
