/*
 * Reads the date from an installed clock function, or else from the system clock.
 */
#include "platform/WallClock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace sq {

DateTime WallClock::Now() const {
    if (clock_) return clock_();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            std::min(local.tm_sec, 59)};  // a leap second reads as :59
}

}  // namespace sq
