#include "save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "unique_fd.h"

namespace kelvo {
namespace {

std::string errorText(const char* what, const std::filesystem::path& p, int err) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(err);
}

int retryingOpen(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path SaveFile::tempPath() const {
    auto p = path_;
    p += ".tmp";
    return p;
}

std::optional<std::string> SaveFile::write(std::string_view text) const {
    const auto tmp = tempPath();
    UniqueFd fd(retryingOpen(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (!fd) return errorText("cannot open", tmp, errno);

    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd.get(), data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errorText("cannot write", tmp, errno);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // Without this, the rename can reach the disk before the data does, and a power cut
    // leaves an empty save.json behind.
    if (::fsync(fd.get()) != 0) return errorText("cannot flush", tmp, errno);
    if (fd.close() != 0) return errorText("cannot close", tmp, errno);

    if (::rename(tmp.c_str(), path_.c_str()) != 0) return errorText("cannot rename", tmp, errno);

    // Make the rename itself durable. The record is already in place, so a failure here
    // is not worth failing the save for.
    auto folder = path_.parent_path();
    UniqueFd dir(retryingOpen(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (dir) ::fsync(dir.get());
    return std::nullopt;
}

std::string SaveFile::read() const {
    UniqueFd fd(retryingOpen(path_.c_str(), O_RDONLY));
    if (!fd) return {};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    std::string out;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

}  // namespace kelvo
