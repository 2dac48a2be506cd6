#pragma once

// The operating system beneath the shared host code: files, folders, the environment and the
// process. Nothing here knows about windows or views. One implementation per system:
// os_posix.cpp (Linux) and os_win32.cpp (Windows); the shared code (save file, data folder,
// server start-up) calls only these functions and never #ifdefs on the system itself.
//
// Text crossing this interface is UTF-8; paths are std::filesystem::path (wide on Windows, so
// a user name with non-ASCII letters works there).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::os {

// ---- environment and paths -------------------------------------------------------------------

// An environment variable as UTF-8 text; empty optional when it is not set.
std::optional<std::string> getEnv(const std::string& name);

// A UTF-8 text as a path, and a path as UTF-8 text (for messages and logs).
std::filesystem::path pathFromUtf8(std::string_view text);
std::string pathToUtf8(const std::filesystem::path& path);

// The system's temporary folder ($TMPDIR or /tmp; GetTempPathW on Windows).
std::filesystem::path tempFolder();

// The player's own Pictures folder as the system names it (the XDG user directory on Linux,
// FOLDERID_Pictures on Windows); empty optional when the system names none.
std::optional<std::filesystem::path> picturesFolder();

// ---- folders ---------------------------------------------------------------------------------

// Creates the folder with its missing parents (0755 on POSIX); false when it is not there
// afterwards. Never throws.
bool createFolders(const std::filesystem::path& folder);

// A folder that only the current user can write, for data kept in a shared place such as the
// temporary folder: an existing `folder` is used when it is a real folder (not a link) owned by
// the user and not writable by others; otherwise it is created private (0700), and when that
// name is taken by something unusable, a fresh private folder beside it is made. Returns the
// folder to use, or an empty optional with the reason in `error`.
std::optional<std::filesystem::path> privateFolder(const std::filesystem::path& folder,
                                                   std::string& error);

// ---- files -----------------------------------------------------------------------------------

enum class ReadStatus {
    Ok,          // text holds the whole file
    Missing,     // no file of that name
    NotRegular,  // a link, folder, FIFO, device or socket: never opened for reading
    TooLarge,    // larger than the cap: not read
    Failed,      // any other failure; error says why
};

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string text;
    std::string error;
};

// Reads a whole regular file of at most `cap` bytes. Opens without following a final link and
// without blocking (a FIFO never hangs the caller), checks the type and size on the open
// handle, then reads.
ReadResult readRegularFile(const std::filesystem::path& path, std::uintmax_t cap);

// Replaces `target` with `text` so that a crash or power cut leaves either the old file or the
// new one, whole: the text goes to a new file created exclusively under a fresh name beside
// `target` (starting with the target's name and ".tmp"; never following a link, never reusing
// an existing file), is flushed to the disk, and is moved over `target`; the folder is flushed
// too where the system allows. On failure the new file is removed, `target` is untouched, and
// the error text is returned.
std::optional<std::string> replaceFile(const std::filesystem::path& target, std::string_view text);

// Moves `path` aside to a name not yet used beside it ("<name>.bad", else "<name>.bad-2", ...),
// without following links. Returns the new path, or an empty optional with the reason.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path,
                                               std::string& error);

// ---- one running game per data folder --------------------------------------------------------

// An exclusive lock on a file, held until the object is destroyed, and released by the system
// when the process ends in any way (flock on POSIX, an exclusive share mode on Windows).
class InstanceLock {
  public:
    virtual ~InstanceLock() = default;
};

enum class LockStatus { Acquired, HeldByOther, Failed };

// Takes the lock on `lockFile` (created when missing, never following a link). `lock` is set
// when Acquired; `error` says why when Failed.
LockStatus lockInstance(const std::filesystem::path& lockFile,
                        std::unique_ptr<InstanceLock>& lock, std::string& error);

// ---- process ---------------------------------------------------------------------------------

// Raises the soft limit on open files to the hard limit (no-op where there is no such limit).
void raiseOpenFileLimit();

// Waiting for a stop request (Ctrl+C, SIGTERM/SIGHUP; console close on Windows) in a program
// without a window. Call prepareStopWait() before any thread starts, then waitForStop() blocks
// until the request comes.
void prepareStopWait();
void waitForStop();

}  // namespace kelvo::os
