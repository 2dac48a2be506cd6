#include "save_file.h"
#include "host_log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <system_error>

#include "os/os.h"

namespace kelvo {

// What is at the save path: nothing worth keeping, a usable record, or a file the game cannot
// use (with the reason).
struct SaveFile::Found {
    enum class Kind { Nothing, Record, Unusable } kind = Kind::Nothing;
    std::string text;
    std::string reason;
};

SaveFile::SaveFile(std::filesystem::path path, Report report)
    : path_(std::move(path)), report_(std::move(report)) {
    if (!report_)
        report_ = [](const std::string& line) {
            logLine("%s", line.c_str());
        };
}

SaveFile::Found SaveFile::look() const {
    using Kind = Found::Kind;
    auto r = os::readRegularFile(path_, kMaxBytes);
    switch (r.status) {
        case os::ReadStatus::Missing:
            return {};
        case os::ReadStatus::NotRegular:
            return {Kind::Unusable, {}, "it is not a regular file"};
        case os::ReadStatus::TooLarge:
            return {Kind::Unusable, {}, "it is larger than 1 MiB"};
        case os::ReadStatus::Failed:
            return {Kind::Unusable, {}, r.error};
        case os::ReadStatus::Ok:
            break;
    }
    // An empty file holds nothing to recover; the page starts fresh on it as on no file.
    if (r.text.empty()) return {};
    if (!nlohmann::json::accept(r.text)) return {Kind::Unusable, {}, "it is not valid JSON"};
    return {Kind::Record, std::move(r.text), {}};
}

std::string SaveFile::read() const {
    auto found = look();
    if (found.kind == Found::Kind::Unusable)
        report_("cannot use the save file " + os::pathToUtf8(path_) + " (" + found.reason +
                "); the game starts fresh and keeps it aside at its first save");
    return found.kind == Found::Kind::Record ? std::move(found.text) : std::string();
}

std::optional<std::string> SaveFile::unreadable(std::string_view text) {
    if (text.size() > kMaxBytes) return "the record is larger than 1 MiB";
    if (!nlohmann::json::accept(text)) return "the record is not JSON the game can read back";
    return std::nullopt;
}

std::optional<std::string> SaveFile::write(std::string_view text) {
    // A record that loading would refuse is worse than no save at all: it would replace the
    // player's progress with a file the next start cannot use. The file on disk stays as it is.
    if (auto why = unreadable(text)) return "not saved: " + *why;
    if (!checkedBeforeSaving_) {
        auto found = look();
        if (found.kind == Found::Kind::Unusable) {
            std::string error;
            auto kept = os::moveAside(path_, error);
            // Replacing it anyway would lose what the player may still recover: fail this
            // save and try again with the next.
            if (!kept) return "cannot keep the unusable save file: " + error;
            report_("kept the unusable save file " + os::pathToUtf8(path_) + " (" +
                    found.reason + ") as " + os::pathToUtf8(*kept));
        }
        checkedBeforeSaving_ = true;
    }
    return os::replaceFile(path_, text);
}

}  // namespace kelvo

namespace kelvo {

void SaveFile::removeLeftovers() const {
    // Compared as the system's own strings: wide on Windows, where a name need not fit the
    // narrow code page.
    const auto prefix = path_.filename().native() + std::filesystem::path(".tmp").native();
    std::error_code ec;
    std::filesystem::directory_iterator it(path_.parent_path(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().native();
        std::error_code ignored;
        // remove() unlinks a link itself, never what it points to.
        if (name.rfind(prefix, 0) == 0) std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace kelvo
