#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "data_dir.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// The lookup captures its own copy of the map, so it stays valid after the argument is gone. An
// absent name gives nullopt while a variable set to "" gives an empty string, which lets a case
// tell the two apart.
EnvLookup fakeEnv(std::map<std::string, std::string> vars) {
    return [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DataDir, PicksTheFirstUsableFolder) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // The last row sets TMPDIR to a different folder and still expects /var/tmp: the fallback
    // comes from the second argument, not from the environment.
    const Case cases[] = {
        {"AppData wins",
         {{"AppData", "/roam"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
         "/roam/KelvoDashmere"},
        {"empty AppData is not set",
         {{"AppData", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/KelvoDashmere"},
        {"XDG data home", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/KelvoDashmere"},
        {"relative XDG data home is ignored",
         {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/KelvoDashmere"},
        {"home", {{"HOME", "/home/p"}}, "/home/p/.local/share/KelvoDashmere"},
        {"no home: the temporary folder", {{"TMPDIR", "/elsewhere"}}, "/var/tmp/KelvoDashmere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dataDirPath(fakeEnv(c.env), "/var/tmp"), fs::path(c.expected));
    }
}

TEST(DataDir, CreatesTheFolderWithItsParents) {
    // The process id keeps test runs going on at once apart, and clearing the folder first drops
    // what an aborted run with the same id left.
    const fs::path root =
        fs::temp_directory_path() / ("kelvo-datadir-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto dir = dataDir(fakeEnv({{"AppData", (root / "a" / "b").string()}}), "/nowhere");
    EXPECT_EQ(dir, root / "a" / "b" / "KelvoDashmere");
    EXPECT_TRUE(fs::is_directory(dir));
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // umask can only be read by setting it, so it is set to 0 and put straight back. The expected
    // mode follows it: 022 gives 0755, 077 gives 0700.
    const mode_t umask_ = ::umask(0);
    ::umask(umask_);
    EXPECT_EQ(st.st_mode & 0777, 0755 & ~umask_);
    fs::remove_all(root);
}

TEST(DataDir, AFolderThatCannotBeMadeIsNotFatal) {
    const fs::path root =
        fs::temp_directory_path() / ("kelvo-datadir-file-" + std::to_string(::getpid()));
    fs::remove_all(root);
    {
        std::FILE* f = std::fopen(root.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // A plain file stands where a parent folder should be.
    const auto dir = dataDir(fakeEnv({{"AppData", root.string()}}), "/nowhere");
    // The path is still returned although nothing could be created there, so the caller gets a
    // name and no exception.
    EXPECT_EQ(dir, root / "KelvoDashmere");
    EXPECT_FALSE(fs::exists(dir));
    fs::remove_all(root);
}

// Without a home the data goes to the shared temporary folder, where anyone may have made the
// folder first: a folder others can write into would let them plant or swap the save.
TEST(DataDir, InTheTemporaryFolderOnlyAPrivateFolderIsUsed) {
    const fs::path temp =
        fs::temp_directory_path() / ("kelvo-datadir-tmp-" + std::to_string(::getpid()));
    fs::remove_all(temp);
    fs::create_directories(temp);

    const auto fresh = dataDir(fakeEnv({}), temp);
    EXPECT_EQ(fresh, temp / "KelvoDashmere");
    struct stat st {};
    // lstat rather than stat, so a symbolic link standing at this path would be seen as a link and
    // not as its target.
    ASSERT_EQ(::lstat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(dataDir(fakeEnv({}), temp), fresh) << "its own folder is used again";

    ::chmod(fresh.c_str(), 0777);
    const auto other = dataDir(fakeEnv({}), temp);
    // Once the folder is open to everyone it is passed over for another one in the same parent.
    EXPECT_NE(other, fresh);
    EXPECT_EQ(other.parent_path(), temp);
    ASSERT_EQ(::lstat(other.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Only the bits of group and others are checked; none of them may be set.
    EXPECT_EQ(st.st_mode & 077, 0u);
    fs::remove_all(temp);
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

// What the player is told when the data folder cannot be used, before any view is made.
TEST(DataDir, AFolderInTheWayIsNamedWithWhatToDo) {
    const fs::path root =
        fs::temp_directory_path() / ("kelvo-folder-problem-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "home");
    std::ofstream(root / "home" / "KelvoDashmere") << "not a folder";
    std::ofstream(root / "plain") << "a file";
    struct Case {
        fs::path folder;
        const char* says;  // empty: the folder is usable (and made when missing)
        fs::path culprit;
    };
    const Case cases[] = {
        {root / "home", "", {}},
        {root / "new" / "KelvoDashmere" / "WebKit", "", {}},
        {root / "home" / "KelvoDashmere", "is a file, not a folder", root / "home" / "KelvoDashmere"},
        {root / "plain" / "KelvoDashmere", "is a file, not a folder", root / "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const auto problem = folderProblem(c.folder);
        if (*c.says == '\0') {
            EXPECT_EQ(problem, std::nullopt);
            EXPECT_TRUE(fs::is_directory(c.folder));
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(c.folder.string() + "\n"), std::string::npos) << *problem;
        EXPECT_NE(problem->find("but " + c.culprit.string() + " " + c.says), std::string::npos)
            << *problem;
        EXPECT_NE(problem->find("Move or rename that file"), std::string::npos) << *problem;
    }
    EXPECT_EQ(std::ifstream(root / "home" / "KelvoDashmere").rdbuf()->sgetc(), 'n')
        << "the file in the way is left as it is";
    fs::remove_all(root);
}

}  // namespace
}  // namespace kelvo
