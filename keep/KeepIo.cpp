#include "KeepIo.h"

#include <cerrno>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include "WindowsErrno.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace KeepIo {
namespace {

ScoreFileStatus Failure(ScoreFileStatus::Kind kind, int error) {
    if (error == 0)
        error = EIO;
    std::string reason = error == ScoreFileStatus::NotAFile
                             ? std::string("not a regular file")
                             : std::generic_category().message(error);
    return {kind, reason, error};
}

#ifdef _WIN32
int Errno(DWORD e) {
    return ErrnoOfWindowsError(e, EIO);
}
ScoreFileStatus LastFailure(ScoreFileStatus::Kind kind) {
    return Failure(kind, Errno(GetLastError()));
}
#else
ScoreFileStatus LastFailure(ScoreFileStatus::Kind kind) {
    return Failure(kind, errno);
}
#endif

} // namespace

#ifdef _WIN32

Lock::~Lock() {
    Release();
}

Lock::Lock(Lock&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}

Lock& Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        Release();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

bool Lock::Held() const {
    return m_handle != nullptr;
}

void Lock::Release() {
    if (m_handle)
        CloseHandle(static_cast<HANDLE>(m_handle)); // the lock goes with the handle
    m_handle = nullptr;
}

ScoreFileStatus Lock::TryTake(const std::filesystem::path& file, bool* held) {
    Release();
    *held = false;
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return LastFailure(ScoreFileStatus::Kind::WriteFailed);
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return Failure(ScoreFileStatus::Kind::WriteFailed, ScoreFileStatus::NotAFile);
    }
    OVERLAPPED at{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD e = GetLastError();
        CloseHandle(h);
        if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING)
            return ScoreFileStatus::Success(); // another copy's
        return Failure(ScoreFileStatus::Kind::WriteFailed, Errno(e));
    }
    m_handle = h;
    *held = true;
    return ScoreFileStatus::Success();
}

ScoreFileStatus ReadWhole(const std::filesystem::path& file, std::size_t max, std::string* bytes,
                          Found* found) {
    bytes->clear();
    *found = Found::Missing;
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND)
            return ScoreFileStatus::Success();
        return Failure(ScoreFileStatus::Kind::ReadFailed, Errno(e));
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
        *found = Found::NotAFile;
        return ScoreFileStatus::Success();
    }
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return LastFailure(ScoreFileStatus::Kind::ReadFailed);
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        *found = Found::NotAFile;
        return ScoreFileStatus::Success();
    }
    *found = Found::File;
    char buf[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) {
            const ScoreFileStatus st = LastFailure(ScoreFileStatus::Kind::ReadFailed);
            CloseHandle(h);
            return st;
        }
        if (got == 0)
            break;
        bytes->append(buf, got);
        if (bytes->size() > max) {
            bytes->resize(max + 1);
            break;
        }
    }
    CloseHandle(h);
    return ScoreFileStatus::Success();
}

ScoreFileStatus WriteWhole(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path fresh = file;
    fresh += L".new";
    const HANDLE h = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return LastFailure(ScoreFileStatus::Kind::WriteFailed);
    DWORD done = 0;
    const bool written =
        WriteFile(h, bytes.data(), DWORD(bytes.size()), &done, nullptr) && done == bytes.size();
    const bool flushed = written && FlushFileBuffers(h);
    const DWORD e = GetLastError();
    CloseHandle(h);
    if (!flushed) {
        DeleteFileW(fresh.c_str());
        return Failure(ScoreFileStatus::Kind::WriteFailed, written || e ? Errno(e) : ENOSPC);
    }
    if (!MoveFileExW(fresh.c_str(), file.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const ScoreFileStatus st = LastFailure(ScoreFileStatus::Kind::WriteFailed);
        DeleteFileW(fresh.c_str());
        return st;
    }
    return ScoreFileStatus::Success();
}

ScoreFileStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return LastFailure(ScoreFileStatus::Kind::WriteFailed);
    return ScoreFileStatus::Success();
}

