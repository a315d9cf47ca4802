#pragma once
// The blobby surface where a sum of balls' fields reaches 1 (each ball adds
// radius² / distance²), sampled on a grid and traced by marching squares
// into a triangle mesh. Its buffers are sized once, for the worst case of
// every cell, so a frame's rebuild allocates nothing.
#include <span>
#include <vector>

#include "platform/Math.h"

namespace sq {

struct Mesh;

struct Metaball {
    Vec3 position;
    Vec3 velocity;  // units per second
    float radius = 0.5f;
};

class MetaballSurface {
public:
    // `resolution` samples along x and y (their whole part, at least 2);
    // the spacing is area width / resolution.x in both directions.
    void Setup(const Bounds& area, Vec2 resolution);
    // Traces the surface of `balls` (x, y and radius) into `mesh`.
    void Build(std::span<const Metaball> balls, Mesh& mesh);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // The summed field at sample i + j * Columns(), as the last Build saw it.
    float Sample(int i, int j) const { return samples_[static_cast<size_t>(i + j * columns_)]; }

private:
    int columns_ = 0, rows_ = 0;
    float spacing_ = 1;
    Vec2 origin_;
    std::vector<Vec2> positions_;
    std::vector<float> samples_;
};

}  // namespace sq
