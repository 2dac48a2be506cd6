#pragma once

#include <chrono>
#include <cstddef>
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
    // Bounds on what other programs of the machine can make the server hold. The page needs a
    // handful of connections; idle ones beyond the cap, or connections that send nothing for
    // a while, must not use up the process's file descriptors (the save needs some too).
    struct Limits {
        // Open connections at most. At the cap, a new connection closes the one that has waited
        // longest for a request; while every connection is busy answering, new ones wait in
        // the listener's backlog.
        std::size_t maxConnections = 64;
        // A connection that sends no complete request for this long is closed; so is one that
        // takes no part of an answer for this long.
        std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
    };

    // Opens a TCP listener on 127.0.0.1 at `port` (0: the system picks one). Null and the error
    // text in `error` when it cannot be opened.
    static std::unique_ptr<HttpServer> listen(WebTree tree, unsigned short port,
                                              std::string& error);
    static std::unique_ptr<HttpServer> listen(WebTree tree, unsigned short port, Limits limits,
                                              std::string& error);

    virtual ~HttpServer() = default;
    // Serves on a background thread until stop() or the end of the process.
    virtual void start() = 0;
    // Stops serving and joins the background thread.
    virtual void stop() = 0;
    virtual unsigned short port() const = 0;
    // Connections open on the server's side right now (any thread).
    virtual std::size_t openConnections() const = 0;
    // The Content-Security-Policy of every answer from now on (any thread); until it is set,
    // kContentSecurityPolicy.
    virtual void setPolicy(std::string policy) = 0;
    // "127.0.0.1:PORT"
    std::string address() const { return "127.0.0.1:" + std::to_string(port()); }
    // "http://127.0.0.1:PORT"
    std::string origin() const { return "http://" + address(); }
};

}  // namespace kelvo
