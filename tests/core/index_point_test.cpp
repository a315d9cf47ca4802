/*
 * Checks how IndexPoint2D turns grid points into array slots, and its arithmetic and conversions.
 * The banded index numbers the points near the grid's edge and gives -1 inside; hand-worked cases
 * fix known values, then a sweep over many grid sizes works out which points are inside and counts
 * the others in step with the function.
 */
#include <gtest/gtest.h>

#include "core/IndexPoint2D.h"

namespace sq {
namespace {

// nc and nr count cells, so points run from 0 to nc and 0 to nr inclusive; cs is the cell size.
struct BandCase {
    int nc, nr, cs, x, y, expected;
};

TEST(IndexPoint2D, BandIndexKnownPoints) {
    // In the first grid only (5, 5) is inside. Rows 0 to 4 fill 5 * 11 = 55 slots, so (4, 5) is 55
    // + 4 = 59 and (6, 5) follows at 60.
    const BandCase cases[] = {
        // 10 x 10 cells of 6 units: a band 4 points deep.
        {10, 10, 6, 5, 5, -1},
        {10, 10, 6, 4, 5, 59},
        {10, 10, 6, 6, 5, 60},
        {10, 10, 6, 0, 7, 76},
        {10, 10, 6, 10, 10, 119},
        // 12 x 8 cells of 8 units: a band 3 points deep.
        {12, 8, 8, 4, 4, -1},
        {12, 8, 8, 5, 4, -1},
        {12, 8, 8, 6, 4, -1},
        {12, 8, 8, 7, 4, -1},
        {12, 8, 8, 8, 4, -1},
        {12, 8, 8, 3, 4, 55},
        {12, 8, 8, 9, 4, 56},
        {12, 8, 8, 0, 5, 60},
        {12, 8, 8, 12, 8, 111},
    };
    for (const BandCase& c : cases)
        EXPECT_EQ(IndexPoint2D::Get1DIndexII(c.x, c.y, c.nc, c.nr, c.cs), c.expected)
            << "grid " << c.nc << "x" << c.nr << " cs " << c.cs << " point (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(IndexPoint2D::Get1DIndexII(IndexPoint2D{9, 4}, 12, 8, 8), 56);
}

// Deform points live in an array of exactly the stored count: a gap wastes a
// slot and a repeat makes two grid points share (and fight over) one spring.
TEST(IndexPoint2D, BandIndicesAreDenseInRowMajorOrderForEveryGrid) {
    for (int cs = 1; cs <= 26; ++cs)
        for (int nc = 1; nc <= 24; ++nc)
            for (int nr = 1; nr <= 24; ++nr) {
                // The band's depth in points: 24 / 8 = 3. At cs 25 and 26 it is 0 and only the
                // outermost ring is stored.
                const int k = 24 / cs;
                const bool hasInterior = nc > 2 * k + 1 && nr > 2 * k + 1;
                int next = 0;
                for (int y = 0; y <= nr; ++y)
                    for (int x = 0; x <= nc; ++x) {
                        const int index = IndexPoint2D::Get1DIndexII(x, y, nc, nr, cs);
                        const bool interior = k < x && x < nc - k && k < y && y < nr - k;
                        if (interior) {
                            ASSERT_EQ(index, -1) << nc << "x" << nr << " cs " << cs << " (" << x << "," << y << ")";
                            continue;
                        }
                        ASSERT_EQ(index, next) << nc << "x" << nr << " cs " << cs << " (" << x << "," << y << ")";
                        ++next;
                        if (!hasInterior) {
                            ASSERT_EQ(index, IndexPoint2D::Get1DIndex(x, y, nc));
                        }
                    }
                // For 12 x 8 with k 3 the inside is 5 * 1 points, leaving 117 - 5 = 112 slots.
                // Without hasInterior, two negative sides would multiply to a positive count.
                const int interiorCount = hasInterior ? (nc - 2 * k - 1) * (nr - 2 * k - 1) : 0;
                ASSERT_EQ(next, (nc + 1) * (nr + 1) - interiorCount) << nc << "x" << nr << " cs " << cs;
            }
}

TEST(IndexPoint2D, ZeroCellSizeStoresEveryPointInsteadOfDividingByZero) {
    EXPECT_EQ(IndexPoint2D::Get1DIndexII(3, 2, 10, 10, 0), IndexPoint2D::Get1DIndex(3, 2, 10));
}

TEST(IndexPoint2D, ArithmeticConversionsAndText) {
    EXPECT_EQ(IndexPoint2D(2, 3) + IndexPoint2D::North, IndexPoint2D(2, 4));
    EXPECT_EQ(IndexPoint2D(2, 3) - IndexPoint2D::West, IndexPoint2D(3, 3));
    EXPECT_EQ(IndexPoint2D(2, 3) + IndexPoint2D::South + IndexPoint2D::East, IndexPoint2D(3, 2));
    // Truncation toward zero, not flooring: -1.7 is column -1.
    EXPECT_EQ(IndexPoint2D(Vec3{-1.7f, 2.9f, 5.0f}), IndexPoint2D(-1, 2));
    EXPECT_EQ(static_cast<Vec3>(IndexPoint2D(-4, 7)), Vec3(-4, 7, 0));
    EXPECT_EQ(IndexPoint2D(-4, 12).ToString(), "IndexPoint2D (-4, 12)");
    // Row-major with nc + 1 points to a row: 2 * 11 + 3 = 25.
    EXPECT_EQ(IndexPoint2D::Get1DIndex(IndexPoint2D{3, 2}, 10), 25);
}

}  // namespace
}  // namespace sq
