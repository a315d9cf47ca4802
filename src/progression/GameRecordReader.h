#pragma once
// Reads the whole-game record from the binary object-graph file older builds
// wrote. Members are found by name: a missing one keeps its default, unknown
// members and classes are skipped; a member of the wrong kind, a broken
// reference or a malformed file fails the whole read.
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "progression/GameData.h"

namespace sq {

// Files larger than this are refused unread: a saved game is some ten
// kilobytes, a thousand levels of a hundred entries each under two megabytes.
constexpr size_t kMaxGameRecordBytes = 2u << 20;

Result<GameData> ReadGameRecord(std::string_view bytes, const std::string& fileName);

// What the game's start gets from the file at `path`.
struct GameRecordLoad {
    enum class Status { Missing, Loaded, Corrupted };
    Status status = Status::Missing;
    GameData data;  // the record when Loaded, else fresh defaults
    Error error;    // when Corrupted
};

// A file that is there but cannot be read or used logs
// "<color=red>SAVE FILE CORRUPTED</color>" and the reason; the file is left
// as it is.
GameRecordLoad LoadGameRecord(const std::string& path);

}  // namespace sq
