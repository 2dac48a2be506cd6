#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "http_routes.h"
#include "http_server.h"
#include "unique_fd.h"

namespace kelvo {
namespace {

constexpr unsigned char kIndex[] = "<!doctype html><title>game</title>";
constexpr unsigned char kCss[] = "body{margin:0}";
constexpr unsigned char kJs[] = "export const A = 1;\n";
constexpr unsigned char kFont[] = {'w', 'O', 'F', '2', 0, 1, 0, 0, 0xff, 0x80};
constexpr unsigned char kLevel[] = "<p>levels</p>";
constexpr unsigned char kWorker[] = "self.addEventListener('fetch', () => {});\n";

template <size_t N>
std::span<const unsigned char> text(const unsigned char (&s)[N]) {
    return {s, N - 1};  // without the terminating zero
}

const WebFile kFiles[] = {
    {"/fonts/lilita.woff2", {kFont, sizeof kFont}},
    {"/index.html", text(kIndex)},
    {"/js/ui.js", text(kJs)},
    {"/levels/index.html", text(kLevel)},
    {"/style.css", text(kCss)},
    {"/sw.js", text(kWorker)},
};

// Uses up every file descriptor the process may open (the limit lowered to a little above what is
// open now), as a player's system under pressure would; gives them all back when it goes.
class FdsExhausted {
  public:
    FdsExhausted() {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        rlimit low = old_;
        low.rlim_cur = static_cast<rlim_t>(highestOpenFd() + 16);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::dup(0)) >= 0;) held_.push_back(fd);
    }
    ~FdsExhausted() {
        for (int fd : held_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &old_);
    }
    // Gives back one descriptor, for exactly one more to be opened.
    void releaseOne() {
        ::close(held_.back());
        held_.pop_back();
    }
    FdsExhausted(const FdsExhausted&) = delete;
    FdsExhausted& operator=(const FdsExhausted&) = delete;

  private:
    static int highestOpenFd() {
        int highest = 2;
        for (int fd = 0; fd < 4096; ++fd)
            if (::fcntl(fd, F_GETFD) >= 0) highest = fd;
        return highest;
    }
    rlimit old_{};
    std::vector<int> held_;
};

