#include "ScoreFile.h"

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// How long a game waits for another one to finish its read and write,
// which take milliseconds; a game stopped in the middle must not hang this
// one for ever.
constexpr auto LockWait = std::chrono::seconds(5);

#ifdef _WIN32
int OpenFile(const std::filesystem::path& p, bool write) {
    const int flags = _O_BINARY | (write ? _O_RDWR | _O_CREAT : _O_RDONLY);
    return _wopen(p.c_str(), flags, _S_IREAD | _S_IWRITE);
}
// One byte far beyond any data is the lock: Windows locks are mandatory,
// and locking the table itself would keep other programs from reading it.
bool TryLock(int fd, bool exclusive, bool* unsupported) {
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    OVERLAPPED at{};
    at.OffsetHigh = 0x7FFFFFFF;
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(h, flags, 0, 1, 0, &at))
        return true;
    *unsupported = GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING;
    return false;
}
long long ReadAt(int fd, unsigned char* buf, std::size_t n, std::size_t off) {
    if (_lseeki64(fd, static_cast<long long>(off), SEEK_SET) < 0)
        return -1;
    return _read(fd, buf, static_cast<unsigned>(n));
}
long long WriteAt(int fd, const unsigned char* buf, std::size_t n, std::size_t off) {
    if (_lseeki64(fd, static_cast<long long>(off), SEEK_SET) < 0)
        return -1;
    return _write(fd, buf, static_cast<unsigned>(n));
}
int Flush(int fd) {
    return _commit(fd);
}
int CloseFile(int fd) {
    return _close(fd); // releases the lock with the handle
}
#else
int OpenFile(const std::filesystem::path& p, bool write) {
    return ::open(p.c_str(), (write ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC, 0644);
}
bool TryLock(int fd, bool exclusive, bool* unsupported) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
        return true;
    *unsupported = errno != EWOULDBLOCK && errno != EINTR;
    return false;
}
long long ReadAt(int fd, unsigned char* buf, std::size_t n, std::size_t off) {
    return ::pread(fd, buf, n, static_cast<off_t>(off));
}
long long WriteAt(int fd, const unsigned char* buf, std::size_t n, std::size_t off) {
    return ::pwrite(fd, buf, n, static_cast<off_t>(off));
}
int Flush(int) {
    return 0; // the data is the system's once written; close reports the rest
}
int CloseFile(int fd) {
    return ::close(fd);
}
#endif

} // namespace

ScoreFileStatus ScoreFile::Failure(ScoreFileStatus::Kind kind, int error) {
    if (error == 0)
        error = EIO;
    return {kind, std::generic_category().message(error), error};
}

ScoreFileStatus ScoreFile::Open(const std::filesystem::path& file, Mode mode,
                                ScoreFileStatus::Kind failKind) {
    const bool write = mode == Mode::ReadWrite;
    errno = 0;
    m_fd = OpenFile(file, write);
    if (m_fd < 0) {
        int error = errno;
        // Windows answers a folder in the file's place with "access denied".
        std::error_code ec;
        if (error == EACCES && std::filesystem::is_directory(file, ec))
            error = EISDIR;
        return Failure(failKind, error);
    }
    const auto until = std::chrono::steady_clock::now() + LockWait;
    for (;;) {
        bool unsupported = false;
        if (TryLock(m_fd, write, &unsupported) || unsupported)
            break; // a file system without locks is used as it is
        if (std::chrono::steady_clock::now() >= until) {
            CloseFile(m_fd);
            m_fd = -1;
            return Failure(failKind, EBUSY);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ScoreFileStatus::Success();
}

ScoreFile::~ScoreFile() {
    if (m_fd >= 0)
        CloseFile(m_fd);
}

ScoreFileStatus ScoreFile::ReadStart(unsigned char* buf, std::size_t size, std::size_t* got) {
    *got = 0;
    while (*got < size) {
        errno = 0;
        const long long n = ReadAt(m_fd, buf + *got, size - *got, *got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failure(ScoreFileStatus::Kind::ReadFailed, errno);
        if (n == 0)
            break;
        *got += static_cast<std::size_t>(n);
    }
    return ScoreFileStatus::Success();
}

ScoreFileStatus ScoreFile::WriteStart(const unsigned char* buf, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        errno = 0;
        const long long n = WriteAt(m_fd, buf + done, size - done, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Failure(ScoreFileStatus::Kind::WriteFailed, errno);
        done += static_cast<std::size_t>(n);
    }
    if (Flush(m_fd) != 0)
        return Failure(ScoreFileStatus::Kind::WriteFailed, errno);
    return ScoreFileStatus::Success();
}

ScoreFileStatus ScoreFile::Close() {
    if (m_fd < 0)
        return ScoreFileStatus::Success();
    errno = 0;
    const int rc = CloseFile(m_fd);
    m_fd = -1;
    if (rc != 0)
        return Failure(ScoreFileStatus::Kind::WriteFailed, errno);
    return ScoreFileStatus::Success();
}