ScoreFileStatus Remove(const std::filesystem::path& file) {
    if (!DeleteFileW(file.c_str())) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND)
            return ScoreFileStatus::Success();
        return Failure(ScoreFileStatus::Kind::WriteFailed, Errno(e));
    }
    return ScoreFileStatus::Success();
}

#else

Lock::~Lock() {
    Release();
}

Lock::Lock(Lock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

Lock& Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool Lock::Held() const {
    return m_fd >= 0;
}

void Lock::Release() {
    if (m_fd >= 0)
        ::close(m_fd); // the lock goes with the file
    m_fd = -1;
}

ScoreFileStatus Lock::TryTake(const std::filesystem::path& file, bool* held) {
    Release();
    *held = false;
    const int fd = ::open(file.c_str(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0)
        return LastFailure(ScoreFileStatus::Kind::WriteFailed);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failure(ScoreFileStatus::Kind::WriteFailed, ScoreFileStatus::NotAFile);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            return ScoreFileStatus::Success(); // another copy's
        return Failure(ScoreFileStatus::Kind::WriteFailed, e);
    }
    m_fd = fd;
    *held = true;
    return ScoreFileStatus::Success();
}

ScoreFileStatus ReadWhole(const std::filesystem::path& file, std::size_t max, std::string* bytes,
                          Found* found) {
    bytes->clear();
    *found = Found::Missing;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT)
            return ScoreFileStatus::Success();
        // A link (O_NOFOLLOW), or a socket, which cannot be opened.
        struct stat st {};
        if (e == ELOOP || e == ENXIO || (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))) {
            *found = Found::NotAFile;
            return ScoreFileStatus::Success();
        }
        return Failure(ScoreFileStatus::Kind::ReadFailed, e);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const ScoreFileStatus s = LastFailure(ScoreFileStatus::Kind::ReadFailed);
        ::close(fd);
        return s;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        *found = Found::NotAFile;
        return ScoreFileStatus::Success();
    }
    *found = Found::File;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const ScoreFileStatus s = LastFailure(ScoreFileStatus::Kind::ReadFailed);
            ::close(fd);
            return s;
        }
        if (n == 0)
            break;
        bytes->append(buf, std::size_t(n));
        if (bytes->size() > max) {
            bytes->resize(max + 1);
            break;
        }
    }
    ::close(fd);
    return ScoreFileStatus::Success();
}

ScoreFileStatus WriteWhole(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path fresh = file;
    fresh += ".new";
    const int fd =
        ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return LastFailure(ScoreFileStatus::Kind::WriteFailed);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const ScoreFileStatus s =
                Failure(ScoreFileStatus::Kind::WriteFailed, n < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(fresh.c_str());
            return s;
        }
        done += std::size_t(n);
    }
    if (::fdatasync(fd) != 0) {
        const ScoreFileStatus s = LastFailure(ScoreFileStatus::Kind::WriteFailed);
        ::close(fd);
        ::unlink(fresh.c_str());
        return s;
    }
    if (::close(fd) != 0) {
        const ScoreFileStatus s = LastFailure(ScoreFileStatus::Kind::WriteFailed);
        ::unlink(fresh.c_str());
        return s;
    }
    if (::rename(fresh.c_str(), file.c_str()) != 0) {
        const ScoreFileStatus s = LastFailure(ScoreFileStatus::Kind::WriteFailed);
        ::unlink(fresh.c_str());
        return s;
    }
    // The new name is the folder's data: flushed, it survives a power cut.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return ScoreFileStatus::Success();
}

ScoreFileStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // link() would not move a folder; the caller has made sure `to` is free.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return Failure(ScoreFileStatus::Kind::WriteFailed, EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0)
        return LastFailure(ScoreFileStatus::Kind::WriteFailed);
    return ScoreFileStatus::Success();
}

ScoreFileStatus Remove(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
        return LastFailure(ScoreFileStatus::Kind::WriteFailed);
    return ScoreFileStatus::Success();
}

#endif

} // namespace KeepIo
