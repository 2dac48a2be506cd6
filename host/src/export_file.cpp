#include "export_file.h"

#include <system_error>

#include "os/os.h"
#include "save_file.h"

namespace kelvo {

bool isPlainFileName(std::string_view name, std::string_view suffix, std::size_t maxBytes) {
    if (name.size() <= suffix.size() || name.size() > maxBytes || !name.ends_with(suffix)) return false;
    if (name.front() == '.' || name.front() == '-') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

NewFileResult writeNewFile(const std::filesystem::path& folder, std::string_view name,
                           std::string_view suffix, std::string_view bytes, std::string_view tooMany) {
    const std::string_view stem = name.substr(0, name.size() - suffix.size());
    for (int n = 1; n < 1000; ++n) {
        std::string file(n == 1 ? std::string(name) : std::string(stem) + "-" + std::to_string(n) + std::string(suffix));
        auto path = folder / file;
        std::error_code ec;
        // symlink_status: a dangling link is taken too; writing through it could land anywhere.
        if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found)
            continue;
        if (auto error = os::replaceFile(path, bytes)) return {{}, *error};
        return {path, {}};
    }
    return {{}, std::string(tooMany)};
}

bool isExportName(std::string_view name) { return isPlainFileName(name, ".json", 80); }

ExportResult writeExport(const std::filesystem::path& folder, std::string_view name,
                         std::string_view text) {
    if (!isExportName(name)) return {{}, "not a plain .json file name"};
    if (text.size() > SaveFile::kMaxBytes) return {{}, "the progress is larger than 1 MiB"};
    return writeNewFile(folder, name, ".json", text, "too many exported files of that name");
}

}  // namespace kelvo
