#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "host_functions.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

const char* kOrigin = "http://127.0.0.1:40123";
const char* kPage = "http://127.0.0.1:40123/";

// A window whose work queue only runs when the test says so, recording what happens in order.
class FakeWindow {
  public:
    std::deque<std::function<void()>> queue;
    std::vector<std::string> events;

    HostFunctions::Window window() {
        return {
            [this](std::function<void()> t) { queue.push_back(std::move(t)); },
            [this](const std::string& s) { events.push_back("eval " + s); },
            [this] { events.push_back("fullscreen"); },
            [this] { events.push_back("quit"); },
        };
    }
    void runQueue() {
        while (!queue.empty()) {
            auto t = std::move(queue.front());
            queue.pop_front();
            t();
        }
    }
};

class HostFunctionsTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kelvo-hostfn-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
    FakeWindow fake_;
};

std::string settle(int id, bool ok, const std::string& json) {
    return "eval window.__kelvoHost&&window.__kelvoHost.settle(" + std::to_string(id) + "," +
           (ok ? "true," : "false,") + json + ");";
}

TEST_F(HostFunctionsTest, SaveWritesAtOnceButAnswersOnlyFromTheQueue) {
    HostFunctions fns(SaveFile(dir_ / "save.json"), kOrigin, fake_.window());
    fns.onMessage(kPage, R"({"id":1,"name":"goSave","args":["{\"coins\":5}"]})");
    EXPECT_EQ(slurp(dir_ / "save.json"), "{\"coins\":5}");
    EXPECT_TRUE(fake_.events.empty()) << "the promise must not settle inside the call";
    fake_.runQueue();
    EXPECT_EQ(fake_.events, std::vector<std::string>{settle(1, true, "null")});
}

TEST_F(HostFunctionsTest, LoadAnswersTheFileOrTheEmptyText) {
    HostFunctions fns(SaveFile(dir_ / "save.json"), kOrigin, fake_.window());
    fns.onMessage(kPage, R"({"id":1,"name":"goLoad","args":[]})");
    std::ofstream(dir_ / "save.json") << R"({"sfx":false})";
    fns.onMessage(kPage, R"({"id":2,"name":"goLoad","args":[]})");
    fake_.runQueue();
    EXPECT_EQ(fake_.events, (std::vector<std::string>{settle(1, true, "\"\""),
                                                      settle(2, true, R"("{\"sfx\":false}")")}));
}

TEST_F(HostFunctionsTest, AFailedSaveRejectsWithTheErrorText) {
    HostFunctions fns(SaveFile(dir_ / "missing" / "save.json"), kOrigin, fake_.window());
    testing::internal::CaptureStderr();
    fns.onMessage(kPage, R"({"id":3,"name":"goSave","args":["x"]})");
    const std::string log = testing::internal::GetCapturedStderr();
    fake_.runQueue();
    ASSERT_EQ(fake_.events.size(), 1u);
    EXPECT_EQ(fake_.events[0].rfind(settle(3, false, "\"cannot open ").substr(0, 60), 0), 0u)
        << fake_.events[0];
    // Nobody is left in the dark: the log says so, with the reason the page got.
    const std::string lead = "kelvo-dashmere: the save could not be written: ";
    ASSERT_EQ(log.rfind(lead, 0), 0u) << log;
    const std::string reason = log.substr(lead.size(), log.find('\n') - lead.size());
    EXPECT_FALSE(reason.empty());
    // The page gets it as a script string, escaped (Windows paths hold backslashes).
    const std::string quoted = nlohmann::json(reason).dump();
    EXPECT_NE(fake_.events[0].find(quoted.substr(1, quoted.size() - 2)), std::string::npos)
        << fake_.events[0] << "\n" << log;
}

TEST_F(HostFunctionsTest, BadArgumentsRejectWithoutRunningTheFunction) {
    HostFunctions fns(SaveFile(dir_ / "save.json"), kOrigin, fake_.window());
    fns.onMessage(kPage, R"({"id":4,"name":"goSave","args":[12]})");
    fns.onMessage(kPage, R"({"id":5,"name":"goQuit","args":["now"]})");
    EXPECT_FALSE(fs::exists(dir_ / "save.json"));
    fake_.runQueue();
    EXPECT_EQ(fake_.events, (std::vector<std::string>{
                                settle(4, false, "\"goSave: argument 1 must be a string\""),
                                settle(5, false, "\"goQuit: expected 0 arguments, got 1\"")}));
}

TEST_F(HostFunctionsTest, FullscreenAndQuitActFromTheQueueBeforeTheirAnswers) {
    HostFunctions fns(SaveFile(dir_ / "save.json"), kOrigin, fake_.window());
    fns.onMessage(kPage, R"({"id":1,"name":"goFullscreen","args":[]})");
    fns.onMessage(kPage, R"({"id":2,"name":"goFullscreen","args":[]})");
    fns.onMessage(kPage, R"({"id":3,"name":"goQuit","args":[]})");
    EXPECT_TRUE(fake_.events.empty());
    fake_.runQueue();
    EXPECT_EQ(fake_.events,
              (std::vector<std::string>{"fullscreen", settle(1, true, "null"), "fullscreen",
                                        settle(2, true, "null"), "quit", settle(3, true, "null")}));
}

TEST_F(HostFunctionsTest, CallsFromOtherOriginsAreDroppedUnanswered) {
    HostFunctions fns(SaveFile(dir_ / "save.json"), kOrigin, fake_.window());
    for (const char* url :
         {"http://127.0.0.1:401234/", "http://127.0.0.1:4012/", "http://evil.test/",
          "http://127.0.0.1:40123.evil.test/", "https://127.0.0.1:40123/", "", "about:blank",
          "http://localhost:40123/"}) {
        fns.onMessage(url, R"({"id":1,"name":"goSave","args":["stolen"]})");
    }
    fake_.runQueue();
    EXPECT_TRUE(fake_.events.empty());
    EXPECT_FALSE(fs::exists(dir_ / "save.json"));
}

TEST(ForOriginOnly, RunsTheScriptOnlyUnderTheExactOrigin) {
    const std::string wrapped = forOriginOnly("defineFunctions();", "http://127.0.0.1:4321");
    EXPECT_EQ(wrapped,
              "if (window.location.origin === \"http://127.0.0.1:4321\") {\ndefineFunctions();\n}\n");
    // An origin can never break out of its string.
    const std::string odd = forOriginOnly("f();", "http://a\"||1||\"\u2028b");
    EXPECT_EQ(odd.find("\"||1||\""), std::string::npos) << odd;
    EXPECT_NE(odd.find(R"(\"||1||\")"), std::string::npos) << odd;
    EXPECT_NE(odd.find(R"(\u2028)"), std::string::npos) << odd;
}

TEST(IsOwnOrigin, MatchesOnlyTheExactOrigin) {
    EXPECT_TRUE(isOwnOrigin("http://127.0.0.1:40123", kOrigin));
    EXPECT_TRUE(isOwnOrigin("http://127.0.0.1:40123/", kOrigin));
    EXPECT_TRUE(isOwnOrigin("http://127.0.0.1:40123/index.html?x#y", kOrigin));
    EXPECT_TRUE(isOwnOrigin("http://127.0.0.1:40123?x", kOrigin));
    EXPECT_FALSE(isOwnOrigin("http://127.0.0.1:401230/", kOrigin));
    EXPECT_FALSE(isOwnOrigin("http://127.0.0.1:40123@evil.test/", kOrigin));
    EXPECT_FALSE(isOwnOrigin("http://127.0.0.1:40123/", ""));
}

}  // namespace
}  // namespace kelvo
