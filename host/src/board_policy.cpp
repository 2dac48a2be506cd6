#include "board_policy.h"

#include <nlohmann/json.hpp>

#include "http_routes.h"

namespace kelvo {
namespace {

bool hostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// "scheme://host[:port]" of an address that is exactly such an origin followed by nothing or
// by a path starting with '/'.
std::optional<std::string> originOf(std::string_view address) {
    std::string_view scheme;
    for (std::string_view s : {"http://", "https://"})
        if (address.substr(0, s.size()) == s) scheme = s;
    if (scheme.empty()) return std::nullopt;
    std::string_view rest = address.substr(scheme.size());
    std::size_t i = 0;
    while (i < rest.size() && hostChar(rest[i])) ++i;
    if (i == 0 || rest[0] == '.' || rest[0] == '-') return std::nullopt;
    std::size_t end = i;
    if (end < rest.size() && rest[end] == ':') {
        std::size_t digits = 0;
        unsigned long port = 0;
        while (end + 1 < rest.size() && rest[end + 1] >= '0' && rest[end + 1] <= '9' && digits < 6) {
            port = port * 10 + static_cast<unsigned long>(rest[end + 1] - '0');
            ++end;
            ++digits;
        }
        if (digits == 0 || digits > 5 || port == 0 || port > 65535) return std::nullopt;
        ++end;
    }
    if (end < rest.size() && rest[end] != '/') return std::nullopt;
    return std::string(scheme) + std::string(rest.substr(0, end));
}

}  // namespace

std::optional<std::string> boardOrigin(std::string_view saveText) {
    const auto save = nlohmann::json::parse(saveText, nullptr, /*allow_exceptions=*/false);
    if (!save.is_object()) return std::nullopt;
    const auto board = save.find("board");
    if (board == save.end() || !board->is_object()) return std::nullopt;
    const auto address = board->find("address");
    if (address == board->end() || !address->is_string()) return std::nullopt;
    return originOf(address->get_ref<const std::string&>());
}

std::string pagePolicy(const std::optional<std::string>& board) {
    std::string policy(kContentSecurityPolicy);
    if (!board) return policy;
    constexpr std::string_view kConnect = "connect-src 'self'";
    const auto at = policy.find(kConnect);
    if (at != std::string::npos) policy.insert(at + kConnect.size(), " " + *board);
    return policy;
}

}  // namespace kelvo
