// The Windows seam to the operating system, through the real Win32 calls (run under Wine here).
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "data_dir.h"
#include "os/os.h"
#include "picture_file.h"
#include "save_file.h"

namespace kelvo {
namespace {

using namespace os;

namespace fs = std::filesystem;

// A user name with letters outside ASCII (and outside the system's ANSI code page), as in
// C:\Users\Jürgen Ωμέγα: every path of these tests lies below it.
const std::string kUserUtf8 = "J\xC3\xBCrgen \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";
const std::wstring kUserWide = L"J\u00FCrgen \u03A9\u03BC\u03AD\u03B3\u03B1";

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void spit(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

std::set<std::wstring> namesIn(const fs::path& folder) {
    std::set<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().native());
    return names;
}

class OsWin32Test : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = tempFolder() / (L"kelvo-os-" + std::to_wstring(::GetCurrentProcessId())) / kUserWide;
        fs::remove_all(dir_.parent_path());
        ASSERT_TRUE(fs::create_directories(dir_));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_.parent_path(), ec);
    }
    fs::path dir_;
};

TEST_F(OsWin32Test, ReplaceFileWritesTheWholeTextAndLeavesNoTemporaryFile) {
    const fs::path target = dir_ / L"save.json";
    const std::string big(3 * 1024 * 1024 + 7, 'x');  // several write chunks of the system
    const std::string binary("a\0b\r\nc\xFF", 7);      // written as bytes, no text translation
    for (const std::string& text : {std::string("{\"coins\":1}"), big, std::string(), binary}) {
        ASSERT_EQ(replaceFile(target, text), std::nullopt);
        EXPECT_EQ(slurp(target), text);
        EXPECT_EQ(namesIn(dir_), std::set<std::wstring>{L"save.json"});
    }
}

TEST_F(OsWin32Test, ReplaceFileNeverReusesALeftoverTemporaryFile) {
    const fs::path target = dir_ / L"save.json";
    // What a crash between write and rename leaves: the old save and a temporary file.
    spit(target, "old");
    spit(dir_ / L"save.json.tmp", "half-written");
    ASSERT_EQ(replaceFile(target, "new"), std::nullopt);
    EXPECT_EQ(slurp(target), "new");
    EXPECT_EQ(slurp(dir_ / L"save.json.tmp"), "half-written");
    EXPECT_EQ(namesIn(dir_), (std::set<std::wstring>{L"save.json", L"save.json.tmp"}));
}

TEST_F(OsWin32Test, AFailedReplaceLeavesTheOldFileWholeAndCleansUp) {
    const fs::path target = dir_ / L"save.json";
    spit(target, "old save");
    {
        // Another program holds the save open without letting it be deleted or renamed over.
        HANDLE holder = ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        const auto error = replaceFile(target, "new save");
        ::CloseHandle(holder);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find("save.json.tmp"), std::string::npos) << *error;
    }
    EXPECT_EQ(slurp(target), "old save");
    EXPECT_EQ(namesIn(dir_), std::set<std::wstring>{L"save.json"});

    // A folder that does not exist: nothing is created, the error names the file.
    const auto missing = replaceFile(dir_ / L"gone" / L"save.json", "x");
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->find(kUserUtf8), std::string::npos) << *missing;
    EXPECT_FALSE(fs::exists(dir_ / L"gone"));
}

TEST_F(OsWin32Test, ReadRegularFileTellsEachKindOfName) {
    spit(dir_ / L"save.json", "{\"v\":2}");
    spit(dir_ / L"big.json", std::string(101, 'b'));
    fs::create_directory(dir_ / L"folder");
    struct Case {
        fs::path path;
        ReadStatus status;
        std::string text;
    } cases[] = {
        {dir_ / L"save.json", ReadStatus::Ok, "{\"v\":2}"},
        {dir_ / L"missing.json", ReadStatus::Missing, ""},
        {dir_ / L"nowhere" / L"save.json", ReadStatus::Missing, ""},
        {dir_ / L"folder", ReadStatus::NotRegular, ""},
        {fs::path(L"NUL"), ReadStatus::NotRegular, ""},
        {dir_ / L"big.json", ReadStatus::TooLarge, ""},
    };
    for (const auto& c : cases) {
        const ReadResult r = readRegularFile(c.path, 100);
        EXPECT_EQ(r.status, c.status) << pathToUtf8(c.path) << ": " << r.error;
        EXPECT_EQ(r.text, c.text) << pathToUtf8(c.path);
    }
    EXPECT_EQ(readRegularFile(dir_ / L"big.json", 101).status, ReadStatus::Ok);
}

