/*
 * Checks the window size and centring arithmetic on plain numbers, without opening a window. Fixed
 * screens pin exact results, and a sweep over many screens checks the rules that hold between
 * them.
 */
#include <gtest/gtest.h>

#include "window_size.h"

namespace kelvo {
namespace {

struct SizeCase {
    unsigned sw, sh, width, height;
};

TEST(WindowSize, FollowsTheScreenTable) {
    // For 1600 x 900 the width 1200 gives 1200 / 32 = 37 for the title and 675 for the picture,
    // 712 together.
    const SizeCase cases[] = {
        {1920, 1080, 1440, 855},  {1920, 1200, 1440, 855}, {2560, 1440, 1920, 1140},
        {3840, 2160, 2880, 1710}, {2560, 1080, 1497, 888}, {1680, 1050, 1260, 747},
        {1600, 900, 1200, 712},   {1440, 900, 1080, 640},  {1366, 768, 1024, 608},
        {1280, 720, 960, 570},    {1280, 1024, 960, 570},  {1024, 768, 960, 570},
        {800, 600, 960, 570},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << " x " << c.sh);
        EXPECT_EQ(windowSizeFor(c.sw, c.sh), (WindowSize{c.width, c.height}));
    }
}

TEST(WindowSize, AScreenWithoutSizeGetsTheFallback) {
    // One zero side is enough to get the fallback, even when the other is valid.
    for (auto [sw, sh] : {std::pair{0u, 0u}, {0u, 1080u}, {1920u, 0u}}) {
        SCOPED_TRACE(testing::Message() << sw << " x " << sh);
        EXPECT_EQ(windowSizeFor(sw, sh), (WindowSize{1296, 769}));
    }
}

TEST(WindowSize, NeverNarrowerThan960AndAlways16By9PlusTitle) {
    for (unsigned sw = 320; sw <= 5120; sw += 97) {
        for (unsigned sh = 240; sh <= 2880; sh += 89) {
            auto s = windowSizeFor(sw, sh);
            ASSERT_GE(s.width, 960u);
            // Each division drops its own fraction, so the two terms must stay separate.
            ASSERT_EQ(s.height, s.width / 32 + s.width * 9 / 16) << sw << " x " << sh;
        }
    }
}

TEST(WindowSize, CentresByHalvesRoundedDown) {
    EXPECT_EQ(centredOrigin(1920, 1440), 240);
    EXPECT_EQ(centredOrigin(1080, 855), 112);  // 112.5
    EXPECT_EQ(centredOrigin(900, 712), 94);
    EXPECT_EQ(centredOrigin(800, 960), -80);  // overhangs both edges by 80
    EXPECT_EQ(centredOrigin(600, 571), 14);   // 14.5
    // Plain integer division would cut -161 / 2 to -80.
    EXPECT_EQ(centredOrigin(800, 961), -81);  // -80.5 rounds down
}

}  // namespace
}  // namespace kelvo
