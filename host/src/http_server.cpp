// The only translation unit that includes Beast: it takes long to compile.
#include "http_server.h"

// Boost 1.74 uses std::exchange without including <utility> itself.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "http_routes.h"

namespace kelvo {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::string_view view(beast::string_view v) {
    return {v.data(), v.size()};
}

// One keep-alive connection: read a request, answer it, repeat until the client closes or
// sends something that is not HTTP.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, WebTree tree, std::string ownHost)
        : stream_(std::move(socket)), tree_(tree), ownHost_(std::move(ownHost)) {}

    void run() { read(); }

  private:
    void read() {
        parser_.emplace();
        parser_->header_limit(16 * 1024);
        parser_->body_limit(64 * 1024);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream || ec == asio::error::eof ||
            ec == asio::error::connection_reset || ec == asio::error::operation_aborted) {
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
        const bool head = req.method() == http::verb::head;
        const bool keepAlive = req.keep_alive() && a.status < 400;

        auto res = std::make_shared<http::response<http::buffer_body>>();
        res->version(req.version());
        res->result(a.status);
        res->set(http::field::server, "KelvoDashmere");
        res->set(http::field::content_type, a.contentType);
        res->set(http::field::cache_control, "no-store");
        res->set("X-Content-Type-Options", "nosniff");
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
        body_.assign(text, n);
        res->content_length(n);
        res->body().data = body_.data();
        res->body().size = n;
        res->body().more = false;
        res->keep_alive(keepAlive);
        write(std::move(res), false, keepAlive);
    }

    void close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.socket().close(ec);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    std::string body_;
    WebTree tree_;
    std::string ownHost_;
};

class BeastServer final : public HttpServer {
  public:
    BeastServer(WebTree tree) : tree_(tree), acceptor_(ioc_) {}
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
                    std::fprintf(stderr, "kelvo-dashmere: http: %s\n", e.what());
                }
            }
        });
    }

    void stop() override {
        ioc_.stop();
        if (thread_.joinable()) thread_.join();
    }

    unsigned short port() const override { return port_; }

  private:
    void accept() {
        acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (!ec) std::make_shared<Session>(std::move(socket), tree_, ownHost_)->run();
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

    static bool outOfResources(const beast::error_code& ec) {
        return ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
               ec == asio::error::no_memory ||
               ec == beast::error_code(ENFILE, boost::system::system_category());
    }

    WebTree tree_;
    asio::io_context ioc_{1};
    tcp::acceptor acceptor_;
    asio::steady_timer retry_{ioc_};
    std::thread thread_;
    unsigned short port_ = 0;
    std::string ownHost_;
};

}  // namespace

std::unique_ptr<HttpServer> HttpServer::listen(WebTree tree, unsigned short port,
                                               std::string& error) {
    try {
        // Making the event loop and the listener needs file descriptors; a process that has
        // none left gets the error text, for the player's message box, not an abort.
        auto server = std::make_unique<BeastServer>(tree);
        if (!server->open(port, error)) return nullptr;
        return server;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace kelvo
