#pragma once
// The local date and time, for what is stored as a real date (the daily
// login check, the special level's time stamp); game logic runs on game
// time (Time.h). One per engine: a headless run fixes its own calendar so it
// replays bit for bit, and never the one a windowed engine beside it reads.
#include <functional>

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

class WallClock {
public:
    // The system's local date and time, or the one set.
    DateTime Now() const;
    // Replaces the clock; an empty function goes back to the system's.
    void Set(std::function<DateTime()> clock) { clock_ = std::move(clock); }

private:
    std::function<DateTime()> clock_;
};

}  // namespace sq
