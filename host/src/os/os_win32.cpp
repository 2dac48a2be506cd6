// The operating-system seam on Windows: wide (UTF-16) Win32 calls throughout, so paths with
// any letters work, and links (reparse points) are never followed where the shared code asks
// for that.
#include "os/os.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace kelvo::os {
namespace {

namespace fs = std::filesystem;

// Files of the program itself (save, lock) are small; a failed call is retried this many times
// with the next free name where a fresh name is wanted.
constexpr int kMaxFreshNames = 100;

std::wstring widen(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), wide);
    return out;
}

std::string narrow(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
    return out;
}

// The system's own text for an error code, without its trailing line break.
std::string systemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty()) return "error " + std::to_string(code);
    return narrow(text);
}

std::string errorText(const char* what, const fs::path& path, DWORD code) {
    return std::string(what) + " " + narrow(path.native()) + ": " + systemMessage(code);
}

// A file handle, closed when it goes.
class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    bool close() {
        if (h_ == INVALID_HANDLE_VALUE) return true;
        const bool ok = ::CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE)) != 0;
        return ok;
    }

  private:
    HANDLE h_;
};

bool isMissing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }
bool isTaken(DWORD code) { return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS; }

// The attributes of the name itself (a link is not followed); INVALID_FILE_ATTRIBUTES when
// there is nothing of that name.
DWORD attributesOf(const fs::path& path) { return ::GetFileAttributesW(path.c_str()); }

bool isRealFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// "<name><suffix>" for the first try, then "<name><suffix>-2", "-3", ... beside it.
fs::path candidateName(const fs::path& path, const wchar_t* suffix, int attempt) {
    std::wstring name = path.native() + suffix;
    if (attempt > 1) name += L"-" + std::to_wstring(attempt);
    return fs::path(name);
}

bool writeAll(HANDLE file, std::string_view text, DWORD& error) {
    while (!text.empty()) {
        const DWORD chunk = static_cast<DWORD>(
            std::min<size_t>(text.size(), std::numeric_limits<DWORD>::max() / 2));
        DWORD written = 0;
        if (!::WriteFile(file, text.data(), chunk, &written, nullptr)) {
            error = ::GetLastError();
            return false;
        }
        if (written == 0) {
            error = ERROR_WRITE_FAULT;
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}

HANDLE stopEvent = nullptr;

BOOL WINAPI onConsoleControl(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            if (stopEvent) ::SetEvent(stopEvent);
            return TRUE;
        default:
            return FALSE;
    }
}

class Win32InstanceLock final : public InstanceLock {
  public:
    explicit Win32InstanceLock(HANDLE file) : file_(file) {}

  private:
    Handle file_;
};

}  // namespace

// ---- environment and paths -------------------------------------------------------------------

std::optional<std::string> getEnv(const std::string& name) {
    const std::wstring wideName = widen(name);
    std::wstring value(64, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD needed = ::GetEnvironmentVariableW(wideName.c_str(), value.data(),
                                                       static_cast<DWORD>(value.size()));
        if (needed == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();  // set, but empty
        }
        if (needed < value.size()) {
            value.resize(needed);
            return narrow(value);
        }
        value.resize(needed);  // too small: `needed` counts the terminating zero
    }
}

fs::path pathFromUtf8(std::string_view text) { return fs::path(widen(text)); }

std::string pathToUtf8(const fs::path& path) { return narrow(path.native()); }

fs::path tempFolder() {
    wchar_t buffer[MAX_PATH + 2] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
    if (length == 0 || length > MAX_PATH + 1) return fs::path(L"C:\\Windows\\Temp");
    std::wstring folder(buffer, length);
    // GetTempPathW ends the folder with a backslash; a drive root keeps its own.
    if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    return fs::path(folder);
}

// ---- folders ---------------------------------------------------------------------------------

std::optional<fs::path> picturesFolder() {
    PWSTR path = nullptr;
    // KF_FLAG_CREATE: a Pictures folder the player has never opened is made, as Explorer would.
    const HRESULT hr = ::SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path);
    // The buffer is the caller's to free whether the call succeeded or not.
    struct Free {
        PWSTR p;
        ~Free() { ::CoTaskMemFree(p); }
    } freeLater{path};
    if (FAILED(hr) || path == nullptr || *path == L'\0') return std::nullopt;
    return fs::path(path);
}

