#pragma once
// A designer preset of a damped spring (see Spring::Parameters).
#include <string>

namespace sq {

struct SpringIdentity {
    std::string IdentityLabel;
    float Frequency = 2.0f;         // oscillations per second
    float PercentageDecay = 0.76f;  // fraction of the swing left after TimeDecay
    float TimeDecay = 0.452f;       // seconds
};

}  // namespace sq
