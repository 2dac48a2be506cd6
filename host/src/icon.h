#pragma once

#include <cairo.h>

#include <memory>

namespace kelvo {

struct CairoSurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceFree>;

struct CairoFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Cairo = std::unique_ptr<cairo_t, CairoFree>;

// The sizes the window and the desktop entry carry.
inline constexpr int kIconSizes[] = {16, 32, 48, 256};

// The game's icon, painted by code at size x size pixels (ARGB32, premultiplied alpha): a
// rounded tile with a white border, blue sky with a yellow sun at the top right, green grass, a
// grey road and the red first car seen from behind, with its two white stripes and its plate.
CairoSurface paintIcon(int size);

}  // namespace kelvo
