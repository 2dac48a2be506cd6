// Build tool: writes the game's icon as PNG files for the desktop entry,
//   paint-icons OUTDIR SIZE...  ->  OUTDIR/SIZE/kelvo-dashmere.png
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "icon.h"

// Paints the icon once for each size argument and writes it under a directory named after that
// size, creating missing directories. Sizes are handled in order, so a bad one ends the run after
// earlier files are written.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: paint-icons OUTDIR SIZE...\n";
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        // atoi gives 0 for text without leading digits, so "abc" is refused like "0" or "-4".
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::cerr << "paint-icons: bad size " << argv[i] << "\n";
            return 2;
        }
        auto dir = std::filesystem::path(argv[1]) / std::to_string(size);
        std::filesystem::create_directories(dir);
        auto file = (dir / "kelvo-dashmere.png").string();
        auto surface = kelvo::paintIcon(size);
        if (cairo_surface_write_to_png(surface.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::cerr << "paint-icons: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
