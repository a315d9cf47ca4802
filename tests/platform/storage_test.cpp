/*
 * Exercises file storage against a real folder: atomic replacement, bounded reads, setting damaged
 * files aside, clearing leftovers and choosing the data folder. Most tests write through
 * WriteFileAtomic, read back through ReadWholeFile and count the folder's entries to catch stray
 * files. Write faults are armed through a global switch, so the fixture disarms it after each
 * test. The last test changes environment variables instead and puts them back itself.
 */
#include "platform/Storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sq {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and removes it afterwards.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps simultaneous runs apart, and the test name keeps tests within one
        // run apart.
        dir_ = fs::temp_directory_path() /
               ("squidge-storage-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that died earlier may have left a folder of the same
        // name.
        fs::remove_all(dir_);
        ASSERT_TRUE(EnsureDirectory(dir_.string()));
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so a fault that was armed but never used
        // cannot spill into the next test.
        InjectWriteFault(WriteFault::None);
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Counts direct entries only. A subfolder would count as one, whatever it holds.
    int FilesIn() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }
    fs::path dir_;
};

TEST_F(StorageTest, WriteThenReadBackAndReplace) {
    const std::string file = Path("Data");
    ASSERT_TRUE(WriteFileAtomic(file, "first").ok());
    // The length is given because a plain C string would end at the nul: 6 characters, the nul and
    // 8 more make 15. Reading it back shows that the contents are treated as bytes and not as
    // text.
    ASSERT_TRUE(WriteFileAtomic(file, std::string("second\0with nul", 15)).ok());
    Result<std::string> read = ReadWholeFile(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), std::string("second\0with nul", 15));
    EXPECT_EQ(FilesIn(), 1) << "no temporary file may be left behind";
}

// A crash or a full disk at any step of a save must leave the previous file
// whole, and no temporary file lying around.
TEST_F(StorageTest, InterruptedWriteKeepsOldFile) {
    for (WriteFault fault : {WriteFault::DuringWrite, WriteFault::BeforeRename}) {
        const std::string file = Path("prefs.json");
        ASSERT_TRUE(WriteFileAtomic(file, "{\"Coinxx\": 10}").ok());
        // Armed only after the good write above, which would otherwise use up the fault.
        InjectWriteFault(fault);
        // Far longer than the old contents, so a partial overwrite could not pass for the previous
        // file.
        Result<void> result = WriteFileAtomic(file, std::string(100000, 'x'));
        EXPECT_FALSE(result.ok());
        // The error must name the file the caller asked for, not the temporary one.
        EXPECT_EQ(result.error().file, file);
        EXPECT_FALSE(result.error().reason.empty());
        Result<std::string> read = ReadWholeFile(file);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value(), "{\"Coinxx\": 10}");
        // Both passes use the same name, so the count stays at one in the second pass too.
        EXPECT_EQ(FilesIn(), 1);
        // The fault is one-shot: the next save goes through.
        EXPECT_TRUE(WriteFileAtomic(file, "{}").ok());
        EXPECT_EQ(ReadWholeFile(file).value(), "{}");
    }
}

TEST_F(StorageTest, ErrorsNameTheFile) {
    Result<std::string> missing = ReadWholeFile(Path("absent"));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().Describe().find("absent"), std::string::npos);

    // Writing into a folder that does not exist fails cleanly.
    EXPECT_FALSE(WriteFileAtomic(Path("no/such/dir/file"), "x").ok());
    EXPECT_FALSE(FileExists(Path("no/such/dir/file")));
    // The path exists, so existence alone is not enough for a true answer.
    EXPECT_FALSE(FileExists(dir_.string())) << "a folder is not a file";
}

