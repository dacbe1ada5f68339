#pragma once

#include <cerrno>
#include <string>

// The outcome of an operation on the high-score file. On failure, reason
// holds the system's own words; the caller decides what the player sees.
struct ScoreFileStatus {
    enum class Kind { Ok, ReadFailed, WriteFailed };
    Kind kind = Kind::Ok;
    std::string reason; // the system's words for error
    int error = 0;      // the errno value, or one of the codes below

    // Something other than a regular file or a folder stands in the file's
    // place: a pipe, a device (/dev/null, NUL, CON) or a socket.
    static constexpr int NotAFile = -1;
    // Over the disk quota; Windows' C library has no errno value for it.
#ifdef EDQUOT
    static constexpr int QuotaExceeded = EDQUOT;
#else
    static constexpr int QuotaExceeded = -2;
#endif

    bool Ok() const {
        return kind == Kind::Ok;
    }
    static ScoreFileStatus Success() {
        return {};
    }
};
