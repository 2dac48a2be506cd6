#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "save_file.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

class SaveFileTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kelvo-save-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }

    fs::path dir_;
};

const std::string kRecord =
    R"({"coins":0,"diff":1,"car":0,"owned":[true,false,false,false],"sfx":false,"music":true})";

TEST_F(SaveFileTest, WritesANewFileExactlyAndLeavesNoTemporary) {
    SaveFile save(dir_ / "save.json");
    EXPECT_EQ(save.write(kRecord), std::nullopt);
    EXPECT_EQ(slurp(dir_ / "save.json"), kRecord);
    EXPECT_FALSE(fs::exists(dir_ / "save.json.tmp"));
    EXPECT_EQ(fs::status(dir_ / "save.json").permissions() & fs::perms::owner_all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SaveFileTest, ReplacesALongerRecordWhole) {
    SaveFile save(dir_ / "save.json");
    put(dir_ / "save.json", std::string(5000, 'x'));
    const std::string text = "{\"name\":\"Zo\xc3\xab \xe2\x80\xa8\"}";  // UTF-8 kept as bytes
    EXPECT_EQ(save.write(text), std::nullopt);
    EXPECT_EQ(slurp(dir_ / "save.json"), text);
    EXPECT_EQ(save.read(), text);
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldFileAndNeverRenames) {
    SaveFile save(dir_ / "save.json");
    put(dir_ / "save.json", kRecord);
    // The temporary path leads to a device that is always full: opening works, writing fails.
    fs::create_symlink("/dev/full", dir_ / "save.json.tmp");
    auto error = save.write("{\"coins\":999}");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("cannot write"), std::string::npos) << *error;
    EXPECT_EQ(slurp(dir_ / "save.json"), kRecord);
    // Had the rename run, the link would now be save.json.
    EXPECT_TRUE(fs::is_symlink(dir_ / "save.json.tmp"));
}

TEST_F(SaveFileTest, ATemporaryThatCannotBeOpenedFailsWithItsReason) {
    SaveFile save(dir_ / "save.json");
    put(dir_ / "save.json", kRecord);
    fs::create_directory(dir_ / "save.json.tmp");
    auto error = save.write("{}");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("save.json.tmp"), std::string::npos) << *error;
    EXPECT_EQ(slurp(dir_ / "save.json"), kRecord);
}

TEST_F(SaveFileTest, AFailedRenameFailsTheSaveAndLeavesTheWrittenTemporary) {
    SaveFile save(dir_ / "save.json");
    // A folder with something in it where the save belongs: nothing can be renamed over it.
    fs::create_directories(dir_ / "save.json" / "keep");
    auto error = save.write(kRecord);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->rfind("cannot rename", 0), 0u) << *error;
    EXPECT_TRUE(fs::is_directory(dir_ / "save.json" / "keep"));
    EXPECT_EQ(slurp(dir_ / "save.json.tmp"), kRecord);
}

TEST_F(SaveFileTest, SavingIntoAMissingFolderFails) {
    SaveFile save(dir_ / "gone" / "save.json");
    EXPECT_TRUE(save.write(kRecord).has_value());
    EXPECT_EQ(save.read(), "");
}

TEST_F(SaveFileTest, LoadingGivesTheEmptyTextWhenThereIsNothingToRead) {
    EXPECT_EQ(SaveFile(dir_ / "save.json").read(), "") << "missing file";
    fs::create_directory(dir_ / "folder.json");
    EXPECT_EQ(SaveFile(dir_ / "folder.json").read(), "") << "a folder in its place";
    put(dir_ / "empty.json", "");
    EXPECT_EQ(SaveFile(dir_ / "empty.json").read(), "");
}

TEST_F(SaveFileTest, LoadsLargeRecordsWhole) {
    std::string big;
    for (int i = 0; big.size() < 100000; ++i) big += std::to_string(i) + ",";
    put(dir_ / "save.json", big);
    EXPECT_EQ(SaveFile(dir_ / "save.json").read(), big);
}

}  // namespace
}  // namespace kelvo
