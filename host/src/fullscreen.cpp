#include "fullscreen.h"

namespace kelvo {

void FullscreenToggle::toggle(FramedWindow& w) {
    if (!fullscreen_) {
        savedStyle_ = w.frameStyle();
        savedRect_ = w.windowRect();
        const Rect monitor = w.monitorRect();
        // The frame goes, the maximised state stays, so leaving gives back a maximised window.
        w.setFrameStyle(FrameStyle{false, savedStyle_.maximized, savedStyle_.native});
        w.setPosition(monitor, true);
        fullscreen_ = true;
    } else {
        // Whatever happened meanwhile (a monitor change included), go back to what was saved.
        w.setFrameStyle(savedStyle_);
        w.setPosition(savedRect_, false);
        fullscreen_ = false;
    }
}

}  // namespace kelvo
