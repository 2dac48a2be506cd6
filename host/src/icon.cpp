/*
 * Paints the icon with Cairo: paintIcon scales the context to a 256-unit square, draws the white
 * tile, clips to its inside and fills the scene from back to front, with paintCar placed last
 * through a second transform. The helpers work together through the context's current path and
 * source colour. A shape is built as a path and then filled, which consumes the path, so the
 * colour or gradient must be set before the fill. Later shapes cover earlier ones, which makes the
 * order of the drawing blocks part of the picture.
 */
#include "icon.h"

#include <cmath>

namespace kelvo {
namespace {

struct Rgba {
    double r, g, b, a = 1.0;
};

// Colour channels are given as 0 to 255, but alpha is already a fraction from 0 to 1.
constexpr Rgba rgb(int r, int g, int b, double a = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

// The same lighter/darker tone the game's car painter uses.
Rgba shade(Rgba c, double p) {
    // The sign of p picks white or black as the target and its size is the share of the way there:
    // -0.5 takes a red of 0.91 to about 0.455. Beyond 1 in either direction the result would
    // overshoot the target.
    const double t = p >= 0 ? 1.0 : 0.0, k = std::fabs(p);
    return {c.r + (t - c.r) * k, c.g + (t - c.g) * k, c.b + (t - c.b) * k, c.a};
}

void set(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path, the first arc would be joined by a line to any current point. The
    // later arcs rely on that same joining for the straight edges.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1,
                      std::initializer_list<std::pair<double, Rgba>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, p);
    // The context keeps its own reference to the pattern, so only the local one is dropped here.
    cairo_pattern_destroy(p);
}

constexpr Rgba kOut = rgb(30, 25, 40, 0.75);
constexpr Rgba kCarRed = rgb(0xe8, 0x32, 0x2a);
constexpr Rgba kWhite = rgb(255, 255, 255);

void fillStroke(cairo_t* cr, double width) {
    // The path is kept for the outline, which straddles the edge: half of its width covers the
    // fill.
    cairo_fill_preserve(cr);
    set(cr, kOut);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The first car from behind, in the game's 360 x 236 car layout.
void paintCar(cairo_t* cr, bool withPlateText) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Shadow
    cairo_save(cr);
    cairo_translate(cr, 180, 216);
    cairo_scale(cr, 172, 18);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The unit circle has already become an ellipse in the path, which restore leaves alone; the
    // colour is set afterwards because restore would undo it.
    cairo_restore(cr);
    set(cr, rgb(0, 0, 0, 0.35));
    cairo_fill(cr);
    // Tyres
    for (double x : {22.0, 274.0}) {
        // The body, painted next, ends at y 196, so only the lowest 28 units of the tyres stay
        // visible.
        roundRect(cr, x, 148, 64, 76, 14);
        set(cr, rgb(0x1b, 0x1b, 0x22));
        cairo_fill(cr);
    }
    // Body
    roundRect(cr, 10, 92, 340, 104, 34);
    verticalGradient(cr, 92, 196,
                     {{0, shade(kCarRed, 0.35)}, {0.35, kCarRed}, {1, shade(kCarRed, -0.45)}});
    fillStroke(cr, 5);
    // Cabin
    cairo_move_to(cr, 62, 100);
    cairo_curve_to(cr, 68, 60, 80, 26, 112, 24);
    cairo_line_to(cr, 248, 24);
    cairo_curve_to(cr, 280, 26, 292, 60, 298, 100);
    cairo_close_path(cr);
    verticalGradient(cr, 24, 100, {{0, shade(kCarRed, 0.15)}, {1, shade(kCarRed, -0.25)}});
    fillStroke(cr, 5);
    // Rear window
    cairo_move_to(cr, 84, 92);
    cairo_curve_to(cr, 90, 64, 98, 40, 120, 38);
    cairo_line_to(cr, 240, 38);
    cairo_curve_to(cr, 262, 40, 270, 64, 276, 92);
    cairo_close_path(cr);
    verticalGradient(cr, 38, 92, {{0, rgb(0x2a, 0x36, 0x54)}, {1, rgb(0x6f, 0x8f, 0xc4)}});
    fillStroke(cr, 3);
    // Racing stripes
    set(cr, kWhite);
    for (double x : {150.0, 192.0}) cairo_rectangle(cr, x, 94, 18, 74);
    cairo_rectangle(cr, 160, 24, 14, 14);
    cairo_rectangle(cr, 186, 24, 14, 14);
    cairo_fill(cr);
    // Spoiler
    roundRect(cr, 24, 74, 312, 18, 8);
    set(cr, shade(kCarRed, -0.5));
    fillStroke(cr, 4);
    // Tail lights
    for (double x : {26.0, 254.0}) {
        roundRect(cr, x, 116, 80, 28, 12);
        verticalGradient(
            cr, 116, 144,
            {{0, rgb(0xff, 0x8a, 0x7a)}, {0.5, rgb(0xe8, 0x23, 0x1c)}, {1, rgb(0x8a, 0x0d, 0x0d)}});
        fillStroke(cr, 4);
    }
    // Number plate
    roundRect(cr, 142, 136, 76, 28, 5);
    set(cr, rgb(0xfb, 0xf6, 0xdc));
    fillStroke(cr, 3);
    if (withPlateText) {
        set(cr, rgb(0x2b, 0x2b, 0x44));
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 15);
        cairo_text_extents_t ext;
        const char* plate = "KELVO 1";
        cairo_text_extents(cr, plate, &ext);
        // Subtracting the bearings centres the inked letters, not the text origin, on (180, 151).
        cairo_move_to(cr, 180 - ext.width / 2 - ext.x_bearing,
                      151 - ext.height / 2 - ext.y_bearing);
        cairo_show_text(cr, plate);
    }
    // Bumper
    roundRect(cr, 18, 168, 324, 24, 12);
    set(cr, shade(kCarRed, -0.6));
    fillStroke(cr, 3);
}

}  // namespace

