#include "host_functions.h"
#include "host_log.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "calls.h"
#include "export_file.h"
#include "os/os.h"
#include "picture_file.h"

namespace kelvo {

bool isOwnOrigin(std::string_view url, std::string_view origin) {
    if (origin.empty() || url.substr(0, origin.size()) != origin) return false;
    if (url.size() == origin.size()) return true;
    const char next = url[origin.size()];
    return next == '/' || next == '?' || next == '#';
}

std::string forOriginOnly(std::string_view script, std::string_view origin) {
    // The origin as a JSON string in ASCII: no quote or line separator in it can end the
    // comparison early. location.origin is read before any script of the page has run.
    const std::string quoted = nlohmann::json(std::string(origin))
                                   .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    return "if (window.location.origin === " + quoted + ") {\n" + std::string(script) + "\n}\n";
}

HostFunctions::HostFunctions(SaveFile save, std::string origin, Window window)
    : save_(std::move(save)), origin_(std::move(origin)), window_(std::move(window)) {}

void HostFunctions::answer(std::string script) {
    auto evaluate = window_.evaluate;
    window_.dispatch([evaluate, script = std::move(script)] { evaluate(script); });
}

// The host functions, one row each: the name the page calls, how many string arguments it
// takes, and what runs it. A new function is a row here and a wrapper in web/js/host.js.
struct HostFunctions::Row {
    Signature signature;
    void (HostFunctions::*run)(const Call&);
};

std::span<const HostFunctions::Row> HostFunctions::table() {
    static constexpr Row kRows[] = {
        {{"goSave", 1}, &HostFunctions::save},
        {{"goLoad", 0}, &HostFunctions::load},
        {{"goFullscreen", 0}, &HostFunctions::fullscreen},
        {{"goQuit", 0}, &HostFunctions::quit},
        // goExport(name, text) writes the progress file the player asked for.
        {{"goExport", 2}, &HostFunctions::exportFile},
        // goSavePicture(name, base64 PNG) keeps a picture taken in the game; answers its path.
        {{"goSavePicture", 2}, &HostFunctions::savePicture},
    };
    return kRows;
}

std::span<const Signature> HostFunctions::signatures() {
    static const std::vector<Signature> kSignatures = [] {
        std::vector<Signature> out;
        for (const auto& row : table()) out.push_back(row.signature);
        return out;
    }();
    return kSignatures;
}

std::string HostFunctions::pageScript() {
    return hostFunctionsScript(signatures());
}

void HostFunctions::onMessage(std::string_view documentUrl, std::string_view message) {
    if (!isOwnOrigin(documentUrl, origin_)) {
        logLine("ignoring a host call from %.*s", static_cast<int>(documentUrl.size()),
                documentUrl.data());
        return;
    }
    auto decoded = decodeCall(message, signatures());
    if (auto* bad = std::get_if<Unanswerable>(&decoded)) {
        logLine("ignoring a host call: %s", bad->reason.c_str());
        return;
    }
    if (auto* err = std::get_if<CallError>(&decoded)) {
        answer(rejectScript(err->id, err->message));
        return;
    }
    const auto& call = std::get<Call>(decoded);
    (this->*table()[call.fn].run)(call);
}

void HostFunctions::save(const Call& call) {
    // Written here and now, so a save made before goQuit is on disk before the loop ends.
    if (auto error = save_.write(call.args[0])) {
        // The page tells the player; the log says why, for whoever looks into it.
        logLine("the save could not be written: %s", error->c_str());
        answer(rejectScript(call.id, *error));
    } else
        answer(resolveScript(call.id, nullptr));
}

void HostFunctions::load(const Call& call) {
    answer(resolveScript(call.id, save_.read()));
}

void HostFunctions::fullscreen(const Call& call) {
    window_.dispatch(window_.toggleFullscreen);
    answer(resolveScript(call.id, nullptr));
}

void HostFunctions::quit(const Call& call) {
    window_.dispatch(window_.quit);
    answer(resolveScript(call.id, nullptr));
}

void HostFunctions::exportFile(const Call& call) {
    // Beside the save, in the folder the player is told about; the page says where.
    auto result = writeExport(save_.path().parent_path(), call.args[0], call.args[1]);
    if (!result.error.empty()) {
        logLine("the progress file could not be written: %s", result.error.c_str());
        answer(rejectScript(call.id, result.error));
    } else
        answer(resolveScript(call.id, os::pathToUtf8(result.path)));
}

void HostFunctions::savePicture(const Call& call) {
    std::optional<std::filesystem::path> pictures;
    if (window_.picturesFolder) pictures = window_.picturesFolder();
    // A system that names no Pictures folder still keeps the picture, where the exports go.
    const auto folder = pictures ? *pictures : save_.path().parent_path();
    auto result = writePicture(folder, call.args[0], call.args[1]);
    if (!result.error.empty()) {
        logLine("the picture could not be saved: %s", result.error.c_str());
        answer(rejectScript(call.id, result.error));
    } else
        answer(resolveScript(call.id, os::pathToUtf8(result.path)));
}

}  // namespace kelvo
