// Build tool: writes the game's icon as a Windows .ico file with one PNG-compressed, 32-bit
// image with alpha per size, painted by the same code as the window and desktop icons.
//   make-ico OUT.ico SIZE...   (sizes 1 to 256, in the order the file should list them)
#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "icon.h"

namespace {

cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put32(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make-ico OUT.ico SIZE...\n";
        return 2;
    }
    std::vector<int> sizes;
    std::vector<std::vector<unsigned char>> pngs;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 256) {
            std::cerr << "make-ico: bad size " << argv[i] << "\n";
            return 2;
        }
        auto surface = kelvo::paintIcon(size);
        std::vector<unsigned char> png;
        if (cairo_surface_write_to_png_stream(surface.get(), &appendPng, &png) !=
            CAIRO_STATUS_SUCCESS) {
            std::cerr << "make-ico: cannot encode the " << size << " px image\n";
            return 1;
        }
        sizes.push_back(size);
        pngs.push_back(std::move(png));
    }

    // ICONDIR, then one ICONDIRENTRY per image, then the images; all little-endian.
    std::vector<unsigned char> file;
    put16(file, 0);  // reserved
    put16(file, 1);  // type: icon
    put16(file, static_cast<unsigned>(sizes.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const unsigned side = sizes[i] == 256 ? 0 : static_cast<unsigned>(sizes[i]);  // 0 is 256
        file.push_back(static_cast<unsigned char>(side));
        file.push_back(static_cast<unsigned char>(side));
        file.push_back(0);  // no palette
        file.push_back(0);  // reserved
        put16(file, 1);     // colour planes
        put16(file, 32);    // bits per pixel
        put32(file, static_cast<std::uint32_t>(pngs[i].size()));
        put32(file, offset);
        offset += static_cast<std::uint32_t>(pngs[i].size());
    }
    for (const auto& png : pngs) file.insert(file.end(), png.begin(), png.end());

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out.flush()) {
        std::cerr << "make-ico: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
