#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kelvo {

// Whether `name` is a plain file name ending in `suffix`: ASCII letters, digits, '-', '_' and
// '.', not starting with a dot or a dash, at most `maxBytes` long. Names the page sends for
// files the host writes must be such, so no call can reach outside the folder it writes to.
bool isPlainFileName(std::string_view name, std::string_view suffix, std::size_t maxBytes);

struct NewFileResult {
    std::filesystem::path path;  // where the file went, on success
    std::string error;           // empty on success
};

// Writes `bytes` whole to a new file in `folder`: `name` (a plain name ending in `suffix`), or
// "<stem>-2<suffix>", "-3", ... when that is taken, so no file the page asks for replaces
// another; `tooMany` is the error when a thousand are taken.
NewFileResult writeNewFile(const std::filesystem::path& folder, std::string_view name,
                           std::string_view suffix, std::string_view bytes, std::string_view tooMany);

// Whether the page may name an exported file `name`: a plain file name ending in ".json", of
// ASCII letters, digits, '-', '_' and '.', not starting with a dot or a dash, at most 80 bytes.
// Nothing else reaches the file system, so no call can write outside the data folder.
bool isExportName(std::string_view name);

using ExportResult = NewFileResult;

// Writes `text` to a new file in `folder`: `name`, or "<stem>-2.json", "-3", ... when that is
// taken, so no export replaces the save or an earlier export. Written whole, as the save is.
ExportResult writeExport(const std::filesystem::path& folder, std::string_view name,
                         std::string_view text);

}  // namespace kelvo
