#pragma once

#include "ScoreFileStatus.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>

// A file of the game's own (the score file, the history of games) opened
// for one operation and locked while it is open, so that two games started
// from the same folder take turns: readers share the lock, a writer holds
// it alone from its read to its write. The lock is the system's, so a game
// that crashes gives it up with its process. This is the one place that
// calls the platform's file functions (wide-character paths on Windows).
class ScoreFile {
public:
    enum class Mode {
        Read,      // the file must exist; a shared lock
        ReadWrite, // created empty when absent; an exclusive lock
    };

    // How long a game waits for another one to finish its read and write,
    // which take milliseconds; a game stopped in the middle must not hang
    // this one for ever.
    static constexpr std::chrono::milliseconds DefaultLockWait{5000};

    // Opens and locks; a failure is reported as failKind with the
    // system's reason. Opening never blocks, and anything but a regular
    // file (a folder, a pipe, a device, a socket) is refused before a byte
    // is read or written. Waits at most `wait` for another game to let go
    // of the lock, then reports the file busy.
    ScoreFileStatus Open(const std::filesystem::path& file, Mode mode,
                         ScoreFileStatus::Kind failKind,
                         std::chrono::milliseconds wait = DefaultLockWait);
    ~ScoreFile();
    ScoreFile() = default;
    ScoreFile(const ScoreFile&) = delete;
    ScoreFile& operator=(const ScoreFile&) = delete;

    // Reads up to size bytes from the start; *got is how many arrived.
    ScoreFileStatus ReadStart(unsigned char* buf, std::size_t size, std::size_t* got) {
        return ReadFrom(0, buf, size, got);
    }
    // Reads up to size bytes from offset on.
    ScoreFileStatus ReadFrom(std::uint64_t offset, unsigned char* buf, std::size_t size,
                             std::size_t* got);
    // Writes the bytes over the start of the file, which is never shortened.
    ScoreFileStatus WriteStart(const unsigned char* buf, std::size_t size) {
        return WriteFrom(0, buf, size);
    }
    // Writes the bytes at the file's end (ReadWrite only: the exclusive lock
    // keeps every other writer out meanwhile).
    ScoreFileStatus Append(const unsigned char* buf, std::size_t size);
    // The file's length in bytes now.
    ScoreFileStatus Size(std::uint64_t* size);
    // When the file was last written, in the system's finest unit, read
    // through the open file; 0 when the system cannot say. Two stamps are
    // only compared for equality.
    std::int64_t Stamp() const;
    // Closes, releasing the lock; a failure here can mean lost data.
    ScoreFileStatus Close();

private:
    ScoreFileStatus WriteFrom(std::uint64_t offset, const unsigned char* buf, std::size_t size);
    // errno value -> the status, with the system's words.
    static ScoreFileStatus Failure(ScoreFileStatus::Kind kind, int error);

    int m_fd = -1;
};
