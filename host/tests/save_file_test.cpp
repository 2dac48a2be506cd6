#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "save_file.h"
#include "test_files.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using testing_files::withoutBlockingOn;

class SaveFileTest : public testing_files::FileTest {
  protected:
    // A save file whose reports the test can read.
    SaveFile saveAt(const fs::path& p) {
        // The callback keeps a pointer to the fixture, so the SaveFile must not outlive the test.
        return SaveFile(p, [this](const std::string& line) { reports_.push_back(line); });
    }
    // Everything reported so far, one line each.
    std::string said() const {
        std::string all;
        for (const auto& line : reports_) all += line + "\n";
        return all;
    }
    // Shared by the save files a test makes through saveAt; a test that counts reports per case
    // has to clear it first.
    std::vector<std::string> reports_;
};

// This is complete JSON, so it serves both as new text and as a good old record that is replaced
// without a copy.
const std::string kRecord =
    R"({"coins":0,"diff":1,"car":0,"owned":[true,false,false,false],"sfx":false,"music":true})";

TEST_F(SaveFileTest, WritesTheTextExactlyAndReadsItBack) {
    auto save = saveAt(dir_ / "save.json");
    EXPECT_EQ(save.write(kRecord), std::nullopt);
    const std::string text = "{\"name\":\"Zo\xc3\xab \xe2\x80\xa8\"}";  // UTF-8 kept as bytes
    EXPECT_EQ(save.write(text), std::nullopt);
    EXPECT_EQ(slurp(dir_ / "save.json"), text);
    EXPECT_EQ(save.read(), text);
    EXPECT_EQ(names(), std::vector<std::string>{"save.json"});
    EXPECT_EQ(reports_, std::vector<std::string>{});
}

// A record the next start could not read would lose the player's progress then: it is refused
// now, with the reason, and the file on disk stays as it was (a good record, or one that cannot
// be used and is still to be kept aside).
TEST_F(SaveFileTest, ARecordThatCouldNotBeReadBackIsRefusedAndTheFileKept) {
    std::string wide = "{";  // 2.16 MB of UTF-8, though only 720,000 characters of UTF-16
    for (int k = 0; k < 12; ++k) {
        wide += (k ? ",\"k" : "\"k") + std::to_string(k) + "\":\"";
        for (int i = 0; i < 60000; ++i) wide += "\xe6\xbc\xa2";  // U+6F22
        wide += "\"";
    }
    wide += "}";
    // {"pad":"xx...x"}, one byte over the reading cap.
    std::string justOver = "{\"pad\":\"" + std::string(SaveFile::kMaxBytes - 9, 'x') + "\"}";
    const std::string cases[] = {
        wide,
        justOver,
        R"({"word":"\ud800"})",      // half of a surrogate pair: no character at all
        R"({"word":"\udc00x"})",
        R"({"coins":12,"owned":[tr)",  // cut short
        "",
    };
    for (const std::string& before : {kRecord, std::string("{\"coins\": 99999, oops}")}) {
        for (const auto& text : cases) {
            SCOPED_TRACE(text.substr(0, 40) + " over " + before);
            put(dir_ / "save.json", before);
            auto save = saveAt(dir_ / "save.json");
            const auto error = save.write(text);
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->rfind("not saved: the record is ", 0), 0u) << *error;
            EXPECT_EQ(slurp(dir_ / "save.json"), before);
            EXPECT_EQ(names(), std::vector<std::string>{"save.json"});
        }
    }
    // The largest record that loads back is taken.
    ASSERT_EQ(justOver.size(), SaveFile::kMaxBytes + 1);
    justOver.erase(justOver.size() - 3, 1);
    auto save = saveAt(dir_ / "save.json");
    EXPECT_EQ(save.write(justOver), std::nullopt);
    EXPECT_EQ(save.read(), justOver);
}

TEST_F(SaveFileTest, ReadsRecordsUpToOneMebibyte) {
    // The loop adds two bytes at a time and stops 10 or 9 bytes under the limit; the closing "1]"
    // leaves the text 8 or 7 under it. It also supplies the number missing after the last comma,
    // so the record is valid JSON.
    std::string big = "[";
    while (big.size() < SaveFile::kMaxBytes - 10) big += "1,";
    big += "1]";
    put(dir_ / "save.json", big);
    EXPECT_EQ(saveAt(dir_ / "save.json").read(), big);
}

TEST_F(SaveFileTest, LoadingGivesTheEmptyTextWhenThereIsNothingToUse) {
    put(dir_ / "empty.json", "");
    EXPECT_EQ(saveAt(dir_ / "missing.json").read(), "");
    EXPECT_EQ(saveAt(dir_ / "empty.json").read(), "");
    EXPECT_EQ(saveAt(dir_ / "gone" / "save.json").read(), "");
    EXPECT_EQ(reports_, std::vector<std::string>{}) << "nothing there is nothing to report";
}

