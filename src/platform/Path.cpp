#include "platform/Path.h"

#include <algorithm>

namespace sq {
namespace {

// Segments per span of a curve: enough that the polyline's corners stay
// below a pixel on spans a screen wide.
constexpr int kCurveSamplesPerSpan = 24;

Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

}  // namespace

Path::Path(std::vector<Vec3> points, PathShape shape) : points_(std::move(points)) {
    if (points_.empty()) return;
    if (shape == PathShape::Straight || points_.size() < 3) {
        samples_ = points_;
    } else {
        const size_t n = points_.size();
        samples_.reserve((n - 1) * kCurveSamplesPerSpan + 1);
        for (size_t i = 0; i + 1 < n; ++i) {
            // The ends are mirrored so the curve leaves the first point and
            // reaches the last one heading along their spans.
            const Vec3 p1 = points_[i];
            const Vec3 p2 = points_[i + 1];
            const Vec3 p0 = i > 0 ? points_[i - 1] : p1 * 2 - p2;
            const Vec3 p3 = i + 2 < n ? points_[i + 2] : p2 * 2 - p1;
            for (int s = 0; s < kCurveSamplesPerSpan; ++s)
                samples_.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / kCurveSamplesPerSpan));
        }
        samples_.push_back(points_.back());
    }
    cumulative_.reserve(samples_.size());
    float total = 0;
    cumulative_.push_back(0);
    for (size_t i = 1; i < samples_.size(); ++i) {
        total += Vec3::Distance(samples_[i - 1], samples_[i]);
        cumulative_.push_back(total);
    }
}

Vec3 Path::At(float t) const {
    if (samples_.empty()) return {};
    const float length = Length();
    if (samples_.size() == 1 || length <= 0) return samples_.front();
    const float d = Clamp01(t) * length;
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    if (it == cumulative_.end()) return samples_.back();
    const size_t i = static_cast<size_t>(it - cumulative_.begin());  // d < cumulative_[i], i >= 1
    const float span = cumulative_[i] - cumulative_[i - 1];
    const float k = span > 0 ? (d - cumulative_[i - 1]) / span : 0;
    return Vec3::Lerp(samples_[i - 1], samples_[i], k);
}

Vec2 Path::Direction(float t) const {
    if (samples_.size() < 2 || Length() <= 0) return {};
    const float d = Clamp01(t) * Length();
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    size_t i = it == cumulative_.end() ? samples_.size() - 1 : static_cast<size_t>(it - cumulative_.begin());
    // Zero-length spans (repeated points) give no heading: look for one.
    for (size_t j = i; j < samples_.size(); ++j) {
        Vec2 dir = (samples_[j] - samples_[j - 1]).xy().Normalized();
        if (dir.SqrLength() > 0) return dir;
    }
    for (size_t j = i; j >= 1; --j) {
        Vec2 dir = (samples_[j] - samples_[j - 1]).xy().Normalized();
        if (dir.SqrLength() > 0) return dir;
    }
    return {};
}

}  // namespace sq
