/*
 * Checks the file name the page proposes and writes the exported text under the first free variant
 * of it, leaving existing files alone.
 */
#include "export_file.h"

#include <system_error>

#include "os/os.h"
#include "save_file.h"

namespace kelvo {

bool isExportName(std::string_view name) {
    constexpr std::string_view kSuffix = ".json";
    // The name must be longer than the suffix, so ".json" alone fails and "a.json" passes;
    // writeExport relies on this when it cuts off the last 5 bytes.
    if (name.size() <= kSuffix.size() || name.size() > 80 || !name.ends_with(kSuffix)) return false;
    if (name.front() == '.' || name.front() == '-') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

ExportResult writeExport(const std::filesystem::path& folder, std::string_view name,
                         std::string_view text) {
    if (!isExportName(name)) return {{}, "not a plain .json file name"};
    if (text.size() > SaveFile::kMaxBytes) return {{}, "the progress is larger than 1 MiB"};
    const std::string_view stem = name.substr(0, name.size() - 5);
    // With "a.json" and "a-2.json" taken, n = 3 gives "a-3.json"; the search ends after n = 999.
    for (int n = 1; n < 1000; ++n) {
        std::string file(n == 1 ? name : std::string(stem) + "-" + std::to_string(n) + ".json");
        auto path = folder / file;
        // The type decides, not ec: a status that cannot be read is not not_found either, so that
        // name counts as taken.
        std::error_code ec;
        // symlink_status: a dangling link is taken too; writing through it could land anywhere.
        if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found)
            continue;
        if (auto error = os::replaceFile(path, text)) return {{}, *error};
        return {path, {}};
    }
    return {{}, "too many exported files of that name"};
}

}  // namespace kelvo
