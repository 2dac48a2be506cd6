#pragma once

#include "platform/platform.h"
#include "web_files.h"

namespace kelvo {

// The window's title and every box's caption, the same in every language: it is the game's
// name, never translated (the texts in boxes are: texts.h).
inline constexpr const char* kGameTitle = "Kelvo Dashmere";

// Start-up, the message loop and shutdown of the game window. Returns the exit status.
int runGame(int argc, char** argv, const WebTree& web);

// Serves the game on loopback for an ordinary browser and prints its address; runs until
// interrupted.
int serveOnly(const WebTree& web);

}  // namespace kelvo
