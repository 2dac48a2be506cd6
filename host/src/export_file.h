#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvo {

// Whether the page may name an exported file `name`: a plain file name ending in ".json", of
// ASCII letters, digits, '-', '_' and '.', not starting with a dot or a dash, at most 80 bytes.
// Nothing else reaches the file system, so no call can write outside the data folder.
bool isExportName(std::string_view name);

struct ExportResult {
    std::filesystem::path path;  // where the file went, on success
    std::string error;           // empty on success
};

// Writes `text` to a new file in `folder`: `name`, or "<stem>-2.json", "-3", ... when that is
// taken, so no export replaces the save or an earlier export. Written whole, as the save is.
ExportResult writeExport(const std::filesystem::path& folder, std::string_view name,
                         std::string_view text);

}  // namespace kelvo
