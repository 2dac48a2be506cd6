// The host's log file: early lines kept for the file, the size cap with one previous file, and
// a folder that cannot hold the file. Runs on both systems.
#include "host_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder under the system's temporary one, made in SetUp and removed with
// its contents in TearDown, so that a test can count files without seeing another's.
class HostLogTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The test name keeps the tests apart; the clock count keeps a later run out of a folder
        // that an earlier one left behind.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dir_ = fs::temp_directory_path() /
               ("kelvo-log-" + std::string(info->name()) + "-" + std::to_string(stamp));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code remove_all does not throw on a file it cannot delete, so a failed
        // clean-up does not fail the test.
        fs::remove_all(dir_, ec);
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as
        // an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The text of each line without its time stamp.
    static std::vector<std::string> lines(const fs::path& p) {
        std::vector<std::string> out;
        std::string text = slurp(p);
        std::size_t start = 0;
        // Only text closed by a line feed counts as a line. After the loop, start is just past the
        // last one, so it equals the size unless an unfinished line is left over.
        for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
            const std::string l = text.substr(start, nl - start);
            const auto space = l.find(' ');
            // Cuts at the first space only: "2020-01-01T00:00:00Z kelvo-dashmere: older run" gives
            // "kelvo-dashmere: older run".
            out.push_back(space == std::string::npos ? l : l.substr(space + 1));
        }
        EXPECT_EQ(start, text.size()) << "every line ends with a line feed";
        return out;
    }
    fs::path dir_;
};

TEST_F(HostLogTest, LinesBeforeTheFileIsAttachedAreWrittenFirstAndLaterOnesAppended) {
    const fs::path file = dir_ / kHostLogName;
    {
        // The unnamed stream closes at the end of this statement, so the old line is on disk
        // before the log attaches.
        std::ofstream(file, std::ios::binary) << "2020-01-01T00:00:00Z kelvo-dashmere: older run\n";
    }
    HostLog log(kHostLogCap, nullptr);
    log.line("before the data folder was known");
    log.attach(file);
    log.line("the save could not be written: disk full");
    log.detach();
    log.line("after detaching");
    EXPECT_EQ(lines(file), (std::vector<std::string>{
                               "kelvo-dashmere: older run",
                               "kelvo-dashmere: before the data folder was known",
                               "kelvo-dashmere: the save could not be written: disk full",
                           }));
    // Each line of this run starts with its UTC time, "YYYY-MM-DDThh:mm:ssZ ".
    const std::string text = slurp(file);
    // Skips the older run's line; 21 characters are the 20 of the stamp and the space after it.
    const std::string stamp = text.substr(text.find('\n') + 1, 21);
    EXPECT_TRUE(stamp[4] == '-' && stamp[10] == 'T' && stamp[13] == ':' && stamp[19] == 'Z' &&
                stamp[20] == ' ')
        << stamp;
}

TEST_F(HostLogTest, AtTheCapTheFileBecomesThePreviousOneAndOnlyOneIsKept) {
    const fs::path file = dir_ / kHostLogName;
    constexpr std::uintmax_t cap = 200;
    HostLog log(cap, nullptr);
    log.attach(file);
    std::vector<std::string> written;
    for (int i = 0; i < 12; ++i) {
        written.push_back("line " + std::to_string(i) + std::string(30, 'x'));
        log.line(written.back());
        // Checked after each line, so the file must exist and be within the cap whenever line()
        // returns.
        EXPECT_LE(fs::file_size(file), cap);
    }
    log.detach();
    EXPECT_EQ(fs::exists(dir_ / "host.log.2"), false);
    auto previous = lines(dir_ / "host.log.1");
    auto current = lines(file);
    ASSERT_FALSE(previous.empty());
    ASSERT_FALSE(current.empty());
    EXPECT_LE(fs::file_size(dir_ / "host.log.1"), cap);
    // The newest lines, in order, across the two files, and nothing lost between them.
    std::vector<std::string> kept = previous;
    kept.insert(kept.end(), current.begin(), current.end());
    std::vector<std::string> expected;
    // With four lines kept, for example, the comparison starts at written[8].
    for (std::size_t i = written.size() - kept.size(); i < written.size(); ++i)
        expected.push_back("kelvo-dashmere: " + written[i]);
    EXPECT_EQ(kept, expected);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 2u);
}

TEST_F(HostLogTest, AFileAlreadyOverTheCapIsSetAsideWhenAttached) {
    const fs::path file = dir_ / kHostLogName;
    const std::string old(300, 'o');
    { std::ofstream(file, std::ios::binary) << old; }
    { std::ofstream(dir_ / "host.log.1", std::ios::binary) << "oldest"; }
    HostLog log(200, nullptr);
    log.attach(file);
    log.line("fresh");
    log.detach();
    // The whole 300 bytes moved here, replacing "oldest".
    EXPECT_EQ(slurp(dir_ / "host.log.1"), old);
    EXPECT_EQ(lines(file), std::vector<std::string>{"kelvo-dashmere: fresh"});
}

TEST_F(HostLogTest, ARunWithNothingToSayLeavesTheFolderAsItWas) {
    HostLog log(kHostLogCap, nullptr);
    log.attach(dir_ / kHostLogName);
    log.detach();
    // Neither attaching alone nor a line after detaching may create the file.
    log.line("after the run");
    EXPECT_FALSE(fs::exists(dir_ / kHostLogName));
}

TEST_F(HostLogTest, AFolderThatCannotHoldTheFileLeavesTheLogGoingOn) {
    HostLog log(kHostLogCap, nullptr);
    log.attach(dir_ / "missing" / kHostLogName);
    log.line("still fine");
    log.detach();
    // The missing parent folder is not created either.
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
}  // namespace kelvo
