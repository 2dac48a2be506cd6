#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The player's save record on disk. The host stores the page's text as it is; it only checks
// that a record it finds is JSON at all, so a file it cannot use is kept instead of lost.
class SaveFile {
  public:
    // The record is a few hundred bytes; anything past this is not a save of ours, and reading
    // it would freeze the window.
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;

    // Where the save file's troubles are told (standard error unless a test listens).
    using Report = std::function<void(const std::string& line)>;

    explicit SaveFile(std::filesystem::path path, Report report = {});

    // Replaces the save file with the text whole: written to a fresh temporary file beside it
    // ("save.json.tmp-..."), flushed, renamed over it, so a crash or a power cut leaves either
    // the old record or the new one. Before the first save of this run replaces a file that
    // cannot be used (not JSON, too large, not a regular file, unreadable), that file is moved
    // aside to "save.json.bad" (or ".bad-2", ...). A text that read() would not give back (over
    // kMaxBytes, or not JSON its reader takes) is refused and nothing is touched. Returns the
    // error text on failure.
    std::optional<std::string> write(std::string_view text);

    // Why read() would not give `text` back, or nothing when it would.
    static std::optional<std::string> unreadable(std::string_view text);

    // The record, or the empty text when there is none or it cannot be used.
    std::string read() const;

    // Removes the temporary files a crash in the middle of a save left beside the save file.
    // Only for the one running game of the data folder: another copy's could be in use.
    void removeLeftovers() const;

    const std::filesystem::path& path() const { return path_; }

  private:
    struct Found;
    Found look() const;

    std::filesystem::path path_;
    Report report_;
    bool checkedBeforeSaving_ = false;
};

}  // namespace kelvo