CairoSurface paintIcon(int size) {
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    Cairo cr(cairo_create(surface.get()));
    cairo_t* c = cr.get();
    // Everything below is laid out on a 256-unit square.
    cairo_scale(c, size / 256.0, size / 256.0);

    // The tile: a white border around the scene. Thicker at small sizes, where a thin
    // border would vanish.
    const double border = size <= 16 ? 16 : size <= 32 ? 12 : 9;
    roundRect(c, 4, 4, 248, 248, 52);
    set(c, kWhite);
    cairo_fill(c);
    // The radius shrinks with the inset, keeping the border equally thick around the corners. At
    // size 16 the border of 16 units is exactly one pixel.
    roundRect(c, 4 + border, 4 + border, 248 - 2 * border, 248 - 2 * border, 52 - border);
    // The clip stays in force to the end, so the scene can fill the full square without painting
    // over the border.
    cairo_clip(c);

    // Sky
    cairo_rectangle(c, 0, 0, 256, 256);
    verticalGradient(c, 0, 118, {{0, rgb(0x2f, 0x8c, 0xe8)}, {1, rgb(0xa8, 0xdc, 0xff)}});
    cairo_fill(c);
    // Sun, top right, with a soft glow
    cairo_arc(c, 190, 60, 34, 0, 2 * M_PI);
    set(c, rgb(0xff, 0xe8, 0x70, 0.45));
    cairo_fill(c);
    cairo_arc(c, 190, 60, 24, 0, 2 * M_PI);
    set(c, rgb(0xff, 0xd2, 0x3f));
    cairo_fill(c);
    // Grass
    cairo_rectangle(c, 0, 118, 256, 138);
    verticalGradient(c, 118, 256, {{0, rgb(0x6c, 0xcf, 0x4a)}, {1, rgb(0x3f, 0x9e, 0x2c)}});
    cairo_fill(c);
    // Road, narrowing to the horizon
    cairo_move_to(c, 118, 118);
    cairo_line_to(c, 138, 118);
    cairo_line_to(c, 250, 256);
    cairo_line_to(c, 6, 256);
    cairo_close_path(c);
    set(c, rgb(0x70, 0x70, 0x7c));
    cairo_fill(c);
    // Centre dashes
    set(c, rgb(0xf4, 0xf4, 0xf4));
    cairo_move_to(c, 127, 122);
    cairo_line_to(c, 129, 122);
    cairo_line_to(c, 129.6, 134);
    cairo_line_to(c, 126.4, 134);
    cairo_close_path(c);
    cairo_fill(c);

    // The car, centred on the road near the bottom
    cairo_save(c);
    const double k = 0.46;
    // Puts the car's point (180, 224), midway between the tyre bottoms, at (128, 244). Translating
    // before scaling keeps this offset in tile units.
    cairo_translate(c, 128 - 180 * k, 244 - 224 * k);
    cairo_scale(c, k, k);
    // At 128 pixels the 15-unit plate text is only about 3.5 pixels high, so smaller icons leave
    // it out.
    paintCar(c, size >= 128);
    cairo_restore(c);

    // Finishes pending drawing so that the caller can read the pixels directly.
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace kelvo
