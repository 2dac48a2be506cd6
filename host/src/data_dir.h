#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kelvo {

// Reads an environment variable; empty optional when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

EnvLookup processEnv();

// Where the game keeps its save file and the browser view's profile:
//   $AppData/KelvoDashmere when AppData is set (the Windows folder, honoured everywhere so the
//   tests and a Wine-like setup can point it anywhere),
//   else $XDG_DATA_HOME/KelvoDashmere when that is an absolute path,
//   else $HOME/.local/share/KelvoDashmere,
//   else the temporary folder ($TMPDIR or /tmp)/KelvoDashmere.
std::filesystem::path dataDirPath(const EnvLookup& env);

// dataDirPath, created with its missing parents (0755). A failure to create it is not fatal:
// saving then fails and loading gives the empty text.
std::filesystem::path dataDir(const EnvLookup& env);

inline constexpr const char* kAppFolder = "KelvoDashmere";
inline constexpr const char* kSaveName = "save.json";
inline constexpr const char* kViewDataFolder = "WebKit";

}  // namespace kelvo
