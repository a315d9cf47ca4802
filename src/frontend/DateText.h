#pragma once
// Dates as the preferences store keeps them: "MM/dd/yyyy HH:mm:ss" (24-hour
// clock, no locale: the same digits on every device), and the one clock the
// game reads real dates from.
//
// Only what is stored as a real date (the daily login check, the special
// level's time stamp) reads the clock; game logic runs on game time. Tests
// fix the clock with Clock::Set (or a FixedClock scope) so they are deterministic.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sq {

struct DateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;
    auto operator<=>(const DateTime&) const = default;
};

class DateText {
public:
    // "MM/dd/yyyy HH:mm:ss", every field zero-padded; years outside 0..9999
    // are clamped into it.
    static std::string Format(const DateTime& date);
    // Exactly that pattern and a real calendar date (no 30 February), or nothing.
    static std::optional<DateTime> Parse(std::string_view text);

    // Seconds since 1970-01-01 00:00:00 of the same (local) calendar; for
    // differences and ordering.
    static int64_t ToSeconds(const DateTime& date);
    static DateTime FromSeconds(int64_t seconds);
    static int64_t SecondsBetween(const DateTime& from, const DateTime& to) { return ToSeconds(to) - ToSeconds(from); }
    // Calendar days from `from`'s date to `to`'s date (times of day ignored).
    static int64_t DaysBetween(const DateTime& from, const DateTime& to);
    static bool IsValid(const DateTime& date);
};

class Clock {
public:
    // The local date and time now: the system's, or the one set for a test.
    static DateTime Now();
    // Replaces the clock; an empty function goes back to the system's.
    static void Set(std::function<DateTime()> clock);
};

// Fixes the clock at a date while it lives (advance it with Set/Advance).
class FixedClock {
public:
    explicit FixedClock(DateTime now);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    void SetNow(DateTime now) { now_ = now; }
    void Advance(int64_t seconds) { now_ = DateText::FromSeconds(DateText::ToSeconds(now_) + seconds); }

private:
    DateTime now_;
};

}  // namespace sq
