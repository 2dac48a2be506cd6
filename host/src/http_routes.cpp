#include "http_routes.h"

#include <algorithm>
#include <cctype>

namespace kelvo {
namespace {

HttpAnswer textAnswer(unsigned status, std::string text) {
    HttpAnswer a;
    a.status = status;
    a.contentType = "text/plain; charset=utf-8";
    a.textBody = std::move(text) + "\n";
    return a;
}

HttpAnswer redirect(std::string location) {
    HttpAnswer a = textAnswer(301, "Moved Permanently");
    a.location = std::move(location);
    return a;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Every segment must be a plain name: no "." or "..", no backslash (a folder separator
// elsewhere), no empty segment inside the path.
bool isPlainPath(std::string_view path) {
    if (path.empty() || path.front() != '/') return false;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        const bool last = end == path.size();
        if (seg.empty() && !last) return false;
        if (seg == "." || seg == "..") return false;
        if (seg.find('\\') != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

std::string_view lastSegment(std::string_view path) {
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

std::string_view contentTypeFor(std::string_view path) {
    auto dot = path.rfind('.');
    auto ext = dot == std::string_view::npos ? std::string_view{} : path.substr(dot);
    if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".js" || ext == ".mjs") return "text/javascript; charset=utf-8";
    if (ext == ".woff2") return "font/woff2";
    if (ext == ".json") return "application/json";
    if (ext == ".webmanifest") return "application/manifest+json";
    if (ext == ".png") return "image/png";
    if (ext == ".svg") return "image/svg+xml";
    return "application/octet-stream";
}

std::optional<std::string> percentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        if (c == '\0') return std::nullopt;
        out += c;
    }
    return out;
}

HttpAnswer answerRequest(const WebTree& tree, std::string_view ownHost, const HttpRequest& req) {
    if (!req.host || !equalsIgnoringCase(*req.host, ownHost)) return textAnswer(403, "Forbidden");
    if (req.method != "GET" && req.method != "HEAD") {
        HttpAnswer a = textAnswer(405, "Method Not Allowed");
        a.allow = "GET, HEAD";
        return a;
    }
    std::string_view target = req.target;
    target = target.substr(0, target.find_first_of("?#"));
    if (target.empty() || target.front() != '/') return textAnswer(400, "Bad Request");
    auto decoded = percentDecode(target);
    if (!decoded) return textAnswer(400, "Bad Request");
    const std::string& path = *decoded;
    // Decoded once and checked as decoded: "%2e%2e" is "..", and "%252e" stays a literal
    // "%2e" name that no file has.
    if (!isPlainPath(path)) return textAnswer(404, "Not Found");

    // The web release's offline worker is for the game on a web site. Here the origin changes at
    // every start, so a worker would only leave a cache behind in the player's browser for each
    // start (--serve); without it the page plays online, as the host's own window does.
    if (path == kOfflineWorker) return textAnswer(404, "Not Found");
    if (path.size() >= 11 && path.ends_with("/index.html")) return redirect("./");
    if (path.back() == '/') {
        if (const WebFile* index = tree.find(path + "index.html")) {
            HttpAnswer a;
            a.contentType = contentTypeFor(index->path);
            a.fileBody = index->bytes;
            return a;
        }
        return textAnswer(404, "Not Found");
    }
    if (const WebFile* file = tree.find(path)) {
        HttpAnswer a;
        a.contentType = contentTypeFor(file->path);
        a.fileBody = file->bytes;
        return a;
    }
    // A folder named without its slash: send the browser to the slashed form, so the page's
    // relative links resolve inside the folder.
    if (tree.isFolder(path)) return redirect(std::string(lastSegment(path)) + "/");
    return textAnswer(404, "Not Found");
}

}  // namespace kelvo
