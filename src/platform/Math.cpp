/*
 * Holds the vector and colour helpers that are not inline: angles in degrees, text output and hex
 * colour parsing.
 */
#include "platform/Math.h"

#include <cstdio>
#include <cstdlib>

namespace sq {

float Vec2::Angle(Vec2 a, Vec2 b) {
    float denom = std::sqrt(a.SqrLength() * b.SqrLength());
    // A zero-length vector has no direction, so the angle is 0 instead of a division by zero.
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    return std::acos(Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float Vec2::SignedAngle(Vec2 a, Vec2 b) {
    float angle = Angle(a, b);
    return Cross(a, b) < 0 ? -angle : angle;
}

std::string Vec3::ToString() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", x, y, z);
    return buffer;
}

bool Color::FromHex(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    auto byte = [&](size_t at) { return static_cast<float>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    if (text.size() == 7) {
        out = {byte(1), byte(3), byte(5), 1.0f};
    } else {
        // Alpha comes first in the long form: "#80ff0000" is red at about half alpha.
        out = {byte(3), byte(5), byte(7), byte(1)};
    }
    return true;
}

}  // namespace sq
