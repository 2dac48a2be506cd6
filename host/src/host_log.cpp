/*
 * Writes each log line to the echo stream and then to the attached file, or holds it in memory
 * while no file is attached. attach writes out what was held, and the file is opened, measured and
 * rotated as lines arrive. One mutex guards this state; writeToFile and rotate expect the caller
 * to hold it.
 */
#include "host_log.h"

#include <chrono>
#include <cstdarg>
#include <ctime>
#include <system_error>
#include <vector>

namespace kelvo {
namespace {

// Counted in bytes, time stamps included; a line that would pass it is left out of the file.
constexpr std::size_t kEarlyCap = 64 * 1024;

// "2026-01-31T12:34:56Z ", the time a line was logged, in UTC.
std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#if defined(_WIN32)
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ ", &utc);
    return text;
}

}  // namespace

HostLog::HostLog(std::uintmax_t cap, std::FILE* echo) : cap_(cap), echo_(echo) {}

void HostLog::attach(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    if (file_.is_open()) file_.close();
    path_ = file;
    attached_ = true;
    // The file is made only when there is something to write.
    if (!early_.empty()) writeToFile(early_);
    early_.clear();
}

// Lines logged after this are held in memory again, for a later attach.
void HostLog::detach() {
    std::lock_guard lock(mutex_);
    if (file_.is_open()) file_.close();
    attached_ = false;
}

void HostLog::line(std::string_view text) {
    std::string out = "kelvo-dashmere: ";
    out.append(text);
    out.push_back('\n');
    std::lock_guard lock(mutex_);
    if (echo_) {
        std::fputs(out.c_str(), echo_);
        std::fflush(echo_);
    }
    // Added after the echo, which carries no time, and under the lock, so stamps are taken in the
    // order lines are written.
    out.insert(0, timestamp());
    if (attached_)
        writeToFile(out);
    else if (early_.size() + out.size() <= kEarlyCap)
        early_ += out;
}

void HostLog::writeToFile(const std::string& text) {
    // A failed open is tried again with the next line. An existing log is continued, its size
    // counting towards the cap.
    if (!file_.is_open()) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path_, ec);
        size_ = ec ? 0 : size;
        file_.open(path_, std::ios::binary | std::ios::app);
        if (!file_.is_open()) return;
    }
    // With a cap of 100, 80 + 20 bytes still fit, while 90 + 20 rotate first. An empty file takes
    // even a line longer than the cap.
    if (size_ > 0 && size_ + text.size() > cap_) rotate();
    if (!file_.is_open()) return;
    file_.write(text.data(), static_cast<std::streamsize>(text.size()));
    file_.flush();
    size_ += text.size();
}

void HostLog::rotate() {
    // Windows does not rename a file this stream still holds open.
    file_.close();
    std::filesystem::path previous = path_;
    previous += ".1";
    std::error_code ec;
    // Renaming does not replace an existing file everywhere; the older file goes first.
    std::filesystem::remove(previous, ec);
    std::filesystem::rename(path_, previous, ec);
    file_.open(path_, std::ios::binary | std::ios::trunc);
    size_ = 0;
}

HostLog& hostLog() {
    static HostLog log;
    return log;
}

void logLine(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The measuring pass uses up args, so the second pass needs its own copy. For "save %d" with
    // 7, n is 6 and the buffer 7 bytes, the last for the terminator; a formatting error logs an
    // empty line.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> text(n > 0 ? static_cast<std::size_t>(n) + 1 : 1, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    hostLog().line(std::string_view(text.data(), n > 0 ? static_cast<std::size_t>(n) : 0));
}

}  // namespace kelvo
