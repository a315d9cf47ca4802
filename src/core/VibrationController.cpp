#include "core/VibrationController.h"

#include "platform/Vibrator.h"

namespace sq {
namespace {

// The length of a phone's default tick.
constexpr long kDefaultMilliseconds = 40;

}  // namespace

void VibrationController::Vibrate(Vibrator& vibrator) { vibrator.Vibrate(kDefaultMilliseconds); }

void VibrationController::Vibrate(Vibrator& vibrator, long milliseconds) { vibrator.Vibrate(milliseconds); }

void VibrationController::Vibrate(Vibrator& vibrator, std::span<const long> pattern, int /*repeat*/) {
    // A controller rumble has no off phases; the pattern's total "on" time
    // as one rumble is the nearest feeling.
    long on = 0;
    for (size_t i = 1; i < pattern.size(); i += 2)
        if (pattern[i] > 0) on += pattern[i];
    vibrator.Vibrate(on);
}

bool VibrationController::HasVibrator(const Vibrator& vibrator) { return vibrator.HasVibrator(); }

void VibrationController::Cancel(Vibrator& vibrator) { vibrator.Cancel(); }

}  // namespace sq