// Readers take regular files within their limit only: a folder, a device
// or an oversized file is refused with a reason, before it is read.
TEST_F(StorageTest, ReadRefusesWhatIsNotASmallRegularFile) {
    ASSERT_TRUE(WriteFileAtomic(Path("big"), std::string(2000, 'x')).ok());
    struct Case {
        std::string path;
        size_t limit;
        const char* reason;
    };
    // The first two cases use the default limit, so their refusal rests on the kind of file.
    // /dev/zero never ends, so a reader that looked for the end before checking would not come
    // back. The third is a regular file of 2000 bytes against a limit of 1000.
    for (const Case& c : {Case{dir_.string(), kMaxReadBytes, "a folder"}, Case{"/dev/zero", kMaxReadBytes, "not a regular file"},
                          Case{Path("big"), 1000, "larger than 1000 bytes"}}) {
        Result<std::string> read = ReadWholeFile(c.path, c.limit);
        ASSERT_FALSE(read.ok()) << c.path;
        EXPECT_NE(read.error().Describe().find(c.reason), std::string::npos) << read.error().Describe();
        EXPECT_NE(read.error().Describe().find(c.path), std::string::npos) << read.error().Describe();
    }
    // The limit is inclusive: 2000 bytes pass a limit of 2000.
    EXPECT_EQ(ReadWholeFile(Path("big"), 2000).value().size(), 2000u) << "a file at the limit is read";
}

TEST_F(StorageTest, KeepAsideNeverOverwritesEarlierCopies) {
    const std::string file = Path("Data");
    // The first copy gets the bare suffix and numbering starts at 1 with the second.
    const char* expected[] = {".corrupt", ".corrupt.1", ".corrupt.2"};
    for (int i = 0; i < 3; ++i) {
        // Written anew on each pass because KeepAside moves the file away. The number in the text
        // shows that each copy kept its own contents.
        ASSERT_TRUE(WriteFileAtomic(file, "bad " + std::to_string(i)).ok());
        std::string aside = KeepAside(file);
        EXPECT_EQ(aside, file + expected[i]);
        EXPECT_FALSE(FileExists(file));
        EXPECT_EQ(ReadWholeFile(aside).value(), "bad " + std::to_string(i));
    }
    // With no file to move, there is no new path to report.
    EXPECT_EQ(KeepAside(Path("absent")), "");
}

// Only temporaries of this file's own naming go; look-alikes stay.
TEST_F(StorageTest, LeftoverTemporariesOfTheFileAreRemoved) {
    const std::string file = Path("Data");
    ASSERT_TRUE(WriteFileAtomic(file, "kept").ok());
    // The first two have six letters or digits after the dash and must go. "short" has five
    // characters, "abc-12" has six but one is a dash, and the last belongs to another file.
    for (const char* name : {"Data.tmp-a1B2c3", "Data.tmp-ZZZZZZ", "Data.tmp-short", "Data.tmp-abc-12", "Prefs.tmp-a1B2c3"})
        ASSERT_TRUE(WriteFileAtomic(Path(name), "x").ok());
    EXPECT_EQ(RemoveLeftoverTemporaries(file), 2);
    // One kept file plus five look-alikes make six, less the two removed.
    EXPECT_EQ(FilesIn(), 4);
    EXPECT_FALSE(FileExists(Path("Data.tmp-a1B2c3")));
    EXPECT_TRUE(FileExists(Path("Data.tmp-short")));
    EXPECT_EQ(ReadWholeFile(file).value(), "kept");
}

TEST_F(StorageTest, DeleteAndEnsureDirectory) {
    const std::string file = Path("x");
    ASSERT_TRUE(WriteFileAtomic(file, "1").ok());
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    // A second delete finds nothing and reports false, so the result tells whether a file was
    // really removed.
    EXPECT_FALSE(DeleteFile(file));
    EXPECT_TRUE(EnsureDirectory(Path("a/b/c")));
    // Repeating the call on a folder that is already there counts as success, so callers need not
    // check first.
    EXPECT_TRUE(EnsureDirectory(Path("a/b/c")));
}

// The environment belongs to the whole process, so both variables are saved first and put back at
// the end for the tests that follow.
TEST(StorageDataDir, FollowsXdgThenHome) {
    // getenv returns null for an unset variable, which must not reach the string constructor. The
    // value is copied because setenv may invalidate the returned pointer.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/player", 1);
    // Both variables are set here, so this shows that the XDG one wins.
    EXPECT_EQ(DefaultDataDir(), "/xdg/squidge");
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(DefaultDataDir(), "/home/player/.local/share/squidge");
    if (savedXdg.empty()) ::unsetenv("XDG_DATA_HOME"); else ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (savedHome.empty()) ::unsetenv("HOME"); else ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace sq
