/*
 * Runs the operating system layer against real files, links, FIFOs, locks, limits and signals, and
 * checks both what a call returns and what it leaves on disk. The file tests plant something in
 * dir_, make one call, then look at the contents and the list of names, so a forgotten temporary
 * file shows up. Checks that change the user, a limit or the handling of signals run inside
 * EXPECT_EXIT, where a child process reports through its exit code and stderr and the test process
 * keeps its own state.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "os/os.h"
#include "test_files.h"

namespace kelvo {
namespace {

using testing_files::withoutBlockingOn;
namespace fs = std::filesystem;

// The checks that run as another user or with other limits do so in a child process (a fork,
// so it works on the same folder).
using OsTest = testing_files::FileTest;

// Uses lstat, so a link reports its own type and not that of its target. If the call fails, the
// expectation is recorded and the zeroed struct makes the result 0.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode;
}

// Root writes into any folder; to meet a read-only folder for real, the child gives that up.
void becomeAnOrdinaryUserIfRoot() {
    // The group has to go first: after setuid the process is no longer root and setgid would be
    // refused. Exit code 90 differs from the 0 and 1 of the checks, so a failed switch cannot pass
    // for a result.
    if (::geteuid() != 0) return;
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(90);
}

// ---- reading ---------------------------------------------------------------------------------

TEST_F(OsTest, ReadsOnlyRegularFilesUpToTheCap) {
    put(dir_ / "record", "{\"coins\":5}");
    put(dir_ / "empty", "");
    // The cap passed below is 100, so these two files pin the boundary: 100 bytes are still read,
    // 101 are too large.
    put(dir_ / "at-cap", std::string(100, 'x'));
    put(dir_ / "over-cap", std::string(101, 'x'));
    fs::create_directory(dir_ / "folder");
    fs::create_symlink(dir_ / "record", dir_ / "link");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);

    struct Case {
        const char* name;
        os::ReadStatus status;
        std::string text;
    };
    const Case cases[] = {
        {"record", os::ReadStatus::Ok, "{\"coins\":5}"},
        {"empty", os::ReadStatus::Ok, ""},
        {"at-cap", os::ReadStatus::Ok, std::string(100, 'x')},
        {"over-cap", os::ReadStatus::TooLarge, ""},
        {"missing", os::ReadStatus::Missing, ""},
        {"folder", os::ReadStatus::NotRegular, ""},
        {"link", os::ReadStatus::NotRegular, ""},  // even to a good file: never followed
        {"fifo", os::ReadStatus::NotRegular, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir_ / c.name;
        // A plain blocking open of a FIFO without a writer would wait forever, so the read goes
        // through the helper, which is given the FIFO's path.
        auto r = withoutBlockingOn(dir_ / "fifo", [&] { return os::readRegularFile(path, 100); });
        EXPECT_EQ(r.status, c.status) << r.error;
        EXPECT_EQ(r.text, c.text);
    }
    // A missing parent folder counts as a missing file too, not as a failure.
    EXPECT_EQ(os::readRegularFile(dir_ / "missing" / "deeper", 100).status,
              os::ReadStatus::Missing);
}

// ---- replacing -------------------------------------------------------------------------------

TEST_F(OsTest, ReplacesTheFileWholeAndLeavesNothingElseBehind) {
    // The old text is much longer than the 7 new bytes, so writing over it without cutting it off
    // would leave a visible tail.
    put(dir_ / "save.json", std::string(5000, 'o'));
    EXPECT_EQ(os::replaceFile(dir_ / "save.json", "{\"n\":1}"), std::nullopt);
    EXPECT_EQ(slurp(dir_ / "save.json"), "{\"n\":1}");
    EXPECT_EQ(names(), std::vector<std::string>{"save.json"});
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the new file must have mode 0644, with 077 mode 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(dir_ / "save.json") & 0777, 0644 & ~mask);
}

TEST_F(OsTest, APlantedTemporaryNameIsNeitherFollowedNorOpened) {
    const auto outside = dir_ / "outside.txt";
    put(outside, "someone else's file");
    put(dir_ / "save.json", "{\"n\":1}");
    // Opening this name for writing would follow the link and overwrite the outside file. The link
    // must also still be there afterwards, so the replace has to work under a different temporary
    // name.
    fs::create_symlink(outside, dir_ / "save.json.tmp");
    ASSERT_EQ(::mkfifo((dir_ / "save.json.tmp-fifo").c_str(), 0600), 0);

    auto error = withoutBlockingOn(dir_ / "save.json.tmp",
                                   [&] { return os::replaceFile(dir_ / "save.json", "{\"n\":2}"); });
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(slurp(outside), "someone else's file");
    // modeOf does not follow links, so this fails if the planted link itself was renamed onto the
    // save.
    EXPECT_TRUE(S_ISREG(modeOf(dir_ / "save.json")));
    EXPECT_EQ(slurp(dir_ / "save.json"), "{\"n\":2}");
    EXPECT_TRUE(fs::is_symlink(dir_ / "save.json.tmp"));
}

TEST_F(OsTest, AFolderThatCannotBeWrittenFailsTheReplaceAndKeepsTheOldFile) {
    put(dir_ / "save.json", "{\"n\":1}");
    // Creating or renaming a file needs write permission on the folder, not on the file, so taking
    // it from the folder is enough to stop the replace.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    // The exit codes are turned round: 0 means the replace failed, as wanted, and 1 that it went
    // through. The user is changed in the child only, so the parent can still inspect the folder.
    // _Exit ends the child without running the fixture's cleanup on the folder both share.
    EXPECT_EXIT(
        {
            becomeAnOrdinaryUserIfRoot();
            auto error = os::replaceFile(dir_ / "save.json", "{\"n\":2}");
            std::fprintf(stderr, "%s", error ? error->c_str() : "replaced");
            std::_Exit(error ? 0 : 1);
        },
        testing::ExitedWithCode(0), "cannot create .*save\\.json\\.tmp-.*Permission denied");
    EXPECT_EQ(slurp(dir_ / "save.json"), "{\"n\":1}");
    EXPECT_EQ(names(), std::vector<std::string>{"save.json"});
}

TEST_F(OsTest, AWriteThatFailsHalfwayRemovesItsTemporaryAndKeepsTheOldFile) {
    put(dir_ / "save.json", "{\"n\":1}");
    // Without ignoring SIGXFSZ, passing the size limit would kill the child. Ignored, the write
    // reports an error, after at most 1000 of the 5000 bytes, and the replace gets the chance to
    // clean up. The limit is set in the child, so later tests are not bound by it.
    EXPECT_EXIT(
        {
            // Files may grow to 1000 bytes only: the write stops part of the way.
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit rl {};
            ::getrlimit(RLIMIT_FSIZE, &rl);
            rl.rlim_cur = 1000;
            ::setrlimit(RLIMIT_FSIZE, &rl);
            auto error = os::replaceFile(dir_ / "save.json", std::string(5000, 'n'));
            std::fprintf(stderr, "%s", error ? error->c_str() : "replaced");
            std::_Exit(error ? 0 : 1);
        },
        testing::ExitedWithCode(0), "cannot write .*save\\.json\\.tmp-");
    EXPECT_EQ(slurp(dir_ / "save.json"), "{\"n\":1}");
    EXPECT_EQ(names(), std::vector<std::string>{"save.json"});
}

TEST_F(OsTest, ARenameThatFailsRemovesItsTemporaryAndLeavesTheTargetAlone) {
    // A file cannot be renamed over a folder. The temporary file can still be created and written,
    // so the failure comes at the last step.
    fs::create_directories(dir_ / "save.json" / "keep");
    auto error = os::replaceFile(dir_ / "save.json", "{}");
    ASSERT_TRUE(error.has_value());
    // rfind with position 0 matches at the very start only, so this checks the message's prefix.
    EXPECT_EQ(error->rfind("cannot rename", 0), 0u) << *error;
    EXPECT_TRUE(fs::is_directory(dir_ / "save.json" / "keep"));
    EXPECT_EQ(names(), std::vector<std::string>{"save.json"});
}

// ---- moving aside ----------------------------------------------------------------------------

TEST_F(OsTest, MovesAsideToTheFirstFreeBadNameWithoutFollowingLinks) {
    std::string error;
    put(dir_ / "save.json", "first");
    EXPECT_EQ(os::moveAside(dir_ / "save.json", error), dir_ / "save.json.bad") << error;
    put(dir_ / "save.json", "second");
    EXPECT_EQ(os::moveAside(dir_ / "save.json", error), dir_ / "save.json.bad-2") << error;
    put(dir_ / "outside", "outside");
    fs::create_symlink(dir_ / "outside", dir_ / "save.json");
    // The two earlier calls took .bad and .bad-2, so the link gets .bad-3. The link itself moves
    // and its target keeps its name and text.
    EXPECT_EQ(os::moveAside(dir_ / "save.json", error), dir_ / "save.json.bad-3") << error;

    EXPECT_EQ(slurp(dir_ / "save.json.bad"), "first");
    EXPECT_EQ(slurp(dir_ / "save.json.bad-2"), "second");
    EXPECT_TRUE(fs::is_symlink(dir_ / "save.json.bad-3"));
    EXPECT_EQ(slurp(dir_ / "outside"), "outside");
    // symlink_status looks at the name itself; a plain exists would follow a link and miss one
    // whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "save.json")));

    // The name is free by now, so there is nothing to move: the call returns nullopt and the error
    // names the path.
    EXPECT_EQ(os::moveAside(dir_ / "save.json", error), std::nullopt);
    EXPECT_NE(error.find("save.json"), std::string::npos) << error;
}

// ---- the instance lock -----------------------------------------------------------------------

TEST_F(OsTest, TheLockRefusesASecondHolderUntilReleased) {
    const auto file = dir_ / "running.lock";
    std::unique_ptr<os::InstanceLock> first, second;
    std::string error;
    ASSERT_EQ(os::lockInstance(file, first, error), os::LockStatus::Acquired) << error;
    ASSERT_TRUE(first);
    // Another open of the same file, as a second copy of the game would make.
    EXPECT_EQ(os::lockInstance(file, second, error), os::LockStatus::HeldByOther);
    EXPECT_FALSE(second);

    // A child process started while the lock is held does not keep it: the browser view's
    // processes outlive the game by a moment, and may be left behind by a crash.
    pid_t child = 0;
    // The argument list takes pointers to non-const char, which string literals do not convert to,
    // hence the arrays.
    char sleepName[] = "sleep", seconds[] = "30";
    char* argv[] = {sleepName, seconds, nullptr};
    ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
    // The child is still asleep here. Had it inherited a handle that keeps the lock, the next call
    // would report HeldByOther.
    first.reset();
    EXPECT_EQ(os::lockInstance(file, second, error), os::LockStatus::Acquired) << error;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST_F(OsTest, ALinkAtTheLockNameIsRefusedAndItsTargetLeftAlone) {
    put(dir_ / "outside", "outside");
    fs::create_symlink(dir_ / "outside", dir_ / "running.lock");
    std::unique_ptr<os::InstanceLock> lock;
    std::string error;
    // The link's target is an ordinary file that could be locked, so the refusal is due to the
    // link. The status is Failed and not HeldByOther, which would mean that another copy is
    // running.
    EXPECT_EQ(os::lockInstance(dir_ / "running.lock", lock, error), os::LockStatus::Failed);
    EXPECT_FALSE(lock);
    EXPECT_NE(error.find("running.lock"), std::string::npos) << error;
    EXPECT_EQ(slurp(dir_ / "outside"), "outside");
}

// ---- private folders -------------------------------------------------------------------------

TEST_F(OsTest, APrivateFolderIsUsedOnlyWhenNobodyElseCanWriteIt) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct Case {
        const char* name;
        // Sets up what stands at the folder's name before the call; its parent already exists.
        std::function<void(const fs::path&)> plant;
        bool kept;  // the name itself is used
        bool needsRoot = false;
    };
    // The open modes are set with chmod because mkdir filters its mode through the umask: with
    // 022, asking for 0777 would give 0755, and the case would not test what its name says.
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, true},
        {"private", [](const fs::path& p) { ::mkdir(p.c_str(), 0700); }, true},
        {"writable by all",
         [](const fs::path& p) {
             ::mkdir(p.c_str(), 0700);
             ::chmod(p.c_str(), 0777);
         },
         false},
        {"writable by the group",
         [](const fs::path& p) {
             ::mkdir(p.c_str(), 0700);
             ::chmod(p.c_str(), 0770);
         },
         false},
        {"a link to a private folder",
         [this](const fs::path& p) {
             ::mkdir((dir_ / "real").c_str(), 0700);
             // The target has mode 0700 and the right owner, so only the link itself can be the
             // reason to turn it down.
             fs::create_symlink(dir_ / "real", p);
         },
         false},
        {"a file", [](const fs::path& p) { put(p, "x"); }, false},
        {"someone else's",
         [](const fs::path& p) {
             ::mkdir(p.c_str(), 0700);
             // The mode stays 0700; the owner alone makes this folder unusable.
             EXPECT_EQ(::chown(p.c_str(), 65534, 65534), 0);
         },
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a folder away
        const auto folder = dir_ / "tmp" / "KelvoDashmere";
        // Each case starts from an empty parent, so neither a planted entry nor a replacement
        // folder from the case before can affect the result.
        fs::remove_all(dir_ / "tmp");
        fs::remove_all(dir_ / "real");
        fs::create_directory(dir_ / "tmp");
        c.plant(folder);
        const auto before = fs::exists(fs::symlink_status(folder)) ? modeOf(folder) : 0;

        std::string error;
        auto got = os::privateFolder(folder, error);
        ASSERT_TRUE(got.has_value()) << error;
        // When the name is not usable, the call still succeeds, with another folder under the same
        // parent.
        EXPECT_EQ(*got == folder, c.kept) << *got;
        EXPECT_EQ(got->parent_path(), folder.parent_path());
        struct stat st {};
        ASSERT_EQ(::lstat(got->c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, ::geteuid());
        // Mode 0700 leaves 0 here, while 0770 would leave 070. No bit for the group or others may
        // remain, not even for reading.
        EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << st.st_mode;
        if (!c.kept) {
            EXPECT_EQ(modeOf(folder), before) << "what stood there is left alone";
        }
    }
}

TEST_F(OsTest, CreatesFoldersWithTheirParents) {
    EXPECT_TRUE(os::createFolders(dir_ / "a" / "b" / "c"));
    EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b" / "c"));
    // A file in the middle of the path cannot hold a folder, so the call has to return false.
    put(dir_ / "file", "x");
    EXPECT_FALSE(os::createFolders(dir_ / "file" / "below"));
}

// ---- the process -----------------------------------------------------------------------------

TEST_F(OsTest, RaisesTheOpenFileLimitToTheHardLimit) {
    // The soft limit is first lowered to 64, so that the call has something to raise even where
    // the limits were equal already. This happens in the child, and the hard limit is read before
    // the change.
    EXPECT_EXIT(
        {
            struct rlimit rl {};
            ::getrlimit(RLIMIT_NOFILE, &rl);
            const rlim_t hard = rl.rlim_max;
            rl.rlim_cur = 64;
            ::setrlimit(RLIMIT_NOFILE, &rl);
            os::raiseOpenFileLimit();
            ::getrlimit(RLIMIT_NOFILE, &rl);
            std::fprintf(stderr, "soft %llu hard %llu", static_cast<unsigned long long>(rl.rlim_cur),
                         static_cast<unsigned long long>(hard));
            std::_Exit(rl.rlim_cur == hard ? 0 : 1);
        },
        testing::ExitedWithCode(0), "soft");
}

TEST_F(OsTest, AStopRequestEndsTheWaitInsteadOfTheProcess) {
    // prepareStopWait has to come before the signal, whose default action ends the process. The
    // thread is joined before waitForStop begins, so the wait must also notice a request that came
    // earlier. Exit code 7 is reached only if the wait returns.
    EXPECT_EXIT(
        {
            os::prepareStopWait();
            std::thread([] { ::kill(::getpid(), SIGTERM); }).join();
            os::waitForStop();
            std::_Exit(7);
        },
        testing::ExitedWithCode(7), "");
}

TEST(OsPaths, UnicodeNamesCrossAsUtf8AndTheEnvironmentIsRead) {
    const std::string name = "Zo\xc3\xab/KelvoDashmere";
    EXPECT_EQ(os::pathToUtf8(os::pathFromUtf8(name)), name);
    ::setenv("KELVO_TEST_VALUE", "v\xc3\xa9", 1);
    EXPECT_EQ(os::getEnv("KELVO_TEST_VALUE"), "v\xc3\xa9");
    ::unsetenv("KELVO_TEST_VALUE");
    // An unset variable gives nullopt, not an empty text.
    EXPECT_EQ(os::getEnv("KELVO_TEST_VALUE"), std::nullopt);
}

}  // namespace
}  // namespace kelvo
