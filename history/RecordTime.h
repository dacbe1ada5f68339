#pragma once

#include <optional>
#include <string>
#include <string_view>

// The local date and time a game was recorded, with the local clock's
// offset from UTC, so that the moment is unambiguous and reads as the
// player saw it: "2026-12-26T09:41:14+01:00".
struct RecordTime {
    int year = 1970; // 1970..9999
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int offsetMinutes = 0; // east of UTC, within ±14 hours

    // Whether every field is within its range (the day within its month).
    bool Valid() const;
    std::string Text() const;
    // Exactly the text Text() writes, with valid fields; nothing else.
    static std::optional<RecordTime> Parse(std::string_view text);

    friend bool operator==(const RecordTime&, const RecordTime&) = default;
};
