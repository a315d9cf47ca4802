#include "platform/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Log.h"
#include "platform/Storage.h"

namespace sq {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("squidge-prefs-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        ASSERT_TRUE(EnsureDirectory(dir_.string()));
        path_ = (dir_ / "prefs.json").string();
    }
    void TearDown() override {
        InjectWriteFault(WriteFault::None);
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::string path_;
};

// What the front end stores must come back, with its type, in the next run.
TEST_F(PrefsTest, RoundTripAcrossRestart) {
    {
        Preferences prefs(path_);
        prefs.SetInt("Coinxx", 250);
        prefs.SetInt("LevelStatusWorld-1-3", -2);
        prefs.SetFloat("TimeShowAds", 45.0f);
        prefs.SetFloat("Tiny", 0.1f);
        prefs.SetString("LastTime", "03/14/2024 09:26:53");
        prefs.SetString("Transition", "");
        prefs.SetString("Unicode", "Squidge \xC3\xA9t\xC3\xA9");
        prefs.SetInt("Gone", 1);
        prefs.DeleteKey("Gone");
    }
    Preferences again(path_);
    EXPECT_EQ(again.GetInt("Coinxx"), 250);
    EXPECT_EQ(again.GetInt("LevelStatusWorld-1-3", 7), -2);
    EXPECT_EQ(again.GetFloat("TimeShowAds"), 45.0f);
    EXPECT_EQ(again.GetFloat("Tiny"), 0.1f);
    EXPECT_EQ(again.GetString("LastTime"), "03/14/2024 09:26:53");
    EXPECT_TRUE(again.HasKey("Transition"));
    EXPECT_EQ(again.GetString("Transition", "x"), "");
    EXPECT_EQ(again.GetString("Unicode"), "Squidge \xC3\xA9t\xC3\xA9");
    EXPECT_FALSE(again.HasKey("Gone"));

    // A float that happens to be whole is still a float next run.
    EXPECT_EQ(again.GetInt("TimeShowAds", -1), -1);

    again.DeleteAll();
    again.Save();
    EXPECT_FALSE(Preferences(path_).HasKey("Coinxx"));
}

// Readers of the wrong type get their default; nothing throws.
TEST_F(PrefsTest, WrongTypeGivesDefault) {
    Preferences prefs("");
    prefs.SetInt("Music", 1);
    prefs.SetFloat("Volume", 0.5f);
    prefs.SetString("Name", "12");
    EXPECT_EQ(prefs.GetInt("Volume", 9), 9);
    EXPECT_EQ(prefs.GetInt("Name", 9), 9);
    EXPECT_EQ(prefs.GetFloat("Music", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("Music", "d"), "d");
    EXPECT_EQ(prefs.GetInt("Absent", 10), 10);
    // Setting another type replaces the entry.
    prefs.SetString("Music", "on");
    EXPECT_EQ(prefs.GetInt("Music", -1), -1);
    EXPECT_EQ(prefs.GetString("Music"), "on");
}

// Entries written by hand or by an older build with types the store does
// not hold are reported with one line, and kept: the next save writes them
// back as they were, next to the game's own values.
TEST_F(PrefsTest, ForeignEntriesAreKeptAsTheyWere) {
    ASSERT_TRUE(WriteFileAtomic(path_, R"({"Sound": 0, "Flag": true, "List": [1, {"a": null}], "Big": 99999999999,
                                           "Huge": 1e300, "Rate": 1.5, "Text": "x", "Mine": false})").ok());
    LogCapture log;
    {
        Preferences prefs(path_);
        EXPECT_EQ(prefs.GetInt("Sound", 1), 0);
        EXPECT_EQ(prefs.GetFloat("Rate"), 1.5f);
        EXPECT_EQ(prefs.GetString("Text"), "x");
        EXPECT_EQ(prefs.GetInt("Flag", 4), 4);
        EXPECT_EQ(prefs.GetInt("Big", 4), 4);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(path_));
        prefs.SetInt("Sound", 1);
        prefs.SetString("Mine", "now a text");  // the game's own value replaces one it could not read
    }
    EXPECT_FALSE(FileExists(path_ + ".corrupt")) << "a readable file is not corrupt";
    const nlohmann::json saved = nlohmann::json::parse(ReadWholeFile(path_).value());
    EXPECT_EQ(saved["Sound"], 1);
    EXPECT_EQ(saved["Flag"], true);
    EXPECT_EQ(saved["List"], nlohmann::json::parse(R"([1, {"a": null}])"));
    EXPECT_EQ(saved["Big"], 99999999999);
    EXPECT_EQ(saved["Huge"], 1e300);
    EXPECT_EQ(saved["Mine"], "now a text");
    EXPECT_EQ(saved.size(), 8u);
}

// A file that is there but cannot be read is no corrupt file: it stays
// where it is, untouched, and the run saves nothing over it.
TEST_F(PrefsTest, UnreadableFileIsLeftAloneAndNotWrittenOver) {
    struct Case {
        const char* what;
        bool (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"larger than the store reads",
         [](const std::string& path) { return ::truncate(path.c_str(), Preferences::kMaxFileBytes + 1) == 0; }},
        // Root reads anything, so the permission case needs a normal user.
        {"without read permission", [](const std::string& path) { return ::geteuid() != 0 && ::chmod(path.c_str(), 0) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileAtomic(path_, R"({"Coinxx": 12})").ok());
        if (!c.make(path_)) continue;
        struct stat before {};
        ASSERT_EQ(::stat(path_.c_str(), &before), 0);
        LogCapture log;
        {
            Preferences prefs(path_);
            EXPECT_FALSE(prefs.Writable());
            EXPECT_EQ(prefs.GetInt("Music", 1), 1) << "defaults";
            prefs.SetInt("Music", 0);
            prefs.Save();
        }
        EXPECT_TRUE(log.Contains("left as it is"));
        EXPECT_FALSE(FileExists(path_ + ".corrupt"));
        struct stat after {};
        ASSERT_EQ(::stat(path_.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "written over";
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
        ::chmod(path_.c_str(), 0644);
        fs::remove(path_);
    }
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideWithOneLine) {
    const std::string broken[] = {"{\"Coinxx\": 12,", "", "[1, 2, 3]", "\xFF\xFE garbage"};
    for (const std::string& contents : broken) {
        SCOPED_TRACE("contents: " + contents);
        ASSERT_TRUE(WriteFileAtomic(path_, contents).ok());
        LogCapture log;
        {
            Preferences prefs(path_);
            EXPECT_FALSE(prefs.HasKey("Coinxx"));
            EXPECT_EQ(prefs.GetInt("Music", 1), 1);
            prefs.SetInt("Music", 0);  // the store works on, with a fresh file
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(path_), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(".corrupt"), std::string::npos);
        ASSERT_TRUE(FileExists(path_ + ".corrupt"));
        EXPECT_EQ(ReadWholeFile(path_ + ".corrupt").value(), contents);
        EXPECT_EQ(Preferences(path_).GetInt("Music", 1), 0);
        fs::remove(path_ + ".corrupt");
    }
}

// Writes happen only on real changes, and the changes of one frame are
// written once at its end: a settings screen that re-applies the same values
// every frame does not touch the disk, and one that sets a hundred writes once.
TEST_F(PrefsTest, AFramesChangesAreWrittenOnceAndOnlyWhenSomethingChanged) {
    Preferences prefs(path_);
    for (int i = 0; i < 100; ++i) prefs.SetInt("Slot" + std::to_string(i), i);
    EXPECT_FALSE(FileExists(path_)) << "written before the frame ended";
    EXPECT_TRUE(prefs.Pending());
    prefs.EndOfFrame();
    ASSERT_TRUE(FileExists(path_));
    EXPECT_FALSE(prefs.Pending());
    EXPECT_EQ(Preferences(path_).GetInt("Slot99"), 99);

    fs::remove(path_);
    prefs.SetInt("Slot1", 1);
    prefs.SetInt("Slot2", 2);
    prefs.DeleteKey("NeverSet");
    prefs.EndOfFrame();
    EXPECT_FALSE(FileExists(path_)) << "rewritten with nothing changed";
    prefs.SetInt("Slot1", 0);
    prefs.EndOfFrame();
    EXPECT_TRUE(FileExists(path_));
}

// A failed write is logged once and tried again: a little later, at the end
// of a frame, and when the store goes (the game quits).
TEST_F(PrefsTest, FailedWriteIsTriedAgainLaterAndAtExit) {
    LogCapture log;
    {
        Preferences prefs(path_);
        InjectWriteFault(WriteFault::BeforeRename);
        prefs.SetInt("Coinxx", 5);
        prefs.EndOfFrame();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_FALSE(FileExists(path_));
        EXPECT_EQ(prefs.GetInt("Coinxx"), 5) << "the value lives on in memory";
        for (int frame = 0; frame < Preferences::kRetryFrames; ++frame) prefs.EndOfFrame();
        EXPECT_FALSE(FileExists(path_)) << "tried again at once";
        prefs.EndOfFrame();
        EXPECT_EQ(Preferences(path_).GetInt("Coinxx"), 5) << "tried again a second later";

        InjectWriteFault(WriteFault::DuringWrite);
        prefs.SetInt("Coinxx", 6);
        prefs.EndOfFrame();
        EXPECT_EQ(Preferences(path_).GetInt("Coinxx"), 5);
    }
    EXPECT_EQ(Preferences(path_).GetInt("Coinxx"), 6) << "written when the store went";
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "one line per outage";
}

TEST_F(PrefsTest, MakesMissingDataFolderAndRefusesNonFinite) {
    std::string nested = (dir_ / "deep" / "er" / "prefs.json").string();
    Preferences prefs(nested);
    prefs.SetFloat("F", 1.25f);
    prefs.Save();
    LogCapture log;
    prefs.SetFloat("F", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Preferences(nested).GetFloat("F"), 1.25f);
    EXPECT_EQ(prefs.Path(), nested);
}

}  // namespace
}  // namespace sq
