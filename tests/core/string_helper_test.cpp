/*
 * Checks the preference keys saved games depend on, the numbering of levels and the text form of
 * dates. A hand-written key list is the reference: one test writes a value for each row through
 * one engine and reads it back through a second on the same directory, and another compares the
 * list with the game's table in both directions. The other tests run tables of cases through the
 * StringHelper, LevelNumbers and DateText functions, and the last one also fixes one engine's
 * clock while another keeps running.
 */
#include "core/StringHelper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/LevelNumbers.h"
#include "frontend/DateText.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

namespace sq {
namespace {

namespace fs = std::filesystem;

// The keys as saved games hold them, with what a new player reads. Written
// out here rather than taken from the table, so a typo in a key text or a
// wrong default in the game shows up.
struct KeyRow {
    const std::string* field;  // the StringHelper field, null for keys built elsewhere
    std::string key;           // a prefix key is given with a sample suffix
    // Selects which getter and setter the restart test uses, and must equal the type in the game's
    // table.
    PrefType type;
    // Only the default matching type is compared, so a Text row needs neither; its expected
    // default is the empty string.
    int intDefault = 0;
    float floatDefault = 0;
};

const std::vector<KeyRow>& DocumentedKeys() {
    using S = StringHelper;
    // Row order matters within a run: the restart test derives each stored value from the row's
    // position, and both of its loops count from 0. Each key may appear only once, since a second
    // row would find the key already stored.
    static const std::vector<KeyRow> rows = {
        {&S::Coin, "Coinxx", PrefType::Int},
        {&S::HighestLevel, "WaveHighestLv", PrefType::Int},
        {&S::HighestLevel1, "WaveHighestLv1", PrefType::Int, 10},
        {&S::HighestLevel2, "WaveHighestLv2", PrefType::Int, 21},
        {&S::HighestLevel3, "WaveHighestLv3", PrefType::Int, 31},
        {&S::HighestLevel4, "WaveHighestLv4", PrefType::Int, 41},
        {&S::HighestLevel5, "WaveHighestLv5", PrefType::Int, 51},
        {&S::CompareHighestLevel, "CompareHighestLevel", PrefType::Int},
        {&S::AcmLevel1_1, "Acm-Level1-1", PrefType::Int},
        {&S::AcmLevel2_9, "Acm-Level2-9", PrefType::Int},
        {&S::AcmLevel3_9, "Acm-Level3-9", PrefType::Int},
        {&S::AcmLevel4_8, "Acm-Level4-8", PrefType::Int},
        {&S::AcmLevel5_9, "Acm-Level5-9", PrefType::Int},
        {&S::AcmDie10, "Acm-Die-10", PrefType::Int},
        {&S::AcmPassWithoutDie, "Acm-PassWithoutDie", PrefType::Int},
        {&S::AcmPass2LvWithoutDie, "Acm-Pass2LvWithoutDie", PrefType::Int},
        {&S::AcmEarn50Star, "Acm-Earn50", PrefType::Int},
        {&S::AcmEarn100Star, "Acm-Earn100", PrefType::Int},
        {&S::DieCount, "DieCount", PrefType::Int},
        {&S::PassWithoutDieCount, "PassWithoutDieCount", PrefType::Int},
        {&S::DieCountInLevel, "DieCountInLevel", PrefType::Int},
        {&S::EarnStarCount, "EarnStarCount", PrefType::Int},
        {&S::Music, "Music", PrefType::Int, 1},
        {&S::Sound, "Sound", PrefType::Int, 1},
        {&S::Vibrate, "Vibrate", PrefType::Int, 1},
        {&S::CurrentSkinId, "CurrentSkinId", PrefType::Int},
        {&S::RateGame, "Rate Game", PrefType::Int},
        {&S::InputStyle, "Input Style", PrefType::Int},
        {&S::IsClameDailyBonus, "ClameDailyBonus", PrefType::Int},
        {&S::LastTimePlayCache, "LastTime", PrefType::Text},
        {&S::CurrentDayLogin, "LoginDay", PrefType::Int},
        {&S::VideoReward1, "VideoReward1", PrefType::Int},
        {&S::VideoReward3, "VideoReward3", PrefType::Int},
        {&S::LastLevelNameCache, "LastLevelNameCache", PrefType::Text},
        {&S::LastTimeSpecialLevelCache, "LastTimeSpecialLevelCache", PrefType::Text},
        {&S::CountPlayBonnusLevel, "CountPlayBonus", PrefType::Int},
        {&S::BackFromBonus, "BackFromBonus", PrefType::Int},
        {&S::FirstTimeOpenGame, "First_time_open_game", PrefType::Int},
        {&S::TransitionKey, "Transition", PrefType::Text},
        {nullptr, "LevelStatusWorld-2-7", PrefType::Int, -2},
        {nullptr, "skinbuy4", PrefType::Int},
        {&S::RateTheGame, "RateTheGame", PrefType::Int},
        {&S::BonusMapCount, "BonusMapCount", PrefType::Int},
        {&S::RateType, "RateType", PrefType::Int},
        {&S::CanShowAd, "CanShowAd", PrefType::Int, 1},
        {&S::TimeShowAds, "TimeShowAds", PrefType::Float, 0, 45.0f},
        {&S::TimeShowAOA, "TimeShowAOA", PrefType::Float, 0, 10.0f},
        {&S::MediationCanShowAd, "Mediation_CanShowAd", PrefType::Int, 1},
        {&S::MediationTimeShowAds, "Mediation_TimeShowAds", PrefType::Float, 0, 45.0f},
    };
    return rows;
}

// Gives each test its own data directory and engine options that point to it, so engines built one
// after another from options_ share saved data.
class StringHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests of one run apart.
        dir_ = fs::temp_directory_path() / ("squidge-keys-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id could have left files here, and a stored key
        // would break the checks for defaults. Removing a path that doesn't exist is not an error.
        fs::remove_all(dir_);
        options_.render = false;
        options_.dataDir = dir_.string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    EngineOptions options_;
};

// A new player reads every documented default; whatever the game wrote is
// read back, with its type, after the game is closed and started again.
TEST_F(StringHelperTest, EveryKeyHasItsDefaultAndSurvivesARestart) {
    const DateTime stamp{2024, 2, 29, 23, 5, 9};
    // Ends with the row index so that no two Text rows hold the same value: row 29 stores
    // "02/29/2024 23:05:09#29". The slashes, colons, space and hash must survive storage too.
    // Other types get an empty string, which is not used.
    auto written = [&](const KeyRow& row, int index) {
        return row.type == PrefType::Text ? DateText::Format(stamp) + "#" + std::to_string(index) : std::string();
    };
    {
        // Lives only in this block, so it is destroyed before the second engine opens the same
        // directory.
        Engine engine(options_);
        Preferences& prefs = engine.GetPrefs();
        int index = 0;
        for (const KeyRow& row : DocumentedKeys()) {
            SCOPED_TRACE(row.key);
            if (row.field) {
                EXPECT_EQ(*row.field, row.key);
            }
            // Must come before the write below. It shows that the value read next is a default and
            // not something stored.
            EXPECT_FALSE(prefs.HasKey(row.key));
            switch (row.type) {
            case PrefType::Int:
                EXPECT_EQ(StringHelper::GetInt(prefs, row.key), row.intDefault);
                // Adding at least 7 keeps the value different from the default, so a lost write
                // can't pass as a default later. Music, at index 22, stores 1 + 7 + 22 = 30.
                prefs.SetInt(row.key, row.intDefault + 7 + index);
                break;
            case PrefType::Float:
                EXPECT_EQ(StringHelper::GetFloat(prefs, row.key), row.floatDefault);
                // A quarter is exact in binary, so the read after the restart can be compared for
                // equality: TimeShowAds, at index 45, stores 45 + 0.25 + 45 = 90.25.
                prefs.SetFloat(row.key, row.floatDefault + 0.25f + static_cast<float>(index));
                break;
            case PrefType::Text:
                EXPECT_EQ(StringHelper::GetString(prefs, row.key), "");
                prefs.SetString(row.key, written(row, index));
                break;
            }
            ++index;
        }
    }
    Engine restarted(options_);
    const Preferences& prefs = restarted.GetPrefs();
    // Restarts at 0 and must advance once per row, as in the writing loop, or the expected values
    // no longer match.
    int index = 0;
    for (const KeyRow& row : DocumentedKeys()) {
        SCOPED_TRACE(row.key);
        switch (row.type) {
        case PrefType::Int: EXPECT_EQ(StringHelper::GetInt(prefs, row.key), row.intDefault + 7 + index); break;
        case PrefType::Float:
            EXPECT_EQ(StringHelper::GetFloat(prefs, row.key), row.floatDefault + 0.25f + static_cast<float>(index));
            break;
        case PrefType::Text: EXPECT_EQ(StringHelper::GetString(prefs, row.key), written(row, index)); break;
        }
        ++index;
    }
}

// The game's table and the documented one hold the same keys, so no key is
// read with a default nobody checked.
TEST_F(StringHelperTest, TableMatchesTheDocumentedKeys) {
    std::set<std::string> documented;
    for (const KeyRow& row : DocumentedKeys()) {
        // A sample such as "skinbuy4" has to be found through its prefix entry.
        const PreferenceKey* entry = StringHelper::Find(row.key);
        ASSERT_NE(entry, nullptr) << row.key;
        EXPECT_EQ(entry->type, row.type) << row.key;
        // Takes the table's own key text, not row.key, so a sample with a suffix counts for the
        // prefix entry it matched.
        documented.insert(std::string(entry->key));
    }
    // The reverse direction: a key added to the game's table fails here until DocumentedKeys has a
    // row for it.
    for (const PreferenceKey& entry : StringHelper::Keys())
        EXPECT_TRUE(documented.count(std::string(entry.key))) << entry.key << " is not documented";
    EXPECT_EQ(StringHelper::Find("LevelStatus"), nullptr) << "a bare prefix is not a key";
    EXPECT_EQ(StringHelper::Find("Musics"), nullptr);
    EXPECT_EQ(StringHelper::LevelStatusKey("World-1-0"), "LevelStatusWorld-1-0");
    EXPECT_EQ(StringHelper::SkinBuyKey(12), "skinbuy12");
}

// Each reader of a world's highest level starts from its own default.
TEST(StringHelperHighestLevel, DefaultsPerReader) {
    using R = StringHelper::HighestLevelReader;
    // The three columns after world are the defaults expected by LevelButtons, ResultPanel and
    // SkinProgress.
    struct Row {
        int world, buttons, result, skins;
    };
    // LevelButtons starts at the world's first level number. ResultPanel starts one below it, 20
    // against 21 for world 2, except in world 1 where both are 10. Worlds 0 and 6 don't exist and
    // give 0 to every reader.
    for (const Row& row : {Row{1, 10, 10, 0}, Row{2, 21, 20, 0}, Row{3, 31, 30, 0}, Row{4, 41, 40, 0},
                           Row{5, 51, 50, 0}, Row{0, 0, 0, 0}, Row{6, 0, 0, 0}}) {
        SCOPED_TRACE(row.world);
        EXPECT_EQ(StringHelper::HighestLevelDefault(row.world, R::LevelButtons), row.buttons);
        EXPECT_EQ(StringHelper::HighestLevelDefault(row.world, R::ResultPanel), row.result);
        EXPECT_EQ(StringHelper::HighestLevelDefault(row.world, R::SkinProgress), row.skins);
        // A nonzero button default doubles as the sign that the world exists; other worlds have an
        // empty key.
        if (row.buttons != 0) {
            EXPECT_EQ(StringHelper::HighestLevelKey(row.world), "WaveHighestLv" + std::to_string(row.world));
            // The table holds a single default per key, and it must be the one LevelButtons uses.
            EXPECT_EQ(StringHelper::Find(StringHelper::HighestLevelKey(row.world))->intDefault, row.buttons);
        } else {
            EXPECT_EQ(StringHelper::HighestLevelKey(row.world), "");
        }
    }
}

// A level number is world * 10 + level, so world 4 level 8 is 48. Numbers and scene names are
// converted by form alone: World-2-0 maps to 20 and back although IsLevel rejects it.
TEST(LevelNumbers, NumbersNamesAndRanges) {
    struct Row {
        int world, level, number;
        const char* scene;
        bool exists;
    };
    for (const Row& row : {
             Row{1, 0, 10, "World-1-0", true},   // the tutorial start
             Row{1, 9, 19, "World-1-9", true},
             Row{2, 0, 20, "World-2-0", false},  // worlds after the first start at 1
             Row{2, 1, 21, "World-2-1", true},
             Row{3, 9, 39, "World-3-9", true},
             Row{4, 8, 48, "World-4-8", true},
             Row{4, 9, 49, "World-4-9", false},  // world 4 has eight levels
             Row{5, 9, 59, "World-5-9", true},
             Row{6, 1, 61, "World-6-1", false},
         }) {
        SCOPED_TRACE(row.scene);
        EXPECT_EQ(LevelNumbers::Number(row.world, row.level), row.number);
        EXPECT_EQ(LevelNumbers::SceneName(row.world, row.level), row.scene);
        EXPECT_EQ(LevelNumbers::SceneName(row.number), row.scene);
        EXPECT_EQ(LevelNumbers::ParseSceneName(row.scene), (LevelId{row.world, row.level}));
        EXPECT_EQ(LevelNumbers::IsLevel(row.number), row.exists);
    }
    struct World {
        int world, first, last, finished;
    };
    // The finished marker is the last level plus one: 20 for world 1 and 49 for world 4. It is
    // never a playable level, so it can't be confused with the next world's first one, such as 21.
    for (const World& w : {World{1, 10, 19, 20}, World{2, 21, 29, 30}, World{3, 31, 39, 40}, World{4, 41, 48, 49},
                           World{5, 51, 59, 60}, World{0, 0, 0, 0}, World{6, 0, 0, 0}}) {
        SCOPED_TRACE(w.world);
        EXPECT_EQ(LevelNumbers::FirstLevel(w.world), w.first);
        EXPECT_EQ(LevelNumbers::LastLevel(w.world), w.last);
        EXPECT_EQ(LevelNumbers::FinishedMarker(w.world), w.finished);
    }
    // Walking NextLevel from the tutorial visits every level once, in order.
    int count = 0;
    // NextLevel returns 0 after the last level, which ends the walk. The assertion stops the test
    // as soon as a step lands on a number that is no level.
    for (int n = 10; n != 0; n = LevelNumbers::NextLevel(n)) {
        ASSERT_TRUE(LevelNumbers::IsLevel(n)) << n;
        ++count;
    }
    // World 1 has ten levels because it includes level 0, and world 4 has eight.
    EXPECT_EQ(count, 10 + 9 + 9 + 8 + 9);
    // Steps over 49 and 50, neither of which is a level.
    EXPECT_EQ(LevelNumbers::NextLevel(48), 51);
    // A number that is not a level has no successor, even when a level follows it directly.
    EXPECT_EQ(LevelNumbers::NextLevel(20), 0);

    // World and level are one digit each, the case must match, and nothing may follow the level,
    // not even a space.
    for (const char* bad : {"", "World-", "World-1-", "World-1-10", "World-12-1", "world-1-1", "World-1-1 ",
                            "World-a-1", "World_1_1", "StartGame", "World--1-1"})
        EXPECT_FALSE(LevelNumbers::ParseSceneName(bad).has_value()) << bad;
}

// The text is month/day/year and a 24-hour time, padded with zeros to fixed widths; year 812
// becomes 0812. Each row is checked both ways, so Format and Parse must stay exact inverses.
TEST(DateText, FormatAndParse) {
    struct Row {
        DateTime date;
        const char* text;
    };
    for (const Row& row : {
             Row{{2024, 3, 7, 9, 5, 1}, "03/07/2024 09:05:01"},
             Row{{1999, 12, 31, 23, 59, 59}, "12/31/1999 23:59:59"},  // 24-hour clock
             Row{{2024, 2, 29, 0, 0, 0}, "02/29/2024 00:00:00"},      // leap day
             Row{{812, 1, 1, 12, 0, 0}, "01/01/0812 12:00:00"},
         }) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DateText::Format(row.date), row.text);
        ASSERT_TRUE(DateText::Parse(row.text).has_value());
        EXPECT_EQ(*DateText::Parse(row.text), row.date);
    }
    // Only exactly the pattern, and only real dates.
    for (const char* bad : {"", "3/7/2024 09:05:01", "03/07/24 09:05:01", "03/07/2024 9:05:01", "03-07-2024 09:05:01",
                            "03/07/2024T09:05:01", "03/07/2024 09:05:01 PM", "03/07/2024 09:05", "13/01/2024 00:00:00",
                            "00/10/2024 00:00:00", "02/29/2023 00:00:00", "04/31/2024 00:00:00", "01/01/2024 24:00:00",
                            "01/01/2024 23:60:00", "01/01/2024 23:00:60", "+1/01/2024 00:00:00", "01/01/2024 00:00:0x"})
        EXPECT_FALSE(DateText::Parse(bad).has_value()) << bad;
}

