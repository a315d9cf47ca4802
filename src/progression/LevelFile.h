#pragma once
// The level file on disk and every level's record read from it. The file is
// rewritten whole at each save, so the records of other levels must have
// been read first: Put reads the file if that has not happened yet.
//
// A file that does not parse is moved aside (never overwritten) and play goes
// on with a fresh one; a file that cannot be read is reported and left
// alone, and nothing is written over it while this object lives.
#include <memory>
#include <string>

#include "progression/LevelFileFormat.h"

namespace sq {

class LevelFile {
public:
    enum class ReadOutcome { Read, Missing, KeptAside, Unreadable };

    // An empty path keeps the records in memory only.
    explicit LevelFile(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    // Replaces the records in memory with the file's. Missing: the records
    // stay as they are. Kept aside: none are left.
    ReadOutcome Read();
    bool HasRead() const { return read_; }

    const LevelRecords& Records() const { return records_; }
    // The first record of that name, or null.
    std::shared_ptr<Level> Find(const std::string& name) const;
    // Replaces the first record of the same name, or appends the record.
    void Put(const std::shared_ptr<Level>& level);

    // Writes every record atomically. False (and logged, once per outage)
    // when the text did not reach the disk; the next Write tries again.
    bool Write();
    bool WritePending() const { return writePending_; }
    // The name the last unparsable file was moved to, empty when none was.
    const std::string& KeptAsideAs() const { return keptAsideAs_; }

private:
    std::string path_;
    LevelRecords records_;
    bool read_ = false;
    bool unreadable_ = false;
    bool writePending_ = false;
    bool failureLogged_ = false;
    std::string keptAsideAs_;
};

}  // namespace sq
