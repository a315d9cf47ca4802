/*
 * Holds the level records in memory and moves them to and from one file: Read fills them, Put
 * swaps in or appends one, and Write stores them all. Put and Write read first if no read has
 * happened, since a write replaces the whole file. Read sets unreadable_ when the old contents
 * could be neither taken in nor moved aside, and Write then leaves the disk alone.
 */
#include "progression/LevelFile.h"

#include <filesystem>

#include "platform/Log.h"
#include "platform/Storage.h"

namespace sq {

LevelFile::ReadOutcome LevelFile::Read() {
    // Set before the outcome is known, so Put and Write do not repeat a read that failed.
    read_ = true;
    if (path_.empty()) return ReadOutcome::Missing;
    // A save killed halfway leaves its temporary file behind; nothing else
    // would ever remove it.
    RemoveLeftoverTemporaries(path_);
    if (!FileExists(path_)) return ReadOutcome::Missing;

    Result<std::string> text = ReadWholeFile(path_);
    if (!text.ok()) {
        unreadable_ = true;
        Log::Error("level file: " + text.error().Describe() +
                   "; it is left as it is and this play's progress is not saved over it");
        return ReadOutcome::Unreadable;
    }
    Result<LevelRecords> parsed = ReadLevelFile(text.value(), path_);
    if (parsed.ok()) {
        unreadable_ = false;
        records_ = std::move(parsed.value());
        return ReadOutcome::Read;
    }
    std::string aside = KeepAside(path_);
    if (aside.empty()) {
        // Still in place: writing now would destroy the only copy.
        unreadable_ = true;
        Log::Error("level file: " + parsed.error().Describe() +
                   "; it could not be moved aside, so it is left as it is and not saved over");
        return ReadOutcome::Unreadable;
    }
    keptAsideAs_ = std::filesystem::path(aside).filename().string();
    // Records from an earlier read would otherwise end up in the fresh file.
    records_.clear();
    Log::Error("level file: " + parsed.error().Describe() + "; kept aside as " + aside + ", starting a fresh one");
    return ReadOutcome::KeptAside;
}

std::shared_ptr<Level> LevelFile::Find(const std::string& name) const {
    for (const std::shared_ptr<Level>& level : records_)
        if (level && level->Name == name) return level;
    return nullptr;
}

void LevelFile::Put(const std::shared_ptr<Level>& level) {
    if (!level) return;
    // Has to come before the record is stored: a later Read would replace records_ and drop it.
    if (!read_) Read();
    for (std::shared_ptr<Level>& stored : records_) {
        if (stored && stored->Name == level->Name) {
            // The slot shares the caller's object, so later changes to that level reach the next
            // Write without another Put.
            stored = level;
            return;
        }
    }
    records_.push_back(level);
}

bool LevelFile::Write() {
    if (!read_) Read();
    if (path_.empty()) {
        writePending_ = false;
        return true;
    }
    if (unreadable_) {
        writePending_ = true;
        return false;
    }
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    // A bare file name has no parent folder, so there is nothing to create.
    if (!folder.empty()) EnsureDirectory(folder);
    Result<void> written = WriteFileAtomic(path_, WriteLevelFile(records_));
    if (written.ok()) {
        writePending_ = false;
        // The next failure counts as a new outage and is logged again.
        failureLogged_ = false;
        return true;
    }
    writePending_ = true;
    if (!failureLogged_) {
        Log::Error("level file: " + written.error().Describe() + "; progress kept in memory, saving again at the next save");
        failureLogged_ = true;
    }
    return false;
}

}  // namespace sq
