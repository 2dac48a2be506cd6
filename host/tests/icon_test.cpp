/*
 * Paints the icon at each size in kIconSizes and checks it by sampling single pixels at fixed
 * spots of the drawing. The spots are given in a 256-unit square and scaled down, so one set of
 * coordinates serves each size. The later tests compare bytes instead: two paintings with each
 * other, then the embedded pictures with fresh ones.
 */
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "icon.h"
#include "icon_pixels.h"

namespace kelvo {
namespace {

struct Pixel {
    int r, g, b, a;
};

// Un-premultiplied colour at (x, y) of the icon, in 256-unit coordinates.
Pixel at(cairo_surface_t* s, int size, double ux, double uy) {
    // Truncation picks the pixel that covers the point: at size 48, ux 60 gives 11.25, so column
    // 11. Both coordinates must stay below 256, or the index runs past the last pixel.
    const int x = static_cast<int>(ux * size / 256.0), y = static_cast<int>(uy * size / 256.0);
    const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    // Read as a whole 32-bit word, an ARGB32 pixel of cairo has its alpha in the top byte on
    // either byte order.
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
    const int a = static_cast<int>(v >> 24);
    // Cairo stores colours already multiplied by alpha, so they are divided back: 64 at alpha 128
    // gives 64 * 255 / 128 = 127. Alpha 0 would divide by zero and yields 0.
    auto un = [a](std::uint32_t c) { return a == 0 ? 0 : static_cast<int>((c & 255) * 255 / a); };
    return {un(v >> 16), un(v >> 8), un(v), a};
}

TEST(Icon, ShowsTheSceneAtEverySize) {
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        auto s = paintIcon(size);
        ASSERT_EQ(cairo_image_surface_get_width(s.get()), size);
        ASSERT_EQ(cairo_image_surface_get_height(s.get()), size);
        auto corner = at(s.get(), size, 1, 1);
        EXPECT_EQ(corner.a, 0) << "rounded tile: transparent corner";
        // At size 32 the point (128, 7) falls in row 0, the outermost one; at 48 it falls in row
        // 1.
        if (size >= 48) {
            auto border = at(s.get(), size, 128, 7);
            EXPECT_GT(border.r, 240);
            EXPECT_GT(border.g, 240);
            EXPECT_GT(border.b, 240);
        }
        auto sky = at(s.get(), size, 60, 40);
        EXPECT_GT(sky.b, sky.r + 60) << "blue sky";
        auto sun = at(s.get(), size, 190, 60);
        EXPECT_GT(sun.r, 230);
        EXPECT_GT(sun.g, 180);
        EXPECT_LT(sun.b, 120) << "yellow sun";
        auto grass = at(s.get(), size, 30, 170);
        EXPECT_GT(grass.g, grass.r + 50) << "green grass";
        if (size < 32) continue;  // at 16 pixels the road and the car are a few mixed pixels
        auto road = at(s.get(), size, 105, 145);
        EXPECT_LT(std::abs(road.r - road.g), 20) << "grey road";
        auto body = at(s.get(), size, 105, 210);
        EXPECT_GT(body.r, 150);
        EXPECT_LT(body.g, 90) << "red car";
        auto stripe = at(s.get(), size, 118.5, 191.5);
        if (size >= 48) {
            EXPECT_GT(stripe.g, 200) << "white stripe";
        }
    }
}

TEST(Icon, IsTheSamePictureEveryTime) {
    auto a = paintIcon(48), b = paintIcon(48);
    const int bytes = cairo_image_surface_get_stride(a.get()) * 48;
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(a.get()),
                          cairo_image_surface_get_data(b.get()), bytes),
              0);
}

// The window shows the pictures the build painted. They must be the painter's pictures of today
// (a stale or garbled copy would show the wrong icon), as GDK converts a painted surface.
TEST(Icon, TheProgramCarriesThePaintersPicturesAtEverySize) {
    const auto icons = embeddedIcons();
    ASSERT_EQ(icons.size(), std::size(kIconSizes));
    for (size_t i = 0; i < icons.size(); ++i) {
        const int size = kIconSizes[i];
        SCOPED_TRACE(size);
        ASSERT_EQ(icons[i].size, size);
        auto painted = paintIcon(size);
        GdkPixbuf* pb = gdk_pixbuf_get_from_surface(painted.get(), 0, 0, size, size);
        ASSERT_NE(pb, nullptr);
        const int stride = gdk_pixbuf_get_rowstride(pb);
        const guchar* want = gdk_pixbuf_read_pixels(pb);
        // Rows are compared one at a time because the pixbuf may pad its rows up to the stride,
        // while the embedded rows follow each other at size * 4 bytes.
        int differing = 0;
        for (int y = 0; y < size; ++y)
            differing += std::memcmp(want + static_cast<std::ptrdiff_t>(y) * stride,
                                     icons[i].rgba + static_cast<std::ptrdiff_t>(y) * size * 4,
                                     static_cast<size_t>(size) * 4) != 0;
        g_object_unref(pb);
        EXPECT_EQ(differing, 0) << "rows that differ from the painter's picture";
    }
}

}  // namespace
}  // namespace kelvo
