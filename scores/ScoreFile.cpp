#include "ScoreFile.h"

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include "WindowsErrno.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cwctype>
#include <string>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
int OpenFile(const std::filesystem::path& p, bool write) {
    SetLastError(0);
    const int flags = _O_BINARY | (write ? _O_RDWR | _O_CREAT : _O_RDONLY);
    return _wopen(p.c_str(), flags, _S_IREAD | _S_IWRITE);
}
// A device name (NUL, CON, COM1) opens as a character device, a named pipe
// as a pipe; only a disk file is the score file. _wopen opens no folder.
int NotRegular(int fd) {
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return GetFileType(h) == FILE_TYPE_DISK ? 0 : ScoreFileStatus::NotAFile;
}
// SetLastError(0) before each call: an error the system did not give is
// the C library's own.
int LastError() {
    return ErrnoOfWindowsError(GetLastError(), errno);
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
long long FileSize(int fd) {
    SetLastError(0);
    return _filelengthi64(fd);
}
long long ReadAt(int fd, unsigned char* buf, std::size_t n, std::uint64_t off) {
    SetLastError(0);
    if (_lseeki64(fd, static_cast<long long>(off), SEEK_SET) < 0)
        return -1;
    return _read(fd, buf, static_cast<unsigned>(n));
}
long long WriteAt(int fd, const unsigned char* buf, std::size_t n, std::uint64_t off) {
    SetLastError(0);
    if (_lseeki64(fd, static_cast<long long>(off), SEEK_SET) < 0)
        return -1;
    return _write(fd, buf, static_cast<unsigned>(n));
}
int Flush(int fd) {
    SetLastError(0);
    return _commit(fd);
}
std::int64_t StampOf(int fd) {
    FILETIME written{};
    if (!GetFileTime(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), nullptr, nullptr, &written))
        return 0;
    return (std::int64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime;
}
int CloseFile(int fd) {
    SetLastError(0);
    return _close(fd); // releases the lock with the handle
}
// The names Windows keeps for devices in every folder, with any extension:
// CON cannot even be opened by a program without a console.
bool IsDeviceName(const std::filesystem::path& p) {
    std::wstring stem = p.stem().wstring();
    for (wchar_t& c : stem)
        c = static_cast<wchar_t>(towupper(c));
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL")
        return true;
    return stem.size() == 4 &&
           (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
           stem[3] >= L'1' && stem[3] <= L'9';
}
#else
// Never blocks: a pipe in the file's place would otherwise hold the open
// until some other program opens its other end, and a terminal must not
// become the program's.
int OpenFile(const std::filesystem::path& p, bool write) {
    const int flags = write ? O_RDWR | O_CREAT : O_RDONLY;
    const int fd = ::open(p.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
int NotRegular(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    if (S_ISREG(st.st_mode))
        return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : ScoreFileStatus::NotAFile;
}
int LastError() {
    return errno;
}
bool IsDeviceName(const std::filesystem::path&) {
    return false; // a device is reached through its file in the tree
}
bool TryLock(int fd, bool exclusive, bool* unsupported) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
        return true;
    *unsupported = errno != EWOULDBLOCK && errno != EINTR;
    return false;
}
long long FileSize(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}
long long ReadAt(int fd, unsigned char* buf, std::size_t n, std::uint64_t off) {
    return ::pread(fd, buf, n, static_cast<off_t>(off));
}
long long WriteAt(int fd, const unsigned char* buf, std::size_t n, std::uint64_t off) {
    return ::pwrite(fd, buf, n, static_cast<off_t>(off));
}
int Flush(int) {
    return 0; // the data is the system's once written; close reports the rest
}
std::int64_t StampOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return 0;
    return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}
int CloseFile(int fd) {
    return ::close(fd);
}
#endif

// What stands in the file's place when opening it failed: a device, a folder or
// something else that is no file explains the failure better than the
// system's answer (Windows says "access denied" for a folder; Linux
// cannot open a socket at all), and so does a name too long to be a file's.
int WhyNotOpened(const std::filesystem::path& file, int error) {
    if (IsDeviceName(file))
        return ScoreFileStatus::NotAFile;
    // No file system here takes a name longer than 255 units (Wine answers
    // such a name with "path not found").
    for (const auto& part : file)
        if (part.native().size() > 255)
            return ENAMETOOLONG;
    std::error_code ec;
    const auto st = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(st) || std::filesystem::is_regular_file(st))
        return error;
    return std::filesystem::is_directory(st) ? EISDIR : ScoreFileStatus::NotAFile;
}

} // namespace