TEST_F(OsWin32Test, EnvironmentAndPathsCarryNonAsciiTextAsUtf8) {
    const std::wstring folder = dir_.native() + L"\\Roaming";
    ASSERT_TRUE(::SetEnvironmentVariableW(L"KELVO_TEST_APPDATA", folder.c_str()));
    const auto value = getEnv("KELVO_TEST_APPDATA");
    ASSERT_TRUE(value.has_value());
    EXPECT_NE(value->find(kUserUtf8), std::string::npos);
    EXPECT_EQ(pathFromUtf8(*value).native(), folder);
    EXPECT_EQ(pathToUtf8(pathFromUtf8(*value)), *value);

    // A folder made from that text, and a file saved and read back in it.
    const fs::path data = pathFromUtf8(*value) / L"KelvoDashmere";
    ASSERT_TRUE(createFolders(data));
    EXPECT_TRUE(createFolders(data));  // already there
    ASSERT_EQ(replaceFile(data / L"save.json", "saved"), std::nullopt);
    EXPECT_EQ(readRegularFile(data / L"save.json", 100).text, "saved");
    EXPECT_TRUE(fs::exists(dir_ / L"Roaming" / L"KelvoDashmere" / L"save.json"));

    ASSERT_TRUE(::SetEnvironmentVariableW(L"KELVO_TEST_APPDATA", L""));
    EXPECT_EQ(getEnv("KELVO_TEST_APPDATA"), std::optional<std::string>(""));
    ASSERT_TRUE(::SetEnvironmentVariableW(L"KELVO_TEST_APPDATA", nullptr));
    EXPECT_EQ(getEnv("KELVO_TEST_APPDATA"), std::nullopt);

    // A value longer than any first guess of its size.
    const std::wstring longValue(5000, L'\u00E9');
    ASSERT_TRUE(::SetEnvironmentVariableW(L"KELVO_TEST_APPDATA", longValue.c_str()));
    const auto longText = getEnv("KELVO_TEST_APPDATA");
    ::SetEnvironmentVariableW(L"KELVO_TEST_APPDATA", nullptr);
    ASSERT_TRUE(longText.has_value());
    EXPECT_EQ(longText->size(), 10000u);  // two UTF-8 bytes each

    // A file where a folder is wanted.
    spit(dir_ / L"file", "x");
    EXPECT_FALSE(createFolders(dir_ / L"file" / L"sub"));
}

TEST_F(OsWin32Test, TempFolderIsTheSystemsWithoutTrailingSeparator) {
    wchar_t buffer[MAX_PATH + 2] = {};
    ASSERT_GT(::GetTempPathW(MAX_PATH + 2, buffer), 0u);
    const fs::path temp = tempFolder();
    EXPECT_EQ(temp.native() + L"\\", std::wstring(buffer));
    EXPECT_TRUE(fs::is_directory(temp));
}

