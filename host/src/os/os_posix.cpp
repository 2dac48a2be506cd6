// The operating-system seam for Linux (and other POSIX systems with flock and renameat2).

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "os/os.h"
#include "unique_fd.h"

namespace kelvo::os {
namespace fs = std::filesystem;

namespace {

std::string why(const std::string& what, const fs::path& p, int err) {
    return what + " " + p.string() + ": " + std::strerror(err);
}

int retryingOpen(const fs::path& path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A name no earlier run is likely to have left behind: the process id and a random part.
std::string freshSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%ld-%08x", static_cast<long>(::getpid()),
                  seed ^ (counter.fetch_add(1) * 2654435761u));
    return buf;
}

fs::path folderOf(const fs::path& p) {
    auto folder = p.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// True when `folder` is a real folder (not a link), owned by this user and writable by nobody
// else, so no other user can plant or swap files in it.
bool isPrivateFolder(const fs::path& folder) {
    UniqueFd fd(retryingOpen(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
    if (!fd) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

class PosixInstanceLock final : public InstanceLock {
  public:
    explicit PosixInstanceLock(UniqueFd fd) : fd_(std::move(fd)) {}

  private:
    UniqueFd fd_;  // the lock lives exactly as long as this descriptor
};

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

std::optional<std::string> getEnv(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
}

fs::path pathFromUtf8(std::string_view text) { return fs::path(std::string(text)); }

std::string pathToUtf8(const fs::path& path) { return path.string(); }

fs::path tempFolder() {
    auto tmp = getEnv("TMPDIR");
    return fs::path(tmp && !tmp->empty() ? *tmp : "/tmp");
}

std::optional<fs::path> picturesFolder() {
    // GLib reads the user's user-dirs.dirs (under $XDG_CONFIG_HOME) once, as the desktop's file
    // managers do; the text is GLib's own and stays valid for the life of the process.
    const gchar* dir = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    return fs::path(dir);
}

bool createFolders(const fs::path& folder) {
    // One by one with 0755, so the umask is the only thing that narrows them.
    fs::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (partial.has_relative_path()) ::mkdir(partial.c_str(), 0755);
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<fs::path> privateFolder(const fs::path& folder, std::string& error) {
    if (folder.has_parent_path()) createFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) {
        if (isPrivateFolder(folder)) return folder;
    }
    // Taken by a link, a file, another user's folder or one others may write into: make a
    // fresh one beside it rather than trust it.
    std::string pattern = folder.string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = why("cannot make a private folder beside", folder, errno);
        return std::nullopt;
    }
    return fs::path(pattern);
}

ReadResult readRegularFile(const fs::path& path, std::uintmax_t cap) {
    ReadResult r;
    struct stat st {};
    // Look before opening: opening a device or a FIFO can block or have effects of its own.
    if (::lstat(path.c_str(), &st) != 0) {
        const int err = errno;
        r.status = (err == ENOENT || err == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Failed;
        r.error = why("cannot look at", path, err);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NotRegular;
        r.error = path.string() + " is not a regular file";
        return r;
    }
    // Something may have been swapped in since: no link followed, no blocking, and the type
    // checked again on what was actually opened.
    UniqueFd fd(retryingOpen(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) {
        const int err = errno;
        r.status = err == ENOENT    ? ReadStatus::Missing
                   : err == ELOOP || err == ENXIO ? ReadStatus::NotRegular
                                                  : ReadStatus::Failed;
        r.error = why("cannot open", path, err);
        return r;
    }
    if (::fstat(fd.get(), &st) != 0) {
        r.error = why("cannot look at", path, errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NotRegular;
        r.error = path.string() + " is not a regular file";
        return r;
    }
    const auto tooLarge = [&] {
        r.status = ReadStatus::TooLarge;
        r.text.clear();
        r.error = path.string() + " is larger than " + std::to_string(cap) + " bytes";
        return r;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > cap) return tooLarge();

    // Read to the cap and one byte past it, in case the file grew after the check.
    r.text.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.text.clear();
            r.error = why("cannot read", path, errno);
            return r;
        }
        if (n == 0) break;
        r.text.append(buf, static_cast<size_t>(n));
        if (r.text.size() > cap) return tooLarge();
    }
    r.status = ReadStatus::Ok;
    return r;
}

std::optional<std::string> replaceFile(const fs::path& target, std::string_view text) {
    const auto folder = folderOf(target);
    const std::string prefix = target.filename().string() + ".tmp-";
    fs::path tmp;
    UniqueFd fd;
    // O_EXCL with O_CREAT never opens an existing file nor follows a link planted at the name.
    for (int attempt = 0; !fd; ++attempt) {
        tmp = folder / (prefix + freshSuffix());
        fd.reset(retryingOpen(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644));
        if (!fd && (errno != EEXIST || attempt == 100)) return why("cannot create", tmp, errno);
    }
    const auto fail = [&](const std::string& what) {
        const int err = errno;
        fd.reset();
        ::unlink(tmp.c_str());
        return why(what, tmp, err);
    };
    if (!writeAll(fd.get(), text)) return fail("cannot write");
    // Without this, the rename can reach the disk before the data does, and a power cut
    // leaves an empty file behind.
    if (::fsync(fd.get()) != 0) return fail("cannot flush");
    if (fd.close() != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return why("cannot rename " + tmp.string() + " to", target, err);
    }
    // Make the rename itself durable. The new file is already in place, so a failure here is
    // not worth failing for.
    UniqueFd dir(retryingOpen(folder, O_RDONLY | O_DIRECTORY));
    if (dir) ::fsync(dir.get());
    return std::nullopt;
}

std::optional<fs::path> moveAside(const fs::path& path, std::string& error) {
    const auto folder = folderOf(path);
    const std::string name = path.filename().string() + ".bad";
    for (int n = 1; n <= 1000; ++n) {
        const fs::path to = folder / (n == 1 ? name : name + "-" + std::to_string(n));
        // rename never follows a link at either name; NOREPLACE keeps an earlier copy.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return to;
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without NOREPLACE: look first, then move.
            struct stat st {};
            if (::lstat(to.c_str(), &st) == 0) continue;
            if (::rename(path.c_str(), to.c_str()) == 0) return to;
        }
        error = why("cannot move aside", path, errno);
        return std::nullopt;
    }
    error = "cannot move aside " + path.string() + ": every name for it is taken";
    return std::nullopt;
}

LockStatus lockInstance(const fs::path& lockFile, std::unique_ptr<InstanceLock>& lock,
                        std::string& error) {
    // Close-on-exec matters: a child that inherited the descriptor (the browser view's
    // processes) would keep the lock after this process is gone.
    UniqueFd fd(retryingOpen(lockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0644));
    if (!fd) {
        error = why("cannot open", lockFile, errno);
        return LockStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = lockFile.string() + " is not a regular file";
        return LockStatus::Failed;
    }
    int r;
    do r = ::flock(fd.get(), LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        if (errno == EWOULDBLOCK) return LockStatus::HeldByOther;
        error = why("cannot lock", lockFile, errno);
        return LockStatus::Failed;
    }
    lock = std::make_unique<PosixInstanceLock>(std::move(fd));
    return LockStatus::Acquired;
}

void raiseOpenFileLimit() {
    struct rlimit rl {};
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur >= rl.rlim_max) return;
    rl.rlim_cur = rl.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &rl);  // an unlimited hard limit may be refused: keep the old one
}

void prepareStopWait() {
    // Blocked in every thread started later, so only waitForStop sees the signals.
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void waitForStop() {
    const sigset_t set = stopSignals();
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
}

}  // namespace kelvo::os
