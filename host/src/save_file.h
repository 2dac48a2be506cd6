#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The player's save record on disk. The host stores the page's text as it is, without looking
// into it.
class SaveFile {
  public:
    explicit SaveFile(std::filesystem::path path);

    // Writes the text whole to "<path>.tmp", flushes it to the disk, renames it over the save
    // file and flushes the folder, so a crash or a power cut leaves either the old record or the
    // new one, never a missing or half-written file. Returns the error text on failure; a failed
    // write never reaches the rename.
    std::optional<std::string> write(std::string_view text) const;

    // The whole file as text, or the empty text when it cannot be read for any reason.
    std::string read() const;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path tempPath() const;

  private:
    std::filesystem::path path_;
};

}  // namespace kelvo