TEST_F(OsWin32Test, PrivateFolderUsesARealFolderAndStepsAroundAFile) {
    std::string error;
    const fs::path fresh = dir_ / L"KelvoDashmere";
    EXPECT_EQ(privateFolder(fresh, error), std::optional<fs::path>(fresh)) << error;
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_EQ(privateFolder(fresh, error), std::optional<fs::path>(fresh)) << error;

    const fs::path taken = dir_ / L"Taken";
    spit(taken, "not a folder");
    const auto beside = privateFolder(taken, error);
    ASSERT_TRUE(beside.has_value()) << error;
    EXPECT_EQ(beside->native(), taken.native() + L"-2");
    EXPECT_TRUE(fs::is_directory(*beside));
    EXPECT_EQ(slurp(taken), "not a folder");

    EXPECT_EQ(privateFolder(dir_ / L"no" / L"parent", error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST_F(OsWin32Test, MoveAsideTakesTheFirstFreeBadName) {
    std::string error;
    for (const wchar_t* expected : {L"save.json.bad", L"save.json.bad-2", L"save.json.bad-3"}) {
        spit(dir_ / L"save.json", "broken");
        const auto aside = moveAside(dir_ / L"save.json", error);
        ASSERT_TRUE(aside.has_value()) << error;
        EXPECT_EQ(aside->filename().native(), expected);
        EXPECT_FALSE(fs::exists(dir_ / L"save.json"));
        EXPECT_EQ(slurp(*aside), "broken");
    }
    EXPECT_EQ(moveAside(dir_ / L"missing.json", error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST_F(OsWin32Test, InstanceLockIsExclusiveUntilReleased) {
    const fs::path lockFile = dir_ / L"lock";
    std::unique_ptr<InstanceLock> first, second;
    std::string error;
    ASSERT_EQ(lockInstance(lockFile, first, error), LockStatus::Acquired) << error;
    EXPECT_TRUE(first);
    EXPECT_EQ(lockInstance(lockFile, second, error), LockStatus::HeldByOther);
    EXPECT_FALSE(second);
    first.reset();
    EXPECT_EQ(lockInstance(lockFile, second, error), LockStatus::Acquired) << error;

    fs::create_directory(dir_ / L"folder");
    std::unique_ptr<InstanceLock> onFolder;
    EXPECT_EQ(lockInstance(dir_ / L"folder", onFolder, error), LockStatus::Failed);
    EXPECT_FALSE(onFolder);
}

// The game's save file and data folder on top of the seam, as the Windows program uses them.

TEST_F(OsWin32Test, TheSaveFileKeepsTheOldRecordWholeWhenASaveFails) {
    SaveFile save(dir_ / L"save.json");
    ASSERT_EQ(save.write("{\"coins\":10}"), std::nullopt);
    EXPECT_EQ(save.read(), "{\"coins\":10}");
    {
        // Another program (a virus scanner, a backup tool) holds the record open without
        // letting it be replaced.
        HANDLE holder = ::CreateFileW(save.path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        const auto error = save.write("{\"coins\":99}");
        ::CloseHandle(holder);
        EXPECT_TRUE(error.has_value());
    }
    EXPECT_EQ(save.read(), "{\"coins\":10}");
    EXPECT_EQ(namesIn(dir_), std::set<std::wstring>{L"save.json"});
    ASSERT_EQ(save.write("{\"coins\":99}"), std::nullopt);  // once it is free again
    EXPECT_EQ(save.read(), "{\"coins\":99}");
}

TEST_F(OsWin32Test, TheDataFolderIsKelvoDashmereInAppDataUnderANonAsciiUserName) {
    // As %AppData% reads for the user Jürgen Ωμέγα.
    const fs::path roaming = dir_ / L"AppData" / L"Roaming";
    ASSERT_TRUE(::SetEnvironmentVariableW(L"AppData", roaming.c_str()));
    const fs::path folder = dataDir(processEnv(), tempFolder());
    EXPECT_EQ(folder, roaming / L"KelvoDashmere");
    EXPECT_TRUE(fs::is_directory(folder));

    // A save there, through the same path text the page's calls reach.
    SaveFile save(folder / kSaveName);
    ASSERT_EQ(save.write("{\"v\":2}"), std::nullopt);
    EXPECT_EQ(slurp(roaming / L"KelvoDashmere" / L"save.json"), "{\"v\":2}");
}

TEST_F(OsWin32Test, WithoutAppDataTheDataFolderIsInTheTemporaryFolder) {
    const fs::path temp = dir_ / L"Temp";
    fs::create_directory(temp);
    const EnvLookup nothingSet = [](const std::string&) { return std::optional<std::string>(); };
    const fs::path folder = dataDir(nothingSet, temp);
    EXPECT_EQ(folder, temp / L"KelvoDashmere");
    EXPECT_TRUE(fs::is_directory(folder));
}

// The player's Pictures folder as the shell knows it: there (made if the player never opened
// it), in the user's profile, and a picture can be kept in it.
TEST(OsWin32Pictures, ThePicturesFolderIsTheShellsOwnAndTakesAPicture) {
    const auto pictures = picturesFolder();
    ASSERT_TRUE(pictures.has_value());
    EXPECT_TRUE(pictures->is_absolute()) << pathToUtf8(*pictures);
    EXPECT_TRUE(fs::is_directory(*pictures)) << pathToUtf8(*pictures);
    const auto profile = getEnv("USERPROFILE");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(pictures->parent_path(), pathFromUtf8(*profile)) << pathToUtf8(*pictures);
    const std::string name = "kelvo-test-" + std::to_string(::GetCurrentProcessId()) + ".png";
    auto r = writePicture(*pictures, name,
                          "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.path, *pictures / name);
    EXPECT_EQ(slurp(r.path).substr(1, 3), "PNG");
    fs::remove(r.path);
}

}  // namespace
}  // namespace kelvo
