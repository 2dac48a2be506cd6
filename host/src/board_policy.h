#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The online board the player set in the game, as the one origin beyond its own that the
// page's policy lets it connect to. The address is the save's `board.address` as the game
// keeps it ("http://127.0.0.1:8787/" or "https://board.example/kd/"); only a plain http or
// https origin of letters, digits, dots and dashes with an optional port is taken, so no text
// of the save can add anything else to the policy. Nothing for a save without one, or one
// that is not JSON.
std::optional<std::string> boardOrigin(std::string_view saveText);

// The page's policy (kContentSecurityPolicy), with `board` as a second source of connections
// when there is one.
std::string pagePolicy(const std::optional<std::string>& board);

}  // namespace kelvo
