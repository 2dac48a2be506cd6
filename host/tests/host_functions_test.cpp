#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "export_file.h"
#include "host_functions.h"
#include "host_log.h"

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
            {},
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
    fns.onMessage(kPage, R"({"id":3,"name":"goSave","args":["{}"]})");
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

TEST_F(HostFunctionsTest, ExportWritesANewFileBesideTheSaveAndAnswersWhere) {
    HostFunctions fns(SaveFile(dir_ / "save.json"), kOrigin, fake_.window());
    std::ofstream(dir_ / "save.json") << R"({"coins":1})";
    const char* call = R"({"id":%d,"name":"goExport","args":["p-2026.json","{\"coins\":%d}"]})";
    char message[200];
    for (int id = 1; id <= 2; ++id) {
        std::snprintf(message, sizeof message, call, id, 10 * id);
        fns.onMessage(kPage, message);
    }
    // Never over an earlier export, nor over the save.
    EXPECT_EQ(slurp(dir_ / "p-2026.json"), R"({"coins":10})");
    EXPECT_EQ(slurp(dir_ / "p-2026-2.json"), R"({"coins":20})");
    EXPECT_EQ(slurp(dir_ / "save.json"), R"({"coins":1})");
    fake_.runQueue();
    EXPECT_EQ(fake_.events,
              (std::vector<std::string>{settle(1, true, nlohmann::json((dir_ / "p-2026.json").string()).dump()),
                                        settle(2, true, nlohmann::json((dir_ / "p-2026-2.json").string()).dump())}));
}

TEST_F(HostFunctionsTest, ExportTakesOnlyAPlainJsonNameAndWritesNothingElse) {
    HostFunctions fns(SaveFile(dir_ / "sub" / "save.json"), kOrigin, fake_.window());
    fs::create_directories(dir_ / "sub");
    // As the page's JSON writes them: a backslash, a NUL and an accented letter escaped.
    const char* names[] = {"../escape.json", "/tmp/abs.json", "sub/inner.json", R"(..\\win.json)",
                           ".hidden.json", "-flag.json", ".json", "notes.txt", "save.json.tmp-1",
                           R"(progress.json\u0000.txt)", R"(caf\u00e9.json)", "a b.json",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.json"};
    testing::internal::CaptureStderr();
    int id = 1;
    for (const char* name : names) {
        const std::string msg = std::string(R"({"id":)") + std::to_string(id++) +
                                R"(,"name":"goExport","args":[")" + name + R"(","{}"]})";
        fns.onMessage(kPage, msg);
    }
    testing::internal::GetCapturedStderr();
    fake_.runQueue();
    ASSERT_EQ(fake_.events.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(fake_.events[i], settle(static_cast<int>(i + 1), false, "\"not a plain .json file name\""));
    }
    // Nothing at all was written, in the folder or around it.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1u) << "only the folder sub/";
}

// On Windows the game has no console: a failure said only on standard error is lost. Both
// failures a player can meet are kept in the log file.
TEST_F(HostFunctionsTest, FailedSavesAndExportsAreKeptInTheLogFile) {
    HostFunctions fns(SaveFile(dir_ / "gone" / "save.json"), kOrigin, fake_.window());
    const auto logFile = dir_ / "host.log";
    hostLog().attach(logFile);
    testing::internal::CaptureStderr();
    fns.onMessage(kPage, R"({"id":1,"name":"goSave","args":["{}"]})");
    fns.onMessage(kPage, R"({"id":2,"name":"goExport","args":["p.json","{}"]})");
    fns.onMessage(kPage, R"({"id":3,"name":"goExport","args":["../p.json","{}"]})");
    testing::internal::GetCapturedStderr();
    hostLog().detach();
    const std::string logged = slurp(logFile);
    EXPECT_NE(logged.find("kelvo-dashmere: the save could not be written: cannot "),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("kelvo-dashmere: the progress file could not be written: cannot "),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("kelvo-dashmere: the progress file could not be written: not a plain "
                          ".json file name\n"),
              std::string::npos)
        << logged;
}

// A picture goes to the Pictures folder the system names, and beside the save when it names
// none; either way the answer is where it went, for the page to tell the player.
TEST_F(HostFunctionsTest, APictureGoesToThePicturesFolderAndTheAnswerSaysWhere) {
    const char* png =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    const auto pictures = dir_ / "home" / "Pics";
    auto window = fake_.window();
    window.picturesFolder = [&] { return std::optional<fs::path>(pictures); };
    HostFunctions fns(SaveFile(dir_ / "data" / "save.json"), kOrigin, window);
    fns.onMessage(kPage, std::string(R"({"id":1,"name":"goSavePicture","args":["kelvo-a.png",")") + png + R"("]})");
    fns.onMessage(kPage, R"({"id":2,"name":"goSavePicture","args":["kelvo-b.png","TWFu"]})");
    fns.onMessage(kPage, R"({"id":3,"name":"goSavePicture","args":["../kelvo-c.png","TWFu"]})");
    ASSERT_TRUE(fs::exists(pictures / "kelvo-a.png"));
    EXPECT_EQ(slurp(pictures / "kelvo-a.png").substr(1, 3), "PNG");
    EXPECT_FALSE(fs::exists(pictures / "kelvo-b.png"));
    EXPECT_FALSE(fs::exists(dir_ / "data"));

    HostFunctions noPictures(SaveFile(dir_ / "save.json"), kOrigin, fake_.window());
    noPictures.onMessage(kPage, std::string(R"({"id":4,"name":"goSavePicture","args":["kelvo-a.png",")") + png + R"("]})");
    EXPECT_TRUE(fs::exists(dir_ / "kelvo-a.png"));
    fake_.runQueue();
    EXPECT_EQ(fake_.events,
              (std::vector<std::string>{settle(1, true, nlohmann::json((pictures / "kelvo-a.png").string()).dump()),
                                        settle(2, false, "\"the picture is not a PNG\""),
                                        settle(3, false, "\"not a plain .png file name\""),
                                        settle(4, true, nlohmann::json((dir_ / "kelvo-a.png").string()).dump())}));
}

TEST(ExportName, PlainNamesOfTheGamesOwnMakingOnly) {
    for (const char* ok : {"kelvo-dashmere-progress-2026-03-01.json", "a.json", "x_1.v2.json"})
        EXPECT_TRUE(isExportName(ok)) << ok;
    for (const char* bad : {"", ".json", "a.JSON", "a.json ", "a/b.json", "a\\b.json", "..json",
                            "-a.json", "a:b.json", "save.json.bak"})
        EXPECT_FALSE(isExportName(bad)) << bad;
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
