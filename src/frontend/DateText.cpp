/*
 * Converts between calendar dates, fixed-width text and a count of seconds, and can pin a clock to
 * a chosen date. Parsing checks the layout, then the digits, then the calendar. The arithmetic
 * goes through a day number counted from 1970, which makes differences and ordering plain
 * subtraction. It expects real dates and does not check them itself.
 */
#include "frontend/DateText.h"

#include <algorithm>
#include <cstdio>

namespace sq {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days makes every day of an unknown month invalid and keeps the table index in range.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls last. 1 January 1970 becomes year 1969: era 4, yoe 369, doy 306, doe 135080, which
    // gives day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    // Division cuts towards zero, so negative days are shifted first to round the era down and
    // keep doe within 0..146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Reads exactly `count` digits at `at`.
bool Digits(std::string_view text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

}  // namespace

bool DateText::IsValid(const DateTime& d) {
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month) && d.hour >= 0 &&
           d.hour <= 23 && d.minute >= 0 && d.minute <= 59 && d.second >= 0 && d.second <= 59;
}

std::string DateText::Format(const DateTime& d) {
    char text[32];
    // The clamps hold each field to its width, so the text is 19 characters and fits the buffer.
    // They do not make a date real: month 13 is written as 13.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", std::clamp(d.month, 0, 99),
                  std::clamp(d.day, 0, 99), std::clamp(d.year, 0, 9999), std::clamp(d.hour, 0, 99),
                  std::clamp(d.minute, 0, 99), std::clamp(d.second, 0, 99));
    return text;
}

std::optional<DateTime> DateText::Parse(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    // 0123456789012345678
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    DateTime d;
    if (!Digits(text, 0, 2, d.month) || !Digits(text, 3, 2, d.day) || !Digits(text, 6, 4, d.year) ||
        !Digits(text, 11, 2, d.hour) || !Digits(text, 14, 2, d.minute) || !Digits(text, 17, 2, d.second))
        return std::nullopt;
    if (!IsValid(d)) return std::nullopt;
    return d;
}

int64_t DateText::ToSeconds(const DateTime& d) {
    return DaysFromCivil(d.year, d.month, d.day) * kSecondsPerDay + d.hour * 3600 + d.minute * 60 + d.second;
}

DateTime DateText::FromSeconds(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    // Times before 1970 leave a negative remainder, so a day is borrowed: -1 becomes day -1 with
    // 86399 seconds, or 23:59:59 on 31 December 1969.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    DateTime d;
    CivilFromDays(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(rest / 3600);
    d.minute = static_cast<int>(rest / 60 % 60);
    d.second = static_cast<int>(rest % 60);
    return d;
}

int64_t DateText::DaysBetween(const DateTime& from, const DateTime& to) {
    return DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day);
}

FixedClock::FixedClock(WallClock& clock, DateTime now) : clock_(clock), now_(now) {
    // The callback reads now_ through this object, so SetNow and Advance take effect at once. The
    // clock must outlive this scope, and the destructor replaces the callback before now_ is gone.
    clock_.Set([this] { return now_; });
}

FixedClock::~FixedClock() { clock_.Set({}); }

}  // namespace sq
