// The only translation unit that includes Beast: it takes long to compile.
#include "http_server.h"
#include "host_log.h"

// Boost 1.74 uses std::exchange without including <utility> itself.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include "http_routes.h"
#include "startup_trace.h"

namespace kelvo {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::string_view view(beast::string_view v) {
    return {v.data(), v.size()};
}

class Session;

// The open connections, for the cap: which one has waited longest for a request. Touched only
// on the server's thread, except the count, which anyone may read.
class Connections {
  public:
    using Handle = std::list<Session*>::iterator;

    Handle add(Session* s) {
        count_.store(list_.size() + 1);
        return list_.insert(list_.end(), s);
    }
    void remove(Handle h) {
        list_.erase(h);
        count_.store(list_.size());
        if (onRoom) onRoom();
    }
    std::size_t count() const { return count_.load(); }
    bool anyWaiting() const;
    // Closes the connection that has waited longest for its next request; false when every
    // connection is busy answering one.
    bool closeLongestWaiting();

    // Called when a connection closes or starts waiting for a request: room for a new one.
    std::function<void()> onRoom;

  private:
    std::list<Session*> list_;
    std::atomic<std::size_t> count_{0};
};

// One keep-alive connection: read a request, answer it, repeat until the client closes, sends
// something that is not HTTP, or stays silent for the idle time.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, WebTree tree, std::string ownHost, std::string policy,
            Connections& connections, std::chrono::milliseconds idleTimeout)
        : stream_(std::move(socket)),
          tree_(tree),
          ownHost_(std::move(ownHost)),
          policy_(std::move(policy)),
          connections_(connections),
          handle_(connections.add(this)),
          idleTimeout_(idleTimeout) {}
    ~Session() { close(); }

    void run() { read(); }

    bool waiting() const { return waiting_; }
    std::chrono::steady_clock::time_point waitingSince() const { return waitingSince_; }

    void close() {
        if (closed_) return;
        closed_ = true;
        connections_.remove(handle_);
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.socket().close(ec);
    }

  private:
    void read() {
        if (closed_) return;
        parser_.emplace();
        parser_->header_limit(16 * 1024);
        parser_->body_limit(64 * 1024);
        waiting_ = true;
        waitingSince_ = std::chrono::steady_clock::now();
        if (connections_.onRoom) connections_.onRoom();
        // The whole request must arrive within the idle time: a connection that sends
        // nothing, or a byte now and then, does not hold a descriptor for ever.
        stream_.expires_after(idleTimeout_);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec) {
        waiting_ = false;
        if (closed_ || ec == http::error::end_of_stream || ec == asio::error::eof ||
            ec == asio::error::connection_reset || ec == asio::error::operation_aborted ||
            ec == beast::error::timeout) {
            close();
            return;
        }
        if (ec) {
            // Not HTTP, or too big: say so once and hang up.
            sendText(http::status::bad_request, "Bad Request\n", 11, false);
            return;
        }
        const auto& req = parser_->get();
        HttpRequest r;
        r.method = view(req.method_string());
        r.target = view(req.target());
        auto host = req.find(http::field::host);
        if (host != req.end()) r.host = view(host->value());
        // Two Host headers are ambiguous; treat the request as foreign.
        if (req.count(http::field::host) > 1) r.host.reset();

        HttpAnswer a = answerRequest(tree_, ownHost_, r);
        if (tracingStartup()) {
            const std::string step = "served:" + std::string(r.target);
            traceStartup(step.c_str());
        }
        const bool head = req.method() == http::verb::head;
        const bool keepAlive = req.keep_alive() && a.status < 400;

        auto res = std::make_shared<http::response<http::buffer_body>>();
        res->version(req.version());
        res->result(a.status);
        res->set(http::field::server, "KelvoDashmere");
        res->set(http::field::content_type, a.contentType);
        res->set(http::field::cache_control, "no-store");
        res->set("X-Content-Type-Options", "nosniff");
        res->set("Content-Security-Policy", policy_);
        if (!a.location.empty()) res->set(http::field::location, a.location);
        if (!a.allow.empty()) res->set(http::field::allow, a.allow);
        body_ = std::move(a.textBody);
        const void* data = a.status == 200 ? static_cast<const void*>(a.fileBody.data())
                                           : static_cast<const void*>(body_.data());
        const std::size_t size = a.status == 200 ? a.fileBody.size() : body_.size();
        res->content_length(size);
        res->body().data = head || size == 0 ? nullptr : const_cast<void*>(data);
        res->body().size = head ? 0 : size;
        res->body().more = false;
        res->keep_alive(keepAlive);
        write(std::move(res), head, keepAlive);
    }

    void write(std::shared_ptr<http::response<http::buffer_body>> res, bool head, bool keepAlive) {
        stream_.expires_after(idleTimeout_);
        auto sr = std::make_shared<http::response_serializer<http::buffer_body>>(*res);
        if (head) sr->split(true);
        auto done = [self = shared_from_this(), res, sr, keepAlive](beast::error_code ec,
                                                                    std::size_t) {
            if (ec || !keepAlive) {
                self->close();
                return;
            }
            self->read();
        };
        if (head)
            http::async_write_header(stream_, *sr, std::move(done));
        else
            http::async_write(stream_, *sr, std::move(done));
    }

    void sendText(http::status status, const char* text, std::size_t n, bool keepAlive) {
        auto res = std::make_shared<http::response<http::buffer_body>>(status, 11);
        res->set(http::field::content_type, "text/plain; charset=utf-8");
        res->set("Content-Security-Policy", policy_);
        body_.assign(text, n);
        res->content_length(n);
        res->body().data = body_.data();
        res->body().size = n;
        res->body().more = false;
        res->keep_alive(keepAlive);
        write(std::move(res), false, keepAlive);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    std::string body_;
    WebTree tree_;
    std::string ownHost_;
    std::string policy_;
    Connections& connections_;
    Connections::Handle handle_;
    std::chrono::milliseconds idleTimeout_;
    bool closed_ = false;
    bool waiting_ = false;  // for a request, not answering one
    std::chrono::steady_clock::time_point waitingSince_{};
};

