#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "web_files.h"

namespace kelvo {

struct HttpRequest {
    std::string_view method;
    std::string_view target;
    std::optional<std::string_view> host;  // the Host header, when the request has one
};

struct HttpAnswer {
    unsigned status = 200;
    std::string contentType;
    std::string location;                     // for redirects
    std::string allow;                        // for 405
    std::span<const unsigned char> fileBody;  // a file of the tree, when status is 200
    std::string textBody;                     // short texts for everything else
};

// Sent with every answer. The game is scripts, a style sheet and two fonts of its own origin,
// painted in canvas and synthesised in Web Audio: nothing from elsewhere may run in the page
// or be fetched by it (a page of another loopback port must not be able to script it and call
// the host functions), no inline script or style, no plug-ins, no framing. Style properties that
// scripts set through the style object are not inline style in this sense and stay allowed.
// The web release's offline worker and its manifest are allowed from the page's own origin;
// the same policy goes with the page on the web (scripts/serve.js).
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; "
    "connect-src 'self'; img-src 'self' data:; media-src 'self'; manifest-src 'self'; "
    "worker-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'; object-src 'none'";

// The web release's offline worker: in the tree, but never served by the host.
inline constexpr std::string_view kOfflineWorker = "/sw.js";

// Content type by file extension; unknown ones are served as bytes.
std::string_view contentTypeFor(std::string_view path);

// Decodes %XX escapes of a URL path; empty optional for a broken escape or an encoded NUL.
std::optional<std::string> percentDecode(std::string_view s);

// How the game's server answers one request for the embedded tree. `ownHost` is the only Host
// header value accepted ("127.0.0.1:PORT"): a page on some other name that resolves to the
// loopback address (DNS rebinding) gets nothing.
HttpAnswer answerRequest(const WebTree& tree, std::string_view ownHost, const HttpRequest& req);

}  // namespace kelvo