ScoreFileStatus ScoreFile::Failure(ScoreFileStatus::Kind kind, int error) {
    if (error == 0)
        error = EIO;
    std::string reason;
    if (error == ScoreFileStatus::NotAFile)
        reason = "not a regular file";
    else if (error == ScoreFileStatus::QuotaExceeded && error < 0)
        reason = "disk quota exceeded";
    else
        reason = std::generic_category().message(error);
    return {kind, reason, error};
}

ScoreFileStatus ScoreFile::Open(const std::filesystem::path& file, Mode mode,
                                ScoreFileStatus::Kind failKind, std::chrono::milliseconds wait) {
    const bool write = mode == Mode::ReadWrite;
    errno = 0;
    m_fd = OpenFile(file, write);
    if (m_fd < 0)
        return Failure(failKind, WhyNotOpened(file, LastError()));
    if (const int notRegular = NotRegular(m_fd)) {
        CloseFile(m_fd);
        m_fd = -1;
        return Failure(failKind, notRegular);
    }
    const auto until = std::chrono::steady_clock::now() + wait;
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

ScoreFileStatus ScoreFile::ReadFrom(std::uint64_t offset, unsigned char* buf, std::size_t size,
                                    std::size_t* got) {
    *got = 0;
    while (*got < size) {
        errno = 0;
        const long long n = ReadAt(m_fd, buf + *got, size - *got, offset + *got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failure(ScoreFileStatus::Kind::ReadFailed, LastError());
        if (n == 0)
            break;
        *got += static_cast<std::size_t>(n);
    }
    return ScoreFileStatus::Success();
}

ScoreFileStatus ScoreFile::Size(std::uint64_t* size) {
    errno = 0;
    const long long n = FileSize(m_fd);
    if (n < 0)
        return Failure(ScoreFileStatus::Kind::ReadFailed, LastError());
    *size = static_cast<std::uint64_t>(n);
    return ScoreFileStatus::Success();
}

ScoreFileStatus ScoreFile::Append(const unsigned char* buf, std::size_t size) {
    std::uint64_t end = 0;
    if (const auto st = Size(&end); !st.Ok())
        return {ScoreFileStatus::Kind::WriteFailed, st.reason, st.error};
    return WriteFrom(end, buf, size);
}

ScoreFileStatus ScoreFile::WriteFrom(std::uint64_t offset, const unsigned char* buf,
                                     std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        errno = 0;
        const long long n = WriteAt(m_fd, buf + done, size - done, offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Failure(ScoreFileStatus::Kind::WriteFailed, LastError());
        done += static_cast<std::size_t>(n);
    }
    if (Flush(m_fd) != 0)
        return Failure(ScoreFileStatus::Kind::WriteFailed, LastError());
    return ScoreFileStatus::Success();
}

std::int64_t ScoreFile::Stamp() const {
    return m_fd < 0 ? 0 : StampOf(m_fd);
}

ScoreFileStatus ScoreFile::Close() {
    if (m_fd < 0)
        return ScoreFileStatus::Success();
    errno = 0;
    const int rc = CloseFile(m_fd);
    m_fd = -1;
    if (rc != 0)
        return Failure(ScoreFileStatus::Kind::WriteFailed, LastError());
    return ScoreFileStatus::Success();
}
