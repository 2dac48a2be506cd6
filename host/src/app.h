#pragma once

#include "platform/platform.h"
#include "web_files.h"

namespace kelvo {

inline constexpr const char* kGameTitle = "Kelvo Dashmere";
// Told to the player who starts the game while it already runs on the same data folder.
inline constexpr const char* kAlreadyRunningText =
    "Kelvo Dashmere is already running.\n\nSwitch to its window to go on playing.";

// Start-up, the message loop and shutdown of the game window. Returns the exit status.
int runGame(int argc, char** argv, const WebTree& web);

// Serves the game on loopback for an ordinary browser and prints its address; runs until
// interrupted.
int serveOnly(const WebTree& web);

}  // namespace kelvo
