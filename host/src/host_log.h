#pragma once

// The host's own log. Every line goes to standard error as "kelvo-dashmere: TEXT", and, once a
// file is attached, to that file too, with the time in front: a program started from the
// Windows Start menu has no console, so without the file its failed saves and start-up errors
// would be lost. The file is kept below a size cap: when a line would pass it, the file becomes
// "<name>.1" (replacing an older one) and a fresh file starts, so at most twice the cap is kept.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace kelvo {

inline constexpr const char* kHostLogName = "host.log";
inline constexpr std::uintmax_t kHostLogCap = 1024 * 1024;

class HostLog {
  public:
    // `echo` receives every line as it is logged (standard error for the program's own log;
    // null for none).
    explicit HostLog(std::uintmax_t cap = kHostLogCap, std::FILE* echo = stderr);

    // From now on lines also go to `file`, appended; the lines logged before (up to 64 KiB of
    // them) are written first. The file is made with its first line, so a run with nothing to
    // say leaves the folder as it was. A file that cannot be opened is left alone: the lines
    // still reach `echo`.
    void attach(const std::filesystem::path& file);
    void detach();
    // One line; any thread.
    void line(std::string_view text);

  private:
    void writeToFile(const std::string& text);
    void rotate();

    std::uintmax_t cap_;
    std::FILE* echo_;
    std::mutex mutex_;
    std::filesystem::path path_;
    std::ofstream file_;
    std::uintmax_t size_ = 0;
    std::string early_;  // lines logged before a file was attached
    bool attached_ = false;
};

// The program's log.
HostLog& hostLog();

// A printf-style line in the program's log.
void logLine(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace kelvo