// CPU time the whole process has used so far.
std::chrono::microseconds processCpu() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return std::chrono::seconds(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           std::chrono::microseconds(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

struct Reply {
    int status = 0;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
    bool closed = false;  // the server hung up after this answer
};

class HttpServerTest : public testing::Test {
  protected:
    // What the server is bounded by; a test shortens the idle time before SetUp runs.
    HttpServer::Limits limits_;

    void SetUp() override {
        std::string error;
        server_ = HttpServer::listen(WebTree(kFiles), 0, limits_, error);
        ASSERT_TRUE(server_) << error;
        server_->start();
        host_ = "127.0.0.1:" + std::to_string(server_->port());
    }
    void TearDown() override {
        if (server_) server_->stop();
    }

    UniqueFd connectToServer() {
        UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(server_->port());
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval tv{5, 0};
        ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        EXPECT_EQ(::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        return fd;
    }

    // Sends raw bytes and reads one answer (headers and a Content-Length body).
    static Reply exchange(int fd, const std::string& raw) {
        EXPECT_EQ(::send(fd, raw.data(), raw.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(raw.size()));
        return readReply(fd, raw.rfind("HEAD ", 0) == 0);
    }

    static Reply readReply(int fd, bool head) {
        std::string data;
        char buf[4096];
        Reply r;
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return r;
            data.append(buf, static_cast<size_t>(n));
        }
        r.status = std::stoi(data.substr(9, 3));
        size_t pos = data.find("\r\n") + 2;
        while (pos < headerEnd) {
            size_t eol = data.find("\r\n", pos);
            auto line = data.substr(pos, eol - pos);
            auto colon = line.find(':');
            std::string name = line.substr(0, colon);
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            r.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
            pos = eol + 2;
        }
        size_t length = head || !r.headers.count("content-length")
                            ? 0
                            : std::stoul(r.headers["content-length"]);
        r.body = data.substr(headerEnd + 4);
        while (r.body.size() < length) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            r.body.append(buf, static_cast<size_t>(n));
        }
        return r;
    }

    static bool peerClosed(int fd) {
        char c;
        return ::recv(fd, &c, 1, 0) == 0;
    }

    Reply get(const std::string& target, const std::string& method = "GET") {
        auto fd = connectToServer();
        return exchange(fd.get(),
                        method + " " + target + " HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n");
    }

    std::unique_ptr<HttpServer> server_;
    std::string host_;
};

TEST_F(HttpServerTest, ServesFilesByteForByteWithTheirTypes) {
    struct Case {
        const char* path;
        std::span<const unsigned char> bytes;
        const char* type;
    };
    const Case cases[] = {
        {"/", text(kIndex), "text/html; charset=utf-8"},
        {"/style.css", text(kCss), "text/css; charset=utf-8"},
        {"/js/ui.js", text(kJs), "text/javascript; charset=utf-8"},
        {"/fonts/lilita.woff2", {kFont, sizeof kFont}, "font/woff2"},
        {"/levels/", text(kLevel), "text/html; charset=utf-8"},
        {"/js/ui.js?v=2#top", text(kJs), "text/javascript; charset=utf-8"},
        {"/js/%75i.js", text(kJs), "text/javascript; charset=utf-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = get(c.path);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.headers["content-type"], c.type);
        EXPECT_EQ(r.body, std::string(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(r.headers["content-length"], std::to_string(c.bytes.size()));
    }
}

TEST_F(HttpServerTest, RedirectsIndexPagesAndBareFolders) {
    for (auto [path, location] : {std::pair{"/index.html", "./"},
                                  {"/levels/index.html", "./"},
                                  {"/levels", "levels/"},
                                  {"/js", "js/"}}) {
        SCOPED_TRACE(path);
        auto r = get(path);
        EXPECT_EQ(r.status, 301);
        EXPECT_EQ(r.headers["location"], location);
    }
}

TEST_F(HttpServerTest, AnswersNotFoundForAnythingOutsideTheTree) {
    for (const char* path :
         {"/nope.html", "/js/", "/js/ui.js/", "/style.css.map", "/INDEX.HTML", "/../etc/passwd",
          "/js/../index.html", "/%2e%2e/etc/passwd", "/js/%2E%2E/style.css", "/js/..%2fstyle.css",
          "/js/..%5cstyle.css", "/js//ui.js", "/./style.css", "/js/%252e%252e/style.css",
          // The offline worker is in the tree but not served: no worker for a port of one start.
          "/sw.js", "/sw%2ejs", "/sw.js?v=2"}) {
        SCOPED_TRACE(path);
        auto r = get(path);
        EXPECT_EQ(r.status, 404);
        EXPECT_EQ(r.body.find("export"), std::string::npos);
        EXPECT_EQ(r.body.find("addEventListener"), std::string::npos);
    }
}

TEST_F(HttpServerTest, RefusesBrokenTargets) {
    for (const char* path : {"/js/%zzui.js", "/js/ui.js%", "/a%00b", "*", "http://127.0.0.1/"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(get(path).status, 400);
    }
}

TEST_F(HttpServerTest, OnlyGetAndHead) {
    auto head = get("/style.css", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers["content-length"], std::to_string(text(kCss).size()));
    EXPECT_EQ(head.body, "");
    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
        SCOPED_TRACE(method);
        auto r = get("/style.css", method);
        EXPECT_EQ(r.status, 405);
        EXPECT_EQ(r.headers["allow"], "GET, HEAD");
    }
}

TEST_F(HttpServerTest, AnswersOnlyRequestsNamingItsOwnAddress) {
    const std::string port = std::to_string(server_->port());
    for (std::string host : {std::string("localhost:") + port, std::string("evil.test:") + port,
                             std::string("127.0.0.1"), std::string("127.0.0.1:1"),
                             std::string("127.0.0.2:") + port, std::string("[::1]:") + port}) {
        SCOPED_TRACE(host);
        auto fd = connectToServer();
        auto r = exchange(fd.get(), "GET / HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
        EXPECT_EQ(r.status, 403);
        EXPECT_EQ(r.body.find("doctype"), std::string::npos);
    }
    auto fd = connectToServer();
    EXPECT_EQ(exchange(fd.get(), "GET / HTTP/1.1\r\n\r\n").status, 403) << "no Host header";
    auto fd2 = connectToServer();
    EXPECT_EQ(
        exchange(fd2.get(), "GET / HTTP/1.1\r\nHost: " + host_ + "\r\nHost: evil.test\r\n\r\n")
            .status,
        403)
        << "two Host headers";
}

TEST_F(HttpServerTest, KeepsTheConnectionForMoreRequests) {
    auto fd = connectToServer();
    const std::string req = "GET /style.css HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n";
    for (int i = 0; i < 3; ++i) {
        auto r = exchange(fd.get(), req);
        ASSERT_EQ(r.status, 200) << "request " << i;
        EXPECT_EQ(r.body, "body{margin:0}");
    }
}

// The start of a TLS handshake, as a browser sends it to an https:// address.
constexpr char kTlsHello[] = "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n";

TEST_F(HttpServerTest, MalformedRequestsGetABadRequestAndTheServerGoesOn) {
    for (std::string raw :
         {std::string("HELLO\r\n\r\n"), std::string("GET / HTTP/9.9\r\n\r\n"),
          std::string("GET / HTTP/1.1\r\nHost ") + host_ + "\r\n\r\n",
          "GET / HTTP/1.1\r\nHost: " + host_ + "\r\nX: " + std::string(70000, 'a') + "\r\n\r\n",
          std::string(kTlsHello, sizeof kTlsHello - 1)}) {
        SCOPED_TRACE(raw.substr(0, 20));
        auto fd = connectToServer();
        auto r = exchange(fd.get(), raw);
        EXPECT_EQ(r.status, 400);
        EXPECT_TRUE(peerClosed(fd.get()));
    }
    // A client that connects and hangs up at once, or sends half a request and leaves.
    { auto fd = connectToServer(); }
    {
        auto fd = connectToServer();
        ::send(fd.get(), "GET / HT", 8, MSG_NOSIGNAL);
    }
    EXPECT_EQ(get("/").status, 200);
}

TEST_F(HttpServerTest, OutOfFileDescriptorsItWaitsInsteadOfSpinningAndThenServesOn) {
    UniqueFd client;
    std::chrono::microseconds used{};
    {
        FdsExhausted exhausted;
        exhausted.releaseOne();
        // The connection completes in the kernel, but the server has no descriptor to take it.
        client = connectToServer();
        ASSERT_TRUE(client);
        const auto before = processCpu();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        used = processCpu() - before;
    }
    // Retrying the failed accept at once would burn a whole core for as long as it lasts.
    EXPECT_LT(used, std::chrono::milliseconds(150))
        << "the server thread used " << used.count() << " us of CPU in 600 ms";
    // Once descriptors are free again the waiting connection is served.
    auto r = exchange(client.get(), "GET /style.css HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "body{margin:0}");
}

// Waits until `pred` holds, up to `limit`.
template <class Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST_F(HttpServerTest, EveryAnswerCarriesTheContentSecurityPolicy) {
    const std::string policy(kContentSecurityPolicy);
    for (const char* path : {"/", "/style.css", "/js/ui.js", "/fonts/lilita.woff2", "/index.html",
                             "/nope", "/%zz"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(get(path).headers["content-security-policy"], policy);
    }
    auto fd = connectToServer();
    EXPECT_EQ(exchange(fd.get(), "HELLO\r\n\r\n").headers["content-security-policy"], policy);
    // Only the game's own origin, for everything the page loads or runs.
    for (const char* directive :
         {"default-src 'none'", "script-src 'self'", "style-src 'self'", "font-src 'self'",
          "connect-src 'self'", "worker-src 'self'", "manifest-src 'self'"})
        EXPECT_NE(policy.find(directive), std::string::npos) << directive;
    EXPECT_EQ(policy.find("unsafe"), std::string::npos);
    EXPECT_EQ(policy.find('*'), std::string::npos);
}

TEST_F(HttpServerTest, APolicySetLaterGoesWithEveryAnswerFromThen) {
    const std::string policy = std::string(kContentSecurityPolicy) + "; report-to x";
    server_->setPolicy(policy);
    EXPECT_EQ(get("/index.html").headers["content-security-policy"], policy);
    EXPECT_EQ(get("/nope").headers["content-security-policy"], policy);
    auto fd = connectToServer();
    EXPECT_EQ(exchange(fd.get(), "HELLO\r\n\r\n").headers["content-security-policy"], policy);
}

// Many idle connections, as any program of the machine can open to the game's port, with the
// process's descriptors limited the usual way: the page's own request must still be answered.
// Client and server ends share the one process here, so the limit leaves room for every
// client end, the server's cap and a little more, but not for a server end per client.
TEST_F(HttpServerTest, IdleConnectionsBeyondTheCapNeitherStarveThePageNorHoldDescriptors) {
    constexpr int kIdle = 400;
    const auto cap = HttpServer::Limits{}.maxConnections;
    ASSERT_LT(cap, 128u) << "the page needs a handful; the cap stays well below 1024";
    rlimit old{};
    ::getrlimit(RLIMIT_NOFILE, &old);
    int highest = 2;
    for (int fd = 0; fd < 4096; ++fd)
        if (::fcntl(fd, F_GETFD) >= 0) highest = fd;
    rlimit low = old;
    low.rlim_cur = static_cast<rlim_t>(highest + kIdle + static_cast<int>(cap) + 24);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);

    std::vector<UniqueFd> idle;
    for (int i = 0; i < kIdle; ++i) idle.push_back(connectToServer());
    // Let the server take in what it will.
    EXPECT_TRUE(eventually([&] {
        return server_->openConnections() == cap;
    })) << server_->openConnections() << " open";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(server_->openConnections(), cap);

    auto r = get("/style.css");
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "body{margin:0}");
    EXPECT_LE(server_->openConnections(), cap);
    // The first idle ones made room: the server hung up on them.
    EXPECT_TRUE(peerClosed(idle.front().get()));
}

TEST_F(HttpServerTest, AtTheCapTheLongestWaitingConnectionMakesRoomNotABusyOne) {
    server_->stop();
    limits_.maxConnections = 3;
    SetUp();
    auto oldest = connectToServer();
    ASSERT_TRUE(eventually([&] { return server_->openConnections() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto keptAlive = connectToServer();
    auto third = connectToServer();
    ASSERT_TRUE(eventually([&] { return server_->openConnections() == 3; }));
    // The one that asked something recently is younger in waiting than the silent third.
    const std::string req = "GET /style.css HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n";
    ASSERT_EQ(exchange(keptAlive.get(), req).status, 200);

    auto fourth = connectToServer();
    EXPECT_EQ(exchange(fourth.get(), req).status, 200);
    EXPECT_TRUE(peerClosed(oldest.get())) << "the longest waiting one is closed";
    EXPECT_EQ(exchange(keptAlive.get(), req).status, 200) << "a recently used one stays";
    EXPECT_EQ(server_->openConnections(), 3u);
}

TEST_F(HttpServerTest, ConnectionsThatStaySilentAreClosedAfterTheIdleTime) {
    server_->stop();
    limits_.idleTimeout = std::chrono::milliseconds(300);
    SetUp();
    const std::string req = "GET /style.css HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n";
    auto silent = connectToServer();      // never sends a byte
    auto kept = connectToServer();        // one request, then silence
    auto dribbling = connectToServer();   // half a request, a byte now and then
    auto busy = connectToServer();        // a request every 100 ms
    ASSERT_EQ(exchange(kept.get(), req).status, 200);
    ::send(dribbling.get(), "GET /", 5, MSG_NOSIGNAL);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(exchange(busy.get(), req).status, 200) << "request " << i;
        ::send(dribbling.get(), "s", 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // 800 ms on: the silent ones are gone, the busy one is still served.
    for (auto* fd : {&silent, &kept, &dribbling}) EXPECT_TRUE(peerClosed(fd->get()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(exchange(busy.get(), req).status, 200);
    EXPECT_TRUE(eventually([&] { return server_->openConnections() == 1; }));
}

TEST(HttpServer, ReportsAListenerThatCannotBeOpened) {
    std::string error;
    auto first = HttpServer::listen(WebTree(kFiles), 0, error);
    ASSERT_TRUE(first);
    auto second = HttpServer::listen(WebTree(kFiles), first->port(), error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
}

TEST(HttpServer, ReportsRunningOutOfFileDescriptorsAsAListenerThatCannotBeOpened) {
    std::string error;
    std::unique_ptr<HttpServer> server;
    {
        FdsExhausted exhausted;
        // Not an exception that ends the program: the player gets told why the game cannot start.
        EXPECT_NO_THROW(server = HttpServer::listen(WebTree(kFiles), 0, error));
    }
    EXPECT_FALSE(server);
    EXPECT_NE(error.find("Too many open files"), std::string::npos) << error;
}

TEST(HttpRoutes, ContentTypesByExtension) {
    EXPECT_EQ(contentTypeFor("/a/b.html"), "text/html; charset=utf-8");
    EXPECT_EQ(contentTypeFor("/x.css"), "text/css; charset=utf-8");
    EXPECT_EQ(contentTypeFor("/x.js"), "text/javascript; charset=utf-8");
    EXPECT_EQ(contentTypeFor("/x.woff2"), "font/woff2");
    EXPECT_EQ(contentTypeFor("/manifest.webmanifest"), "application/manifest+json");
    EXPECT_EQ(contentTypeFor("/icons/icon-192.png"), "image/png");
    EXPECT_EQ(contentTypeFor("/x.woff2.bak"), "application/octet-stream");
    EXPECT_EQ(contentTypeFor("/js.d/readme"), "application/octet-stream");
}

}  // namespace
}  // namespace kelvo