// What a player or a stray program may leave at the save path. None of it can be used; each is
// kept aside at the first save, and none may hang the window or be read whole.
struct Unusable {
    const char* what;
    // Gets the full save path and may put helper files in the same folder, as the link case does.
    std::function<void(const fs::path&)> plant;
    // Text that must appear in the report made by the read.
    const char* reason;
};

// The link case has to stay last: its folder is the one still on disk after the loop, and the
// final checks look for its elsewhere.json and its moved link.
const Unusable kUnusable[] = {
    {"a record cut off by hand editing",
     [](const fs::path& p) { std::ofstream(p) << R"({"coins":12,"diff":)"; },
     "not valid JSON"},
    {"a huge file",
     [](const fs::path& p) {
         // The brackets bring the file to two bytes over the limit. Its content is valid JSON, so
         // the size alone is the reason to refuse it.
         std::ofstream(p) << "[" << std::string(SaveFile::kMaxBytes, ' ') << "]";
     },
     "larger than 1 MiB"},
    {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "not a regular file"},
    {"a folder", [](const fs::path& p) { fs::create_directories(p / "keep"); },
     "not a regular file"},
    {"a link to a record",
     [](const fs::path& p) {
         // The target is a good record, so the read refuses it only because of the link.
         std::ofstream(p.parent_path() / "elsewhere.json") << "{}";
         fs::create_symlink(p.parent_path() / "elsewhere.json", p);
     },
     "not a regular file"},
};

TEST_F(SaveFileTest, AnUnusableFileGivesTheEmptyTextAndIsKeptAsideOnceAtTheFirstSave) {
    for (const auto& u : kUnusable) {
        SCOPED_TRACE(u.what);
        // A new folder for each case frees the .bad name, which the checks below expect to be the
        // one chosen.
        const auto folder = dir_ / "case";
        fs::remove_all(folder);
        fs::create_directory(folder);
        const auto path = folder / "save.json";
        u.plant(path);
        reports_.clear();
        auto save = saveAt(path);

        EXPECT_EQ(withoutBlockingOn(path, [&] { return save.read(); }), "");
        EXPECT_EQ(reports_.size(), 1u) << said();
        EXPECT_NE(said().find(u.reason), std::string::npos) << said();

        EXPECT_EQ(withoutBlockingOn(path, [&] { return save.write(kRecord); }), std::nullopt);
        EXPECT_EQ(slurp(path), kRecord);
        // The kept entry may be a FIFO or a link, so its name is looked up without following it.
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "save.json.bad")));
        // The read made the first report; the write adds just one, which says where the file went,
        // and does not repeat the reason as a third.
        EXPECT_EQ(reports_.size(), 2u) << said();
        EXPECT_NE(said().find("as " + (folder / "save.json.bad").string()), std::string::npos)
            << said();
        // Later saves replace the record as usual; the copy is made only once.
        EXPECT_EQ(save.write("{}"), std::nullopt);
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "save.json.bad-2")));
        EXPECT_EQ(reports_.size(), 2u) << said();
    }
    // What the kept copies hold is what the player left.
    EXPECT_EQ(slurp(dir_ / "case" / "elsewhere.json"), "{}");
    EXPECT_TRUE(fs::is_symlink(dir_ / "case" / "save.json.bad"));
}

// Another local user (or a careless script) may plant the temporary name the save once used.
TEST_F(SaveFileTest, APlantedTemporaryNameNeitherHangsTheSaveNorWritesElsewhere) {
    const auto outside = dir_ / "outside.txt";
    put(outside, "not the game's");
    put(dir_ / "save.json", kRecord);
    const auto tmp = dir_ / "save.json.tmp";
    const std::pair<const char*, std::function<void()>> plants[] = {
        {"a link to another file", [&] { fs::create_symlink(outside, tmp); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(tmp.c_str(), 0600), 0); }},
    };
    for (const auto& [what, plant] : plants) {
        SCOPED_TRACE(what);
        // Removes the link of the pass before, not the file it points to. On the first pass there
        // is nothing to remove, which is no error.
        fs::remove(tmp);
        plant();
        auto save = saveAt(dir_ / "save.json");
        // The text differs for each plant, so the record written in the first pass cannot satisfy
        // the check of the second.
        const std::string text = std::string("{\"after\":\"") + what + "\"}";
        EXPECT_EQ(withoutBlockingOn(tmp, [&] { return save.write(text); }), std::nullopt);
        EXPECT_EQ(slurp(outside), "not the game's");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "save.json")));
        EXPECT_EQ(slurp(dir_ / "save.json"), text);
    }
}

TEST_F(SaveFileTest, AHandEditedRecordIsKeptByteForByte) {
    const std::string edited = "{\"coins\": 99999, oops}";
    put(dir_ / "save.json", edited);
    put(dir_ / "save.json.bad", "an older copy");
    auto save = saveAt(dir_ / "save.json");
    // There was no read before this write, so the write has to examine the old file itself. With
    // .bad taken, the copy goes to .bad-2 and the older copy stays as it was.
    EXPECT_EQ(save.write(kRecord), std::nullopt);
    EXPECT_EQ(slurp(dir_ / "save.json.bad"), "an older copy");
    EXPECT_EQ(slurp(dir_ / "save.json.bad-2"), edited);
}

