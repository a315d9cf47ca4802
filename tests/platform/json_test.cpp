// The engine's plain JSON: members keep their order, numbers keep their
// text, the nesting bound holds exactly, and written text always reads back.
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace sq {
namespace {

// Checks JSON text by round trips and number formatting by comparison with the standard library.
// Parsed text must be written back unchanged, even where a name repeats or a number has a trailing
// zero. The printf route for digits must agree with to_chars on picked edge values and many seeded
// random ones, for both float widths. Nesting is tried at the limit and one level past it.
TEST(Json, ReadsAndWritesInMemberOrder) {
    const std::string text = R"({"b":1,"a":[true,null,"x\"\\\u0001"],"c":{"z":-2.50,"y":1e3},"b":2})";
    Result<JsonValue> parsed = ParseJson(text, "t.json");
    ASSERT_TRUE(parsed.ok()) << parsed.error().Describe();
    const JsonValue& root = parsed.value();
    EXPECT_EQ(root.Find("b")->AsInt32(), 2) << "a repeated name reads as its last value";
    const JsonValue& c = *root.Find("c");
    EXPECT_FALSE(c.Find("z")->AsInt64()) << "a fraction is not an integer";
    EXPECT_EQ(c.Find("z")->AsFloat(), -2.5f);
    EXPECT_EQ(WriteJson(root), R"({"b":1,"a":[true,null,"x\"\\\u0001"],"c":{"z":-2.50,"y":1e3},"b":2})");
    EXPECT_EQ(WriteJson(JsonValue::Float(3.0f)), "3.0");
    EXPECT_EQ(WriteJson(JsonValue::Float(-0.0f)), "-0.0");
    EXPECT_TRUE(JsonValue::Double(1.0 / 0.0).IsNull());
}

// The browser build writes numbers with printf; the desktop with to_chars.
// A save or level file must read the same text from both.
template <class T, class Bits>
void ExpectPrintfMatchesToChars(uint64_t seed) {
    // Plain to_chars gives the shortest text that reads back as the same value, which is the
    // standard the printf route is held to.
    auto reference = [](T v) {
        char buffer[64];
        auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        return std::string(buffer, ptr);
    };
    std::vector<T> values = {T(0), -T(0), T(1), T(100), T(1e16), T(1e21), T(1e22), T(123456789), T(0.1),
                             T(0.3), T(1) / T(3), T(2.5e-5), T(1e-7), T(65504), std::nextafter(T(1), T(2)),
                             std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                             std::numeric_limits<T>::denorm_min(), T(-7.25), T(1.5e300 > 1e38 ? 1e30 : 1e30)};
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(seed);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns spread over the whole exponent range. For float the cast keeps the
        // low 32 bits.
        Bits bits = static_cast<Bits>(random());
        T v;
        std::memcpy(&v, &bits, sizeof v);
        // Patterns that happen to be infinity or NaN have no digits to compare.
        if (std::isfinite(v)) values.push_back(v);
        // Everyday magnitudes are rare among random bit patterns, so one is added on each turn.
        values.push_back(static_cast<T>(std::uniform_real_distribution<double>(-1000, 1000)(random)));
    }
    for (T v : values) ASSERT_EQ(ShortestDigitsByPrintf(v), reference(v)) << "for bits of " << v;
}

TEST(Json, NumbersReadTheSameWithoutToChars) {
    ExpectPrintfMatchesToChars<double, uint64_t>(1);
    ExpectPrintfMatchesToChars<float, uint32_t>(2);
}

TEST(Json, NestingBoundIsExact) {
    // A depth of 2 gives "[[]]", so the brackets balance and depth is the only thing that can be
    // refused.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth), "t.json").ok());
    Result<JsonValue> deep = ParseJson(nested(kMaxJsonDepth + 1), "t.json");
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().file, "t.json");
}

}  // namespace
}  // namespace sq
