#pragma once
// Files in the game's persistent data folder. Writes are atomic: a reader
// (or the next run after a crash or power cut) sees either the old contents
// or the new ones, never half a file.
#include <string>

#include "platform/Result.h"

namespace sq {

// $XDG_DATA_HOME/squidge, else ~/.local/share/squidge (./squidge-data when
// neither variable is set, so a bare environment still has somewhere to write).
std::string DefaultDataDir();

// Makes the folder and its missing parents; true when it exists afterwards.
bool EnsureDirectory(const std::string& path);
bool FileExists(const std::string& path);

// Files the game reads are small; anything bigger is a mistake (or
// /dev/zero) and would eat the memory before the parser could say so.
constexpr size_t kMaxReadBytes = 64u << 20;
// Reads a regular file of at most maxBytes. A folder, a device or a pipe is
// refused before anything is read, as is a file over the limit.
Result<std::string> ReadWholeFile(const std::string& path, size_t maxBytes = kMaxReadBytes);

// Writes a temporary file beside the target, flushes it to the disk and
// renames it over the target. On any failure the old file is left as it was
// and the temporary file is removed. The folder must exist.
Result<void> WriteFileAtomic(const std::string& path, const std::string& contents);

// True when the file was there and is gone now.
bool DeleteFile(const std::string& path);

// Moves an unreadable file out of the way so it is neither lost nor read
// again: path + ".corrupt", or ".corrupt.1", ".corrupt.2" ... when taken.
// Returns the new name, empty when the rename failed.
std::string KeepAside(const std::string& path);

// Removes the temporary files that interrupted atomic writes of `path` left
// beside it (a crash or a kill between creating and renaming one). Call it
// before the file is read, while nothing is writing it. Returns how many.
int RemoveLeftoverTemporaries(const std::string& path);

// Test seam: makes the next atomic write fail at the given step, as a crash
// or a full disk would there.
enum class WriteFault { None, DuringWrite, BeforeRename };
void InjectWriteFault(WriteFault fault);

}  // namespace sq
