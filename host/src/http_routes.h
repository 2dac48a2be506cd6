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

// Content type by file extension; unknown ones are served as bytes.
std::string_view contentTypeFor(std::string_view path);

// Decodes %XX escapes of a URL path; empty optional for a broken escape or an encoded NUL.
std::optional<std::string> percentDecode(std::string_view s);

// How the game's server answers one request for the embedded tree. `ownHost` is the only Host
// header value accepted ("127.0.0.1:PORT"): a page on some other name that resolves to the
// loopback address (DNS rebinding) gets nothing.
HttpAnswer answerRequest(const WebTree& tree, std::string_view ownHost, const HttpRequest& req);

}  // namespace kelvo
