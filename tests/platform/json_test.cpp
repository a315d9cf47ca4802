// The engine's plain JSON: members keep their order, numbers keep their
// text, the nesting bound holds exactly, and written text always reads back.
#include "platform/Json.h"

#include <gtest/gtest.h>

namespace sq {
namespace {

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

TEST(Json, NestingBoundIsExact) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth), "t.json").ok());
    Result<JsonValue> deep = ParseJson(nested(kMaxJsonDepth + 1), "t.json");
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().file, "t.json");
}

}  // namespace
}  // namespace sq
