#include "host_functions.h"
#include "host_log.h"

#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "calls.h"
#include "export_file.h"
#include "os/os.h"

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

void HostFunctions::onMessage(std::string_view documentUrl, std::string_view message) {
    if (!isOwnOrigin(documentUrl, origin_)) {
        logLine("ignoring a host call from %.*s",
                     static_cast<int>(documentUrl.size()), documentUrl.data());
        return;
    }
    auto decoded = decodeCall(message);
    if (auto* bad = std::get_if<Unanswerable>(&decoded)) {
        logLine("ignoring a host call: %s", bad->reason.c_str());
        return;
    }
    if (auto* err = std::get_if<CallError>(&decoded)) {
        answer(rejectScript(err->id, err->message));
        return;
    }
    const auto& call = std::get<Call>(decoded);
    switch (call.fn) {
        case HostFunction::Save:
            // Written here and now, so a save made before goQuit is on disk before the loop ends.
            if (auto error = save_.write(call.text)) {
                // The page tells the player; the log says why, for whoever looks into it.
                logLine("the save could not be written: %s",
                             error->c_str());
                answer(rejectScript(call.id, *error));
            } else
                answer(resolveScript(call.id, nullptr));
            break;
        case HostFunction::Load:
            answer(resolveScript(call.id, save_.read()));
            break;
        case HostFunction::Fullscreen:
            window_.dispatch(window_.toggleFullscreen);
            answer(resolveScript(call.id, nullptr));
            break;
        case HostFunction::Quit:
            window_.dispatch(window_.quit);
            answer(resolveScript(call.id, nullptr));
            break;
        case HostFunction::Export: {
            // Beside the save, in the folder the player is told about; the page says where.
            auto result = writeExport(save_.path().parent_path(), call.fileName, call.text);
            if (!result.error.empty()) {
                std::fprintf(stderr, "kelvo-dashmere: the progress file could not be written: %s\n",
                             result.error.c_str());
                answer(rejectScript(call.id, result.error));
            } else
                answer(resolveScript(call.id, os::pathToUtf8(result.path)));
            break;
        }
    }
}

}  // namespace kelvo
