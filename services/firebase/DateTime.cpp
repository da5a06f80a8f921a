/*
 * Converts between milliseconds since 1970 and calendar text, in UTC with no time zone handling.
 * Formatting goes through Split, which separates the day count from the time of day and hands the
 * days to CivilFromDays. Parsing goes the other way: ParseIso checks the text, then DaysFromCivil
 * gives the day count.
 */
#include "services/firebase/DateTime.h"

#include <cstdio>

namespace fl::firebase {
namespace {

struct Civil {
    int year;
    unsigned month, day;
};

// Days since 1970-01-01 for a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    // For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

Civil CivilFromDays(int64_t z) {
    z += 719468;
    // Division truncates toward zero, so negative values are shifted first to round down. That
    // keeps doe within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the shifted year: January and February belong to the next calendar year.
    return {static_cast<int>(y + (m <= 2)), m, d};
}

struct Parts {
    Civil date;
    int hour, minute, second, millisecond;
};

Parts Split(int64_t ms) {
    int64_t days = ms / 86400000;
    int64_t rest = ms % 86400000;
    // The remainder of a negative time is negative. For -1 ms, rest becomes 86399999 and days -1,
    // giving 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    return {CivilFromDays(days), static_cast<int>(rest / 3600000), static_cast<int>(rest / 60000 % 60),
            static_cast<int>(rest / 1000 % 60), static_cast<int>(rest % 1000)};
}

}  // namespace

std::string DateTime::ToString() const {
    const Parts p = Split(unixMilliseconds);
    // Hours 0 and 12 both show as 12, and hour 13 shows as 1.
    const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%u/%u/%04d %d:%02d:%02d %s", p.date.month, p.date.day, p.date.year,
                  hour12, p.minute, p.second, p.hour < 12 ? "AM" : "PM");
    return buffer;
}

std::string DateTime::ToIsoString() const {
    const Parts p = Split(unixMilliseconds);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", p.date.year, p.date.month,
                  p.date.day, p.hour, p.minute, p.second, p.millisecond);
    return buffer;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss[.fff]Z, checked character by character.
    auto digits = [&](size_t at, size_t count, int& out) {
        // The bounds check comes first, so short text fails instead of being read past its end.
        if (at + count > text.size()) return false;
        out = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    auto is = [&](size_t at, char c) { return at < text.size() && text[at] == c; };
    int year, month, day, hour, minute, second, millis = 0;
    if (!digits(0, 4, year) || !is(4, '-') || !digits(5, 2, month) || !is(7, '-') || !digits(8, 2, day) ||
        !is(10, 'T') || !digits(11, 2, hour) || !is(13, ':') || !digits(14, 2, minute) || !is(16, ':') ||
        !digits(17, 2, second))
        return std::nullopt;
    size_t at = 19;
    // A fraction must have exactly three digits; at then moves from 19 to 23, where the Z is
    // expected.
    if (is(at, '.')) {
        if (!digits(at + 1, 3, millis)) return std::nullopt;
        at += 4;
    }
    // Z must be the last character, so trailing text is refused.
    if (!is(at, 'Z') || at + 1 != text.size()) return std::nullopt;
    // The month range must be checked before kDays[month - 1] is read below.
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table allows 29 days in February, and the second test refuses day 29 outside leap years:
    // 2000-02-29 passes, 1900-02-29 does not.
    if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return std::nullopt;
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime{days * 86400000 + hour * 3600000LL + minute * 60000LL + second * 1000LL + millis};
}

}  // namespace fl::firebase
