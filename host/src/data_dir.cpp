#include "data_dir.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

namespace kelvo {

EnvLookup processEnv() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* v = std::getenv(name.c_str());
        if (v == nullptr) return std::nullopt;
        return std::string(v);
    };
}

std::filesystem::path dataDirPath(const EnvLookup& env) {
    namespace fs = std::filesystem;
    if (auto appData = env("AppData"); appData && !appData->empty())
        return fs::path(*appData) / kAppFolder;
    if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / kAppFolder;
    if (auto home = env("HOME"); home && !home->empty())
        return fs::path(*home) / ".local" / "share" / kAppFolder;
    auto tmp = env("TMPDIR");
    return fs::path(tmp && !tmp->empty() ? *tmp : "/tmp") / kAppFolder;
}

std::filesystem::path dataDir(const EnvLookup& env) {
    auto dir = dataDirPath(env);
    // Create the parents one by one with 0755 so the umask is the only thing that narrows them.
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        if (partial.has_relative_path()) ::mkdir(partial.c_str(), 0755);
    }
    return dir;
}

}  // namespace kelvo
