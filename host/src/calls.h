#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelvo {

// What a host function takes: its name on the page and how many arguments, all strings. The
// functions themselves are one table in host_functions.cpp.
struct Signature {
    std::string_view name;
    std::size_t strings;
};

// The name of the message channel between the page-side functions and the host.
inline constexpr const char* kCallChannel = "kelvoHost";

// A call as the page sent it: {"id": <positive integer>, "name": "goSave", "args": [...]}.
struct Call {
    std::uint64_t id;
    std::size_t fn;                 // the function's place among the signatures it was decoded by
    std::vector<std::string> args;  // as many as its signature says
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

// Decodes a message against the functions there are: an unknown name, or arguments that do not
// fit the function's signature, give an error for that call.
DecodedCall decodeCall(std::string_view message, std::span<const Signature> functions);

// Script that settles the page's pending promise of call `id`.
std::string resolveScript(std::uint64_t id, const nlohmann::json& value);
std::string rejectScript(std::uint64_t id, std::string_view error);

// Script run at the start of every document, before the document's own scripts: it defines
// the host functions, which post their calls to the host and return promises the host
// settles later through resolveScript / rejectScript.
std::string hostFunctionsScript(std::span<const Signature> functions);

}  // namespace kelvo
