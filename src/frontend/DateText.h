#pragma once
// Dates as the preferences store keeps them: "MM/dd/yyyy HH:mm:ss" (24-hour
// clock, no locale: the same digits on every device). Real dates come from
// the engine's WallClock; tests fix it with a FixedClock scope so they are
// deterministic.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/WallClock.h"

namespace sq {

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

// Fixes a clock at a date while it lives (move it with SetNow/Advance).
class FixedClock {
public:
    FixedClock(WallClock& clock, DateTime now);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    void SetNow(DateTime now) { now_ = now; }
    void Advance(int64_t seconds) { now_ = DateText::FromSeconds(DateText::ToSeconds(now_) + seconds); }

private:
    WallClock& clock_;
    DateTime now_;
};

}  // namespace sq
