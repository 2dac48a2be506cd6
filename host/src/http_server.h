#pragma once

#include <memory>
#include <optional>
#include <string>

#include "web_files.h"

namespace kelvo {

// The loopback HTTP server that hands the embedded web root to the browser view. Opening the
// listener and serving are separate steps, so the caller can report a listener that cannot be
// opened before anything else starts.
class HttpServer {
  public:
    // Opens a TCP listener on 127.0.0.1 at `port` (0: the system picks one). Null and the error
    // text in `error` when it cannot be opened.
    static std::unique_ptr<HttpServer> listen(WebTree tree, unsigned short port,
                                              std::string& error);

    virtual ~HttpServer() = default;
    // Serves on a background thread until stop() or the end of the process.
    virtual void start() = 0;
    // Stops serving and joins the background thread.
    virtual void stop() = 0;
    virtual unsigned short port() const = 0;
    // "127.0.0.1:PORT"
    std::string address() const { return "127.0.0.1:" + std::to_string(port()); }
    // "http://127.0.0.1:PORT"
    std::string origin() const { return "http://" + address(); }
};

}  // namespace kelvo
