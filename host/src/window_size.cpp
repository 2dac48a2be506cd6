#include "window_size.h"

#include <algorithm>

namespace kelvo {

WindowSize windowSizeFor(unsigned sw, unsigned sh) {
    unsigned width = 1296;
    if (sw != 0 && sh != 0) {
        // Double precision with truncation, in exactly this order: a different order of the
        // multiplications changes the last pixel for some screens (2560 x 1080 gives 1497).
        const auto a = static_cast<unsigned>(0.75 * static_cast<double>(sw));
        const auto b = static_cast<unsigned>(((0.78 * static_cast<double>(sh)) * 16.0) / 9.0);
        width = std::max(std::min(a, b), 960u);
    }
    const auto titleAllowance = static_cast<unsigned>(40.0 * (static_cast<double>(width) / 1280.0));
    return {width, titleAllowance + (width * 9u) / 16u};
}

int centredOrigin(int screen, int window) {
    const int d = screen - window;
    return d >= 0 ? d / 2 : -((-d + 1) / 2);
}

}  // namespace kelvo
