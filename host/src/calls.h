#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelvo {

// The functions the page can call on the host: the four of the game, and goExport(name, text),
// which writes the progress file the player asked for into the data folder.
enum class HostFunction { Save, Load, Fullscreen, Quit, Export };

inline constexpr const char* kHostFunctionNames[] = {"goSave", "goLoad", "goFullscreen", "goQuit",
                                                     "goExport"};

// The name of the message channel between the page-side functions and the host.
inline constexpr const char* kCallChannel = "kelvoHost";

// A call as the page sent it: {"id": <positive integer>, "name": "goSave", "args": [...]}.
struct Call {
    std::uint64_t id;
    HostFunction fn;
    std::string text;      // goSave's argument, goExport's second
    std::string fileName;  // goExport's first argument
};

// A call that is well formed enough to be answered (it has an id) but must not run.
struct CallError {
    std::uint64_t id;
    std::string message;
};

// A message that cannot be answered at all (not JSON, no usable id).
struct Unanswerable {
    std::string reason;
};

using DecodedCall = std::variant<Call, CallError, Unanswerable>;

DecodedCall decodeCall(std::string_view message);

// Script that settles the page's pending promise of call `id`.
std::string resolveScript(std::uint64_t id, const nlohmann::json& value);
std::string rejectScript(std::uint64_t id, std::string_view error);

// Script run at the start of every document, before the document's own scripts: it defines
// the host functions, which post their calls to the host and return promises the host
// settles later through resolveScript / rejectScript.
std::string hostFunctionsScript();

}  // namespace kelvo
