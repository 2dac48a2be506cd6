#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kelvo {

// Reads an environment variable; empty optional when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

// The process's own environment.
EnvLookup processEnv();

// Where the game keeps its save file and the browser view's profile:
//   $AppData/KelvoDashmere when AppData is set (the Windows folder, honoured everywhere so the
//   tests and a Wine-like setup can point it anywhere),
//   else $XDG_DATA_HOME/KelvoDashmere when that is an absolute path,
//   else $HOME/.local/share/KelvoDashmere,
//   else <temp>/KelvoDashmere, `temp` being the system's temporary folder.
std::filesystem::path dataDirPath(const EnvLookup& env, const std::filesystem::path& temp);

// dataDirPath, created with its missing parents (0755). A failure to create it is not fatal:
// saving then fails and loading gives the empty text. In the shared temporary folder the
// folder must be the player's own and closed to others; when the name is taken by anything
// else, a fresh private folder beside it is used instead.
std::filesystem::path dataDir(const EnvLookup& env, const std::filesystem::path& temp);

// Makes `folder` (with its parents) when it is missing. Returns what the player is told when
// it is not a folder the game can use afterwards (a file of that name is in the way, a parent
// is a file, it cannot be made), naming the path and what to do; nothing when it is usable.
// The browser view cannot start without its folders (WebKitGTK aborts the whole program), so
// this is asked before the view is made.
std::optional<std::string> folderProblem(const std::filesystem::path& folder);

inline constexpr const char* kAppFolder = "KelvoDashmere";
inline constexpr const char* kSaveName = "save.json";
// Held by the running game for as long as it runs: one game per data folder.
inline constexpr const char* kLockName = "running.lock";

}  // namespace kelvo
