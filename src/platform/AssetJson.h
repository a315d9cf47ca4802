#pragma once
// Engine-layer internals shared by the prefab and level readers: reading
// JSON files with line/column errors, and turning JSON values into registry
// field values. Not for gameplay code (it includes the JSON library).
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Registry.h"
#include "platform/Result.h"

namespace sq::asset {

// Reads and parses a JSON file. Errors name the file and, for malformed
// text, the line and column.
Result<nlohmann::json> ReadJsonFile(const std::string& path);

// The library's exception as our error: a parse error's place as a line and
// column of `text`, other errors without a place.
Error MalformedJson(const std::string& file, std::string_view text, const nlohmann::json::exception& e);

// A JSON value as the value of `field`. Object references are the caller's
// business (their text differs between prefabs and levels).
bool JsonToField(const nlohmann::json& value, const FieldInfo& field, FieldValue& out, std::string& error);

// Runs the field's setter on a throwaway instance of `type`, so a value the
// setter would refuse (an unknown enum name, a fraction for an int) is found
// before anything is built.
bool CheckField(const TypeInfo& type, const FieldInfo& field, const FieldValue& value, std::string& error);

// "string \"fast\"", "number 3", "array": how a wrong value reads in an error.
std::string DescribeJson(const nlohmann::json& value);

// The component of exactly this registered type on the object, or null.
Component* FindComponent(Object& object, const TypeInfo& type);

// Text of a float without trailing zeros ("1.5", "-3", "0.25").
std::string NumberText(double value);

}  // namespace sq::asset
