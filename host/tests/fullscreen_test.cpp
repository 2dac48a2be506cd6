/*
 * Drives FullscreenToggle against a fake window instead of a real one. The first toggle saves the
 * window's style and rectangle and covers the monitor; the second puts the saved values back. The
 * fake applies each change to its own fields, so a later toggle sees the result of the earlier
 * one, and logs it as text, so a test can check the order of calls as well as the final state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fullscreen.h"

namespace kelvo {
namespace {

// A window that behaves like a desktop's: it keeps its style and rectangle and records every
// change made to it.
class FakeWindow final : public FramedWindow {
  public:
    FrameStyle style{true, false};
    // Edges, not sizes: 1540 - 100 by 905 - 50 makes the 1440x855 that the log shows on leaving.
    Rect rect{100, 50, 1540, 905};
    Rect monitor{0, 0, 1920, 1080};
    std::vector<std::string> log;

    FrameStyle frameStyle() override { return style; }
    void setFrameStyle(const FrameStyle& s) override {
        style = s;
        log.push_back(std::string("style ") + (s.framed ? "framed" : "borderless") +
                      (s.maximized ? " maximized" : ""));
    }
    Rect windowRect() override { return rect; }
    Rect monitorRect() override { return monitor; }
    void setPosition(const Rect& r, bool raise) override {
        rect = r;
        log.push_back("position " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                      std::to_string(r.width()) + "x" + std::to_string(r.height()) +
                      (raise ? " raise" : ""));
    }
};

TEST(Fullscreen, EntersBorderlessOverTheWholeMonitor) {
    FakeWindow w;
    // The size comes from the edges even with a negative top: 4480 - 1920 = 2560 and 1240 - (-200)
    // = 1440.
    w.monitor = {1920, -200, 4480, 1240};  // a second monitor, above the first's top edge
    FullscreenToggle t;
    t.toggle(w);
    EXPECT_TRUE(t.fullscreen());
    // The style must change before the position. The extra parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(w.log,
              (std::vector<std::string>{"style borderless", "position 1920,-200 2560x1440 raise"}));
    EXPECT_EQ(t.savedRect(), (Rect{100, 50, 1540, 905}));
    EXPECT_EQ(t.savedStyle(), (FrameStyle{true, false}));
}

TEST(Fullscreen, LeavingRestoresTheExactFrameWithoutRaising) {
    FakeWindow w;
    FullscreenToggle t;
    t.toggle(w);
    // Drops the entries made on entering, so the log below holds only what leaving did.
    w.log.clear();
    t.toggle(w);
    EXPECT_FALSE(t.fullscreen());
    EXPECT_EQ(w.style, (FrameStyle{true, false}));
    EXPECT_EQ(w.rect, (Rect{100, 50, 1540, 905}));
    EXPECT_EQ(w.log, (std::vector<std::string>{"style framed", "position 100,50 1440x855"}));
}

TEST(Fullscreen, AMaximisedWindowStaysMaximisedThroughout) {
    FakeWindow w;
    w.style = {true, true};
    w.rect = {0, 0, 1920, 1040};
    FullscreenToggle t;
    t.toggle(w);
    // Only the frame is taken off; the maximized flag stays set while fullscreen.
    EXPECT_EQ(w.style, (FrameStyle{false, true}));
    t.toggle(w);
    EXPECT_EQ(w.style, (FrameStyle{true, true}));
    EXPECT_EQ(w.rect, (Rect{0, 0, 1920, 1040}));
}

TEST(Fullscreen, LeavingIgnoresChangesMadeWhileFullscreen) {
    FakeWindow w;
    FullscreenToggle t;
    t.toggle(w);
    // The monitor layout changes and something moves the window meanwhile.
    w.monitor = {0, 0, 1280, 720};
    // Neither this rectangle nor the new monitor may leak into the restored one, which was saved
    // on entering.
    w.rect = {5, 5, 600, 400};
    t.toggle(w);
    EXPECT_EQ(w.rect, (Rect{100, 50, 1540, 905}));
}

TEST(Fullscreen, RepeatedTogglesAlternateAndEachEntrySavesAfresh) {
    FakeWindow w;
    FullscreenToggle t;
    for (int i = 0; i < 3; ++i) {
        // Each round starts elsewhere, at 0,0 then 10,20 then 20,40, so a rectangle kept from an
        // earlier round would fail the last check.
        const Rect before{10 * i, 20 * i, 10 * i + 1000, 20 * i + 600};
        w.rect = before;
        t.toggle(w);
        ASSERT_TRUE(t.fullscreen());
        EXPECT_EQ(w.rect, w.monitor);
        t.toggle(w);
        ASSERT_FALSE(t.fullscreen());
        EXPECT_EQ(w.rect, before) << "round " << i;
    }
}

}  // namespace
}  // namespace kelvo