TEST_F(SaveFileTest, AGoodRecordOrAnEmptyFileIsSimplyReplaced) {
    for (const std::string& before : {kRecord, std::string()}) {
        put(dir_ / "save.json", before);
        auto save = saveAt(dir_ / "save.json");
        EXPECT_EQ(save.write("{\"n\":1}"), std::nullopt);
        EXPECT_EQ(names(), std::vector<std::string>{"save.json"});
    }
    EXPECT_EQ(reports_, std::vector<std::string>{});
}

TEST_F(SaveFileTest, WhenTheUnusableFileCannotBeKeptTheSaveFailsAndReplacesNothing) {
    const std::string edited = "{\"coins\": 99999, oops}";
    put(dir_ / "save.json", edited);
    // The first name has no number and the others count from 2, so the loop takes .bad and .bad-2
    // to .bad-1000.
    for (int n = 1; n <= 1000; ++n)  // every name for the copy is taken
        fs::create_directory(dir_ / (n == 1 ? "save.json.bad" : "save.json.bad-" + std::to_string(n)));
    auto save = saveAt(dir_ / "save.json");
    auto error = save.write(kRecord);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("cannot keep"), std::string::npos) << *error;
    EXPECT_EQ(slurp(dir_ / "save.json"), edited);
    // Once there is room, the next save keeps it and goes through.
    fs::remove(dir_ / "save.json.bad-7");
    // Number 7 is the only free name now, so the search has to pass the taken ones before it. The
    // same SaveFile is used again: a failed attempt must not make it skip the copy.
    EXPECT_EQ(save.write(kRecord), std::nullopt);
    EXPECT_EQ(slurp(dir_ / "save.json.bad-7"), edited);
    EXPECT_EQ(slurp(dir_ / "save.json"), kRecord);
}

TEST_F(SaveFileTest, LeftoversOfCrashedSavesAreRemovedAndNothingElse) {
    put(dir_ / "outside", "outside");
    for (const char* name : {"save.json", "save.json.bad", "other.tmp-1", "save.jsonx"})
        put(dir_ / name, name);
    // These names start with save.json.tmp and are to go, with or without a suffix. The four above
    // differ from that pattern in one part each and must stay.
    for (const char* name : {"save.json.tmp", "save.json.tmp-41-0000abcd", "save.json.tmp-42-1"})
        put(dir_ / name, "{\"cut");
    // Removing this entry must delete the link and leave its target.
    fs::create_symlink(dir_ / "outside", dir_ / "save.json.tmp-link");
    saveAt(dir_ / "save.json").removeLeftovers();
    EXPECT_EQ(names(), (std::vector<std::string>{"other.tmp-1", "outside", "save.json",
                                                 "save.json.bad", "save.jsonx"}));
    EXPECT_EQ(slurp(dir_ / "outside"), "outside");
}

TEST_F(SaveFileTest, SavingIntoAMissingFolderFails) {
    auto save = saveAt(dir_ / "gone" / "save.json");
    EXPECT_TRUE(save.write(kRecord).has_value());
    // The write does not create the parent folder; it has to exist beforehand.
    EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

// Two writers at once (two copies of the game, before the lock kept them apart) must still
// leave one whole record at every moment, never a mix of both.
TEST_F(SaveFileTest, TwoWritersAtOnceNeverLeaveAMixedRecord) {
    const auto path = dir_ / "save.json";
    // The two records differ in both letter and length, so a cut-off text or a short record over
    // the tail of a long one equals neither.
    const std::string a = "{\"who\":\"a\",\"pad\":\"" + std::string(300000, 'a') + "\"}";
    const std::string b = "{\"who\":\"b\",\"pad\":\"" + std::string(200000, 'b') + "\"}";
    put(path, a);
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    // Each thread builds its own SaveFile, so the two share the path but not the object, as two
    // processes would.
    auto writer = [&](const std::string& text) {
        auto save = saveAt(path);
        for (int i = 0; i < 60; ++i)
            if (save.write(text)) ++failures;
    };
    std::thread ta(writer, a), tb(writer, b);
    int reads = 0, torn = 0;
    std::thread reader([&] {
        while (!done) {
            const auto t = slurp(path);
            ++reads;
            // A whole record of either writer is fine; an empty or partial text counts as torn.
            // Counting, instead of failing at once, lets the final message set the number against
            // the reads made.
            if (t != a && t != b) ++torn;
        }
    });
    ta.join();
    tb.join();
    // Set only after both writers have ended, so the reader runs until the last save. The counters
    // are plain ints and are read after the reader is joined.
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    const auto last = slurp(path);
    EXPECT_TRUE(last == a || last == b);
    // After 120 saves no temporary file of either writer may remain.
    EXPECT_EQ(names(), std::vector<std::string>{"save.json"});
}

}  // namespace
}  // namespace kelvo
