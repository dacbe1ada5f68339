#include "RecordTime.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool Leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysIn(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : days[m - 1];
}
// Exactly n decimal digits.
bool Digits(std::string_view text, std::size_t at, std::size_t n, int& value) {
    if (at + n > text.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}
} // namespace

bool RecordTime::Valid() const {
    return year >= 1970 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysIn(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59 && offsetMinutes >= -14 * 60 && offsetMinutes <= 14 * 60;
}

std::string RecordTime::Text() const {
    char buf[40];
    const int off = std::abs(offsetMinutes);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", year, month, day,
                  hour, minute, second, offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
    return buf;
}

std::optional<RecordTime> RecordTime::Parse(std::string_view t) {
    // 2026-12-26T09:41:14+01:00
    if (t.size() != 25 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
        t[16] != ':' || (t[19] != '+' && t[19] != '-') || t[22] != ':')
        return std::nullopt;
    RecordTime r;
    int oh = 0, om = 0;
    if (!Digits(t, 0, 4, r.year) || !Digits(t, 5, 2, r.month) || !Digits(t, 8, 2, r.day) ||
        !Digits(t, 11, 2, r.hour) || !Digits(t, 14, 2, r.minute) || !Digits(t, 17, 2, r.second) ||
        !Digits(t, 20, 2, oh) || !Digits(t, 23, 2, om) || om > 59)
        return std::nullopt;
    r.offsetMinutes = (t[19] == '-' ? -1 : 1) * (oh * 60 + om);
    // "-00:00" would not read back as written.
    if (t[19] == '-' && r.offsetMinutes == 0)
        return std::nullopt;
    if (!r.Valid())
        return std::nullopt;
    return r;
}