TEST(DateText, ArithmeticAndClock) {
    // The two dates are 40 seconds apart but lie on either side of midnight, a month end and a
    // year end.
    const DateTime a{2023, 12, 31, 23, 59, 30};
    const DateTime b{2024, 1, 1, 0, 0, 10};
    EXPECT_EQ(DateText::SecondsBetween(a, b), 40);
    // Days are counted between calendar dates, not as full 24-hour spans, so 40 seconds across
    // midnight make one day.
    EXPECT_EQ(DateText::DaysBetween(a, b), 1);
    // 2024 is a leap year, so February 29 lies between the two dates; the same pair in 2023 is one
    // day apart.
    EXPECT_EQ(DateText::DaysBetween(DateTime{2024, 2, 28}, DateTime{2024, 3, 1}), 2);
    EXPECT_EQ(DateText::DaysBetween(DateTime{2023, 2, 28}, DateTime{2023, 3, 1}), 1);
    EXPECT_EQ(DateText::FromSeconds(DateText::ToSeconds(a) + 40), b);
    // Seconds count from the start of 1970, and a negative count must round down to the previous
    // day. Truncating toward zero would stay on January 1 with a negative time.
    EXPECT_EQ(DateText::FromSeconds(-1), (DateTime{1969, 12, 31, 23, 59, 59}));

    // Each engine has its own calendar: fixing one leaves the other on the system's.
    Engine fixedOne{EngineOptions{}};
    Engine other{EngineOptions{}};
    {
        // Holds the clock at a until the block ends; Advance is what moves it in between.
        FixedClock clock(fixedOne.GetClock(), a);
        EXPECT_EQ(fixedOne.GetClock().Now(), a);
        clock.Advance(40);
        EXPECT_EQ(fixedOne.GetClock().Now(), b);
        // Only a lower bound can be checked on a running clock, so the test needs a machine whose
        // date is set to 2020 or later.
        EXPECT_GE(other.GetClock().Now().year, 2020);
    }
    // Back on the system's clock: some real date.
    EXPECT_TRUE(DateText::IsValid(fixedOne.GetClock().Now()));
    EXPECT_GE(fixedOne.GetClock().Now().year, 2020);
}

}  // namespace
}  // namespace sq
