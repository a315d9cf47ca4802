// The window icon: the blob on a clear ground, with dark eyes and smooth edges.
#include <gtest/gtest.h>

#include "presentation/WindowIcon.h"

namespace sq {
namespace {

TEST(WindowIconTest, TheBlobSitsOnAClearGroundWithDarkEyesAndSmoothEdges) {
    constexpr int kSize = 64;
    const std::vector<uint8_t> icon = DrawWindowIcon(kSize);
    ASSERT_EQ(icon.size(), static_cast<size_t>(kSize * kSize * 4));
    auto at = [&](int x, int y) { return &icon[static_cast<size_t>(y * kSize + x) * 4]; };
    EXPECT_EQ(at(0, 0)[3], 0);                 // the corner is clear
    EXPECT_EQ(at(32, 50)[3], 255);             // the body below the eyes is solid
    EXPECT_GT(at(32, 50)[0], 230);             // and pink
    EXPECT_LT(at(24, 34)[0], 80);              // an eye is dark
    // Somewhere along the body's left edge a pixel is only partly covered.
    int partial = 0;
    for (int x = 0; x < 16; ++x) partial += at(x, 36)[3] > 0 && at(x, 36)[3] < 255;
    EXPECT_GE(partial, 1);
}

}  // namespace
}  // namespace sq
