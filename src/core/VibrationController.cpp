#include "core/VibrationController.h"

#include "platform/Rumble.h"

namespace sq {
namespace {

// The length of a phone's default tick.
constexpr long kDefaultMilliseconds = 40;
// Longer requests are a mistake (a pattern with a typo); a rumble that
// never stops is worse than a short one.
constexpr long kMaxMilliseconds = 5000;

struct Record {
    int requests = 0;
    long lastMilliseconds = 0;
};

Record& TheRecord() {
    static Record record;
    return record;
}

void Request(long milliseconds) {
    if (milliseconds <= 0) return;
    if (milliseconds > kMaxMilliseconds) milliseconds = kMaxMilliseconds;
    Record& r = TheRecord();
    ++r.requests;
    r.lastMilliseconds = milliseconds;
    RumbleControllers(static_cast<int>(milliseconds));
}

}  // namespace

void VibrationController::Vibrate() { Request(kDefaultMilliseconds); }

void VibrationController::Vibrate(long milliseconds) { Request(milliseconds); }

void VibrationController::Vibrate(std::span<const long> pattern, int /*repeat*/) {
    // A controller rumble has no off phases; the pattern's total "on" time
    // as one rumble is the nearest feeling.
    long on = 0;
    for (size_t i = 1; i < pattern.size(); i += 2)
        if (pattern[i] > 0) on += pattern[i];
    Request(on);
}

bool VibrationController::HasVibrator() { return ControllerCanRumble(); }

void VibrationController::Cancel() { StopControllerRumble(); }

int VibrationController::RequestCount() { return TheRecord().requests; }

long VibrationController::LastMilliseconds() { return TheRecord().lastMilliseconds; }

void VibrationController::ClearRecord() { TheRecord() = Record{}; }

}  // namespace sq
