#pragma once
// The level file's text: one object whose "Items" array holds every level's
// record, {"Items":[{"Name":"World-1-1",...},...]}, with no spaces or line
// breaks and each record's members in their field order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"
#include "platform/Result.h"
#include "progression/Level.h"

namespace sq {

using LevelRecords = std::vector<std::shared_ptr<Level>>;

std::string WriteLevelFile(const LevelRecords& levels);
// One record as the file holds it.
JsonValue LevelJson(const Level& level);

// Members a record does not have keep their defaults (a record saved before
// a field existed); members the game does not know are ignored. A member of
// the wrong type fails the whole file, with the member's place in the error
// ("Items[2].Buttons[0].HasOpened").
Result<LevelRecords> ReadLevelFile(std::string_view text, const std::string& fileName);

}  // namespace sq