bool Connections::anyWaiting() const {
    for (const Session* s : list_)
        if (s->waiting()) return true;
    return false;
}

bool Connections::closeLongestWaiting() {
    Session* oldest = nullptr;
    for (Session* s : list_)
        if (s->waiting() && (!oldest || s->waitingSince() < oldest->waitingSince())) oldest = s;
    if (!oldest) return false;
    oldest->close();
    return true;
}

class BeastServer final : public HttpServer {
  public:
    BeastServer(WebTree tree, Limits limits) : tree_(tree), limits_(limits), acceptor_(ioc_) {
        if (limits_.maxConnections == 0) limits_.maxConnections = 1;
        connections_.onRoom = [this] {
            if (paused_ && !stopped_ && hasRoom()) {
                paused_ = false;
                accept();
            }
        };
    }
    ~BeastServer() override { stop(); }

    bool open(unsigned short port, std::string& error) {
        beast::error_code ec;
        tcp::endpoint ep(asio::ip::make_address_v4("127.0.0.1"), port);
        acceptor_.open(ep.protocol(), ec);
        if (!ec) acceptor_.bind(ep, ec);
        if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        port_ = acceptor_.local_endpoint(ec).port();
        ownHost_ = "127.0.0.1:" + std::to_string(port_);
        traceStartup("listening");
        return true;
    }

    void start() override {
        if (thread_.joinable()) return;
        accept();
        thread_ = std::thread([this] {
            // Errors of single connections never end serving; only stop() does.
            for (;;) {
                try {
                    ioc_.run();
                    return;
                } catch (const std::exception& e) {
                    logLine("http: %s", e.what());
                }
            }
        });
    }

    void stop() override {
        stopped_ = true;
        ioc_.stop();
        if (thread_.joinable()) thread_.join();
    }

    unsigned short port() const override { return port_; }
    std::size_t openConnections() const override { return connections_.count(); }
    void setPolicy(std::string policy) override {
        std::lock_guard<std::mutex> hold(policyMutex_);
        policy_ = std::move(policy);
    }

  private:
    bool hasRoom() const {
        return connections_.count() < limits_.maxConnections || connections_.anyWaiting();
    }

    void accept() {
        if (!hasRoom()) {
            // Every connection is busy answering a request: new ones wait in the listener's
            // backlog until one is done (the idle time bounds how long that can be).
            paused_ = true;
            return;
        }
        acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (!ec) admit(std::move(socket));
            if (ec == asio::error::operation_aborted) return;
            if (outOfResources(ec)) {
                // The waiting connection stays in the backlog and the listener stays readable,
                // so accepting again at once would fail again at once, a busy loop for as long
                // as the shortage lasts. Try again a little later instead.
                retry_.expires_after(std::chrono::milliseconds(100));
                retry_.async_wait([this](beast::error_code wait) {
                    if (!wait) accept();
                });
                return;
            }
            accept();
        });
    }

    // At the cap, the connection that has waited longest for a request makes room: a program
    // that opens connections and sends nothing cannot crowd the page out.
    void admit(tcp::socket socket) {
        if (connections_.count() >= limits_.maxConnections && !connections_.closeLongestWaiting()) {
            // Every one became busy while this one was being accepted: never over the cap.
            beast::error_code ignored;
            socket.close(ignored);
            return;
        }
        std::string policy;
        {
            std::lock_guard<std::mutex> hold(policyMutex_);
            policy = policy_;
        }
        std::make_shared<Session>(std::move(socket), tree_, ownHost_, std::move(policy),
                                  connections_, limits_.idleTimeout)
            ->run();
    }

    static bool outOfResources(const beast::error_code& ec) {
        return ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
               ec == asio::error::no_memory ||
               ec == beast::error_code(ENFILE, boost::system::system_category());
    }

    WebTree tree_;
    Limits limits_;
    // Before the event loop: the sessions its queued work still holds leave the list when the
    // loop is destroyed.
    Connections connections_;
    asio::io_context ioc_{1};
    tcp::acceptor acceptor_;
    asio::steady_timer retry_{ioc_};
    std::thread thread_;
    bool paused_ = false;                 // not accepting until there is room
    std::atomic<bool> stopped_{false};
    unsigned short port_ = 0;
    std::string ownHost_;
    std::mutex policyMutex_;
    std::string policy_{kContentSecurityPolicy};
};

}  // namespace

std::unique_ptr<HttpServer> HttpServer::listen(WebTree tree, unsigned short port,
                                               std::string& error) {
    return listen(tree, port, Limits{}, error);
}

std::unique_ptr<HttpServer> HttpServer::listen(WebTree tree, unsigned short port, Limits limits,
                                               std::string& error) {
    try {
        // Making the event loop and the listener needs file descriptors; a process that has
        // none left gets the error text, for the player's message box, not an abort.
        auto server = std::make_unique<BeastServer>(tree, limits);
        if (!server->open(port, error)) return nullptr;
        return server;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace kelvo
