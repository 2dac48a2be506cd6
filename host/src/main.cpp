#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app.h"

int main(int argc, char** argv) {
    // The DMA-BUF renderer paints blank windows with many GPU drivers and compositors; the
    // shared-memory path always works. Respect the player's own choice when it is set.
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);

    const kelvo::WebTree web(kelvo::embeddedWebFiles());
    if (argc >= 2 && std::strcmp(argv[1], "--serve") == 0) return kelvo::serveOnly(web);
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: %s [--serve]\n  --serve  serve the game on loopback for a browser\n",
                    argv[0]);
        return 0;
    }
    return kelvo::runGame(argc, argv, web);
}
