#include "data_dir.h"
#include "host_log.h"

#include <cstdio>
#include <system_error>

#include "os/os.h"
#include "texts.h"

namespace kelvo {
namespace {

struct Choice {
    std::filesystem::path folder;
    bool shared;  // below the temporary folder, where other users may create names too
};

Choice choose(const EnvLookup& env, const std::filesystem::path& temp) {
    // An empty AppData counts as unset. Below, a relative or empty XDG_DATA_HOME is passed over in
    // favour of HOME.
    if (auto appData = env("AppData"); appData && !appData->empty())
        return {os::pathFromUtf8(*appData) / kAppFolder, false};
    if (auto xdg = env("XDG_DATA_HOME"); xdg && os::pathFromUtf8(*xdg).is_absolute())
        return {os::pathFromUtf8(*xdg) / kAppFolder, false};
    if (auto home = env("HOME"); home && !home->empty())
        return {os::pathFromUtf8(*home) / ".local" / "share" / kAppFolder, false};
    return {temp / kAppFolder, true};
}

}  // namespace

EnvLookup processEnv() { return [](const std::string& name) { return os::getEnv(name); }; }

std::filesystem::path dataDirPath(const EnvLookup& env, const std::filesystem::path& temp) {
    return choose(env, temp).folder;
}

std::filesystem::path dataDir(const EnvLookup& env, const std::filesystem::path& temp) {
    auto choice = choose(env, temp);
    if (!choice.shared) {
        os::createFolders(choice.folder);
        return choice.folder;
    }
    std::string error;
    // The folder granted may differ from the one asked for, so the returned path is the one to
    // use.
    if (auto own = os::privateFolder(choice.folder, error)) return *own;
    logLine("%s", error.c_str());
    return choice.folder;
}

std::optional<std::string> folderProblem(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return std::nullopt;
    fs::create_directories(folder, ec);
    const auto madeError = ec;
    if (fs::is_directory(folder, ec)) return std::nullopt;
    const std::string where = os::pathToUtf8(folder);
    // The nearest part of the path that exists: a file there is what is in the way.
    for (fs::path part = folder; !part.empty() && part != part.parent_path();
         part = part.parent_path()) {
        const auto st = fs::status(part, ec);
        if (st.type() == fs::file_type::not_found) continue;
        if (st.type() == fs::file_type::directory) break;
        return fill(text(Text::FolderIsAFile), {{"folder", where}, {"file", os::pathToUtf8(part)}});
    }
    const std::string reason = madeError ? madeError.message() : text(Text::NotAFolder);
    return fill(text(Text::CannotMakeFolder), {{"folder", where}, {"reason", reason}});
}

}  // namespace kelvo
