#pragma once

#include "ScoreFileStatus.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The platform's file functions for the kept games, the one place that
// calls them (wide-character paths, MoveFileEx and LockFileEx on Windows;
// fsync, rename and flock elsewhere). Failures carry the system's reason
// as ScoreFileStatus does for hs.dat.
namespace KeepIo {

// An exclusive lock on a file, held from TryTake until the object goes;
// the system lets go of it when the process ends, however it ends.
class Lock {
public:
    Lock() = default;
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    // The lock goes with the object: the one moved from holds none.
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;

    // Creates the file when missing and takes its lock without waiting;
    // *held is false when another process holds it (the status is Ok
    // then).
    ScoreFileStatus TryTake(const std::filesystem::path& file, bool* held);
    bool Held() const;
    void Release();

private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

enum class Found { Missing, File, NotAFile };

// Reads the whole of a regular file, at most max + 1 bytes of it (so that
// the caller sees it is too long). Opening never blocks: a pipe or a
// device in the file's place is reported as NotAFile before a byte is
// read, and so are a folder and a link.
ScoreFileStatus ReadWhole(const std::filesystem::path& file, std::size_t max, std::string* bytes,
                          Found* found);

// Writes the file whole or not at all: the bytes go to a new file beside
// it, which is flushed to the disk and then renamed over the old one (the
// folder is flushed too, where the system needs that for the rename to
// survive a power cut).
ScoreFileStatus WriteWhole(const std::filesystem::path& file, std::string_view bytes);

// Gives a file (or whatever stands at the path) another name in the same
// folder; fails rather than replace anything at `to`.
ScoreFileStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file; a missing one is no failure.
ScoreFileStatus Remove(const std::filesystem::path& file);

} // namespace KeepIo
