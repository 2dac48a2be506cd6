#pragma once

// The window's icons as the build painted them (tools/embed_icons.cpp): nothing is painted when
// the program starts.

#include <span>

namespace kelvo {

// One square picture: size x size pixels of unpremultiplied 8-bit RGBA, rows packed
// (4 x size bytes each), top row first.
struct IconPixels {
    int size;
    const unsigned char* rgba;
};

// Every size of kIconSizes, smallest first.
std::span<const IconPixels> embeddedIcons();

}  // namespace kelvo