bool createFolders(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const DWORD attributes = attributesOf(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// On Windows the temporary folder lies in the user's own profile, whose access list admits only
// the user (and the system's administrators), so a folder made there inherits that privacy. What
// remains to refuse is a name that is not a real folder: a file, or a link (reparse point) that
// could lead anywhere.
std::optional<fs::path> privateFolder(const fs::path& folder, std::string& error) {
    for (int attempt = 1; attempt <= kMaxFreshNames; ++attempt) {
        const fs::path candidate = attempt == 1 ? folder : candidateName(folder, L"", attempt);
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) return candidate;
        const DWORD code = ::GetLastError();
        if (!isTaken(code)) {
            error = errorText("cannot create", candidate, code);
            return std::nullopt;
        }
        if (isRealFolder(attributesOf(candidate))) return candidate;
    }
    error = "no free folder name beside " + narrow(folder.native());
    return std::nullopt;
}

// ---- files -----------------------------------------------------------------------------------

ReadResult readRegularFile(const fs::path& path, std::uintmax_t cap) {
    ReadResult result;
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than what it points at; the type
    // check below then refuses it. Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
    Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        const DWORD code = ::GetLastError();
        if (isMissing(code)) {
            result.status = ReadStatus::Missing;
        } else if (const DWORD attributes = attributesOf(path);
                   attributes != INVALID_FILE_ATTRIBUTES &&
                   (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
            result.status = ReadStatus::NotRegular;
        } else {
            result.status = ReadStatus::Failed;
            result.error = errorText("cannot open", path, code);
        }
        return result;
    }
    // Devices (NUL, CON, COM1) and pipes are not files on a disk.
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file.get()) != FILE_TYPE_DISK ||
        (::GetFileInformationByHandle(file.get(), &info) &&
         (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) {
        result.error = errorText("cannot read the size of", path, ::GetLastError());
        return result;
    }
    if (static_cast<std::uintmax_t>(size.QuadPart) > cap) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    std::string text(static_cast<size_t>(size.QuadPart), '\0');
    size_t filled = 0;
    while (filled < text.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(
            std::min<size_t>(text.size() - filled, std::numeric_limits<DWORD>::max() / 2));
        if (!::ReadFile(file.get(), text.data() + filled, want, &got, nullptr)) {
            result.error = errorText("cannot read", path, ::GetLastError());
            return result;
        }
        if (got == 0) break;  // the file shrank while being read
        filled += got;
    }
    text.resize(filled);
    result.status = ReadStatus::Ok;
    result.text = std::move(text);
    return result;
}

std::optional<std::string> replaceFile(const fs::path& target, std::string_view text) {
    // A fresh file under a name nobody uses: CREATE_NEW fails on any existing name, a link
    // included, so nothing already there is ever written through or reused.
    fs::path tmp;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 1; attempt <= kMaxFreshNames && created == INVALID_HANDLE_VALUE;
         ++attempt) {
        tmp = candidateName(target, L".tmp", attempt);
        created = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE) {
            const DWORD code = ::GetLastError();
            if (!isTaken(code)) return errorText("cannot create", tmp, code);
        }
    }
    if (created == INVALID_HANDLE_VALUE)
        return "no free temporary name beside " + narrow(target.native());
    Handle file(created);

    auto fail = [&](const char* what, DWORD code) -> std::optional<std::string> {
        file.close();
        ::DeleteFileW(tmp.c_str());
        return errorText(what, tmp, code);
    };
    DWORD code = 0;
    if (!writeAll(file.get(), text, code)) return fail("cannot write", code);
    if (!::FlushFileBuffers(file.get())) return fail("cannot flush", ::GetLastError());
    if (!file.close()) return fail("cannot close", ::GetLastError());
    // Replaces the target's name itself: a link there is replaced, not followed.
    if (!::MoveFileExW(tmp.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        code = ::GetLastError();
        ::DeleteFileW(tmp.c_str());
        return errorText("cannot rename", tmp, code);
    }
    return std::nullopt;
}

std::optional<fs::path> moveAside(const fs::path& path, std::string& error) {
    for (int attempt = 1; attempt <= kMaxFreshNames; ++attempt) {
        const fs::path aside = candidateName(path, L".bad", attempt);
        // Without MOVEFILE_REPLACE_EXISTING an existing name is never overwritten; a link is
        // moved as itself.
        if (::MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return aside;
        const DWORD code = ::GetLastError();
        if (!isTaken(code)) {
            error = errorText("cannot move aside", path, code);
            return std::nullopt;
        }
    }
    error = "no free name to move " + narrow(path.native()) + " aside";
    return std::nullopt;
}

// ---- one running game per data folder --------------------------------------------------------

// The file opened with no sharing at all: a second open of it, from this process or another,
// fails with a sharing violation until the handle closes, which the system does when the
// process ends in any way.
LockStatus lockInstance(const fs::path& lockFile, std::unique_ptr<InstanceLock>& lock,
                        std::string& error) {
    HANDLE file = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION)
            return LockStatus::HeldByOther;
        error = errorText("cannot open", lockFile, code);
        return LockStatus::Failed;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        ::CloseHandle(file);
        error = narrow(lockFile.native()) + " is not a regular file";
        return LockStatus::Failed;
    }
    lock = std::make_unique<Win32InstanceLock>(file);
    return LockStatus::Acquired;
}

// ---- process ---------------------------------------------------------------------------------

// Windows has no per-process cap on sockets and handles like RLIMIT_NOFILE.
void raiseOpenFileLimit() {}

void prepareStopWait() {
    if (!stopEvent) stopEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void waitForStop() {
    if (!stopEvent) prepareStopWait();
    ::WaitForSingleObject(stopEvent, INFINITE);
}

}  // namespace kelvo::os
