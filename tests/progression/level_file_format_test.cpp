// The level file's text: floats read back bit for bit, members a record
// lacks keep their defaults, and every malformed file is refused with the
// place of its fault.
#include "progression/LevelFileFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace sq {
namespace {

TEST(LevelFileFormat, InfectionLevelReadsBackExactly) {
    // Here -0.0f differs from 0.0f only in its sign bit, 0.99999994f is the float just below 1,
    // and 16777217.0f is 2^24 + 1, which a float cannot hold, so the value tested is 16777216.
    const float values[] = {1.0f, 0.0f, -0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 0.1f, 0.99999994f, 1e-8f,
                            1e-40f /* subnormal */, std::numeric_limits<float>::max(), 16777217.0f, 0.7f};
    for (float value : values) {
        auto level = std::make_shared<Level>();
        level->Name = "World-1-1";
        level->InfectionLevel = value;
        const std::string text = WriteLevelFile({level});
        Result<LevelRecords> read = ReadLevelFile(text, "Data");
        ASSERT_TRUE(read.ok()) << text << ": " << read.error().Describe();
        const float back = read.value()[0]->InfectionLevel;
        // Comparing bytes catches a lost sign on zero, which == would let through because -0.0f ==
        // 0.0f.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
        EXPECT_EQ(WriteLevelFile(read.value()), text) << "a second write gives the same text";
    }
    auto level = std::make_shared<Level>();
    // JSON has no NaN, so this asks only that the text can be read, not which value comes back.
    level->InfectionLevel = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(ReadLevelFile(WriteLevelFile({level}), "Data").ok()) << "a NaN never makes the file unreadable";
}

// Empty slots are written as default entries; names with quotes, control
// bytes and broken UTF-8 still give a file that reads back.
TEST(LevelFileFormat, EmptySlotsAndAwkwardNamesWriteReadableText) {
    auto level = std::make_shared<Level>();
    // C3 A9 is valid UTF-8, while FF can never occur in it. The space after FF also ends the hex
    // escape, which would otherwise take in the "e" of "end".
    level->Name = std::string("Odd \"name\"\n\x01 \xC3\xA9 \xFF end");
    level->VideoHints = {nullptr, std::make_shared<VideoHint>(VideoHint{true})};
    const std::string text = WriteLevelFile({level});
    EXPECT_NE(text.find(R"("VideoHints":[{"IsFreeVideo":false},{"IsFreeVideo":true}])"), std::string::npos) << text;
    Result<LevelRecords> read = ReadLevelFile(text, "Data");
    ASSERT_TRUE(read.ok()) << read.error().Describe();
    // EF BF BD is U+FFFD: the one bad byte is replaced, while the quotes, the newline, the control
    // byte and the valid pair return unchanged.
    EXPECT_EQ(read.value()[0]->Name, "Odd \"name\"\n\x01 \xC3\xA9 \xEF\xBF\xBD end");
}

TEST(LevelFileFormat, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // Unknown members sit at two depths, "Future" with nested content inside the record and
    // "Extra" beside "Items", so skipping has to pass over whole values.
    Result<LevelRecords> read =
        ReadLevelFile(R"({"Items":[{"Name":"World-4-2","Future":{"x":[1]},"Secrets":[{"Found":true}]}],"Extra":1})", "Data");
    ASSERT_TRUE(read.ok()) << read.error().Describe();
    const Level& level = *read.value()[0];
    EXPECT_EQ(level.Name, "World-4-2");
    EXPECT_FLOAT_EQ(level.InfectionLevel, 1.0f);
    EXPECT_TRUE(level.Paintings.empty());
    // The size is asserted before indexing. The entry gives only Found, so its ID shows that
    // defaults also apply inside array entries.
    ASSERT_EQ(level.Secrets.size(), 1u);
    EXPECT_TRUE(level.Secrets[0]->Found);
    EXPECT_EQ(level.Secrets[0]->ID, 0);
}

TEST(LevelFileFormat, MalformedFilesNameTheirFault) {
    // Syntax faults give a line and column, wrong content a member path, and a wrong root an empty
    // place. In "trailing" column 16 is the "a": the word starts at 14, but "tr" still fits
    // "true". The ID 3000000000 exceeds a 32-bit int, and 1e39 is above the largest float, about
    // 3.4e38.
    struct Case {
        const char* text;
        const char* place;
    } cases[] = {
        {"", "line 1, column 1"},
        {"{\"Items\":[\n{\"Name\":}]}", "line 2, column 9"},
        {"{\"Items\":[]} trailing", "line 1, column 16"},
        {"[]", ""},
        {"{}", "Items"},
        {"{\"Items\":{}}", "Items"},
        {"{\"Items\":[3]}", "Items[0]"},
        {"{\"Items\":[{\"Name\":7}]}", "Items[0].Name"},
        {"{\"Items\":[{\"HasPlayerPassedIntro\":1}]}", "Items[0].HasPlayerPassedIntro"},
        {"{\"Items\":[{},{\"Buttons\":[{\"ID\":1.5}]}]}", "Items[1].Buttons[0].ID"},
        {"{\"Items\":[{\"Critters\":[{\"ID\":3000000000}]}]}", "Items[0].Critters[0].ID"},
        {"{\"Items\":[{\"Paintings\":[null]}]}", "Items[0].Paintings[0]"},
        {"{\"Items\":[{\"InfectionLevel\":1e39}]}", "Items[0].InfectionLevel"},
        {"{\"Items\":[{\"VideoHints\":{\"IsFreeVideo\":true}}]}", "Items[0].VideoHints"},
    };
    for (const Case& c : cases) {
        Result<LevelRecords> read = ReadLevelFile(c.text, "Data");
        // error() is read next, so an accepted file has to end the test here.
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.error().file, "Data");
        EXPECT_EQ(read.error().place, c.place) << c.text << " -> " << read.error().Describe();
    }
    // The brackets balance, so this is well-formed JSON. Its root is an array, which is refused
    // anyway, as "[]" shows; only the word "nested" in the reason proves that the depth limit
    // stopped it.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    Result<LevelRecords> tooDeep = ReadLevelFile(deep, "Data");
    ASSERT_FALSE(tooDeep.ok());
    EXPECT_NE(tooDeep.error().reason.find("nested"), std::string::npos) << tooDeep.error().Describe();
}

}  // namespace
}  // namespace sq
