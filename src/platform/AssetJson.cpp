/*
 * Loads JSON files and converts their values into the typed field values that components are set
 * from. ReadJsonFile turns away unsuitable paths before opening them and gives syntax errors a
 * line and column through MalformedJson. JsonToField checks a value against the field's kind and
 * fills the matching member of a FieldValue, and CheckField tries such a value on a throwaway
 * component. Mismatches are worded by Wrong and DescribeJson, so they name both what was wanted
 * and what was found.
 */
#include "platform/AssetJson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeindex>

#include "platform/Storage.h"

namespace sq::asset {

using nlohmann::json;

Error MalformedJson(const std::string& file, std::string_view text, const json::exception& e) {
    // The library reports a byte offset; designers need a line and column.
    const auto* parseError = dynamic_cast<const json::parse_error*>(&e);
    // Other exceptions carry no byte offset, so only the file is named.
    if (!parseError) return Error{file, "", std::string("malformed JSON: ") + e.what()};
    size_t offset = std::min(parseError->byte > 0 ? parseError->byte - 1 : 0, text.size());
    int line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> the tail.
    size_t colon = what.find(": ", what.find("parse error"));
    // A search that starts from npos also ends in npos, so if either text is missing the whole
    // message is used.
    std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
    return Error{file, "line " + std::to_string(line) + ", column " + std::to_string(column), "malformed JSON: " + reason};
}

Result<json> ReadJsonFile(const std::string& path) {
    // A folder, a device or a pipe (--level /dev/zero) is refused before a
    // byte is read, as is a file beyond the readers' limit.
    std::error_code ec;
    // With `ec` the call reports failure without throwing. A missing file passes both tests and
    // ends at "cannot open the file".
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return Error{path, "", std::filesystem::is_directory(status) ? "a folder, not a file" : "not a regular file"};
    // If the size cannot be read, file_size returns the largest value of its type, so the file is
    // refused here as well.
    if (std::filesystem::exists(status) && std::filesystem::file_size(path, ec) > kMaxReadBytes)
        return Error{path, "", "larger than " + std::to_string(kMaxReadBytes >> 20) + " MiB, not read"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path, "", "cannot open the file"};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Kept beside the parsed value because MalformedJson walks the text again to find the line.
    const std::string text = buffer.str();
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // Numbers out of range and the like come without a position.
        return MalformedJson(path, text, e);
    }
}

// Whole numbers below 1e15 are written without decimals or exponent, the rest with six significant
// digits: 3.0 gives "3", 0.1 + 0.2 gives "0.3".
std::string NumberText(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        // Negative zero equals 0, so it is replaced and does not print as "-0".
        std::snprintf(buf, sizeof buf, "%.0f", value == 0 ? 0.0 : value);
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

std::string DescribeJson(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return std::string("bool ") + (value.get<bool>() ? "true" : "false");
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "number " + NumberText(value.get<double>());
        case json::value_t::string: {
            std::string s = value.get<std::string>();
            // Long text is cut to 40 bytes, and arrays and objects are described without their
            // contents, so an error message stays short.
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "string \"" + s + "\"";
        }
        case json::value_t::array: return "array of " + std::to_string(value.size());
        case json::value_t::object: return "object";
        default: return "value";
    }
}

namespace {

// The result is false in every case, so a caller can report and fail in one return statement.
bool Wrong(const json& value, std::string_view wanted, std::string& error) {
    error = "expected " + std::string(wanted) + ", got " + DescribeJson(value);
    return false;
}

// Every number of the game is a float: a larger one would turn infinite.
bool ReadNumber(const json& value, double& out) {
    // To the library a boolean is not a number, so true is not read as 1.
    if (!value.is_number()) return false;
    out = value.get<double>();
    return FitsFloat(out);
}

// [x, y] or [x, y, z], or {"x":..,"y":..} as the level editor writes points.
bool ReadVector(const json& value, Vec3& out, bool allowZ) {
    // z keeps its 0 when it is not given: [3, 4] becomes (3, 4, 0).
    double x = 0, y = 0, z = 0;
    if (value.is_array()) {
        if (value.size() != 2 && !(allowZ && value.size() == 3)) return false;
        if (!ReadNumber(value[0], x) || !ReadNumber(value[1], y)) return false;
        if (value.size() == 3 && !ReadNumber(value[2], z)) return false;
    } else if (value.is_object()) {
        // Reading a missing key from a constant JSON object with [] is undefined, so both keys are
        // looked for first.
        if (!value.contains("x") || !value.contains("y")) return false;
        if (!ReadNumber(value["x"], x) || !ReadNumber(value["y"], y)) return false;
        if (value.contains("z") && (!allowZ || !ReadNumber(value["z"], z))) return false;
        // The exact count refuses stray members: {"x":1,"y":2,"w":3} has three where two are
        // expected.
        if (value.size() != (value.contains("z") ? 3u : 2u)) return false;
    } else {
        return false;
    }
    out = Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

bool ReadColor(const json& value, Color& out) {
    if (value.is_string()) return Color::FromHex(value.get<std::string>(), out);
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return false;
    // Alpha starts at 1, so three numbers make an opaque colour: [1, 0, 0] gives (1, 0, 0, 1).
    double c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i)
        if (!ReadNumber(value[i], c[i])) return false;
    out = Color(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3]));
    return true;
}

}  // namespace

// `out` starts afresh, so nothing of an earlier value survives. It is meant for use only after
// true: a list that fails midway leaves the items before the bad one in it.
bool JsonToField(const json& value, const FieldInfo& field, FieldValue& out, std::string& error) {
    out = FieldValue{};
    out.kind = field.kind;
    switch (field.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) return Wrong(value, "bool", error);
            out.boolean = value.get<bool>();
            return true;
        case FieldKind::Int:
        case FieldKind::Float:
            // The two ways to fail get different words: a number out of range is told so, while
            // anything else is told the kind that was expected.
            if (!ReadNumber(value, out.number))
                return Wrong(value, value.is_number() ? "a number a float can hold" : FieldKindName(field.kind), error);
            return true;
        case FieldKind::String:
            if (!value.is_string()) return Wrong(value, "string", error);
            out.text = value.get<std::string>();
            return true;
        case FieldKind::Color:
            if (!ReadColor(value, out.color)) return Wrong(value, "color (\"#aarrggbb\" or [r, g, b, a])", error);
            return true;
        case FieldKind::Vec2:
            if (!ReadVector(value, out.vec, false)) return Wrong(value, "vector2 [x, y]", error);
            return true;
        case FieldKind::Vec3:
            if (!ReadVector(value, out.vec, true)) return Wrong(value, "vector3 [x, y, z]", error);
            return true;
        case FieldKind::Enum:
            // The kind is changed from Enum to String or Int, which tells the receiver whether a
            // name or a number was given. Whether the enum has such a name is not tested here.
            if (value.is_string()) {
                out.kind = FieldKind::String;
                out.text = value.get<std::string>();
                return true;
            }
            out.kind = FieldKind::Int;
            if (!ReadNumber(value, out.number)) return Wrong(value, "enum name or number", error);
            return true;
        case FieldKind::ObjectRef:
            // Refused whatever the JSON holds, since this function has no objects to look a
            // reference up in.
            return Wrong(value, "object reference", error);
        case FieldKind::ObjectRefList:
            error = "a list of object references is set by a level (Tiled object ids like [12, 14]), not here";
            return false;
        case FieldKind::FloatList:
        case FieldKind::IntList:
            if (!value.is_array()) return Wrong(value, std::string(FieldKindName(field.kind)) + " [1, 2, ...]", error);
            // An empty array passes and gives an empty list.
            for (const json& item : value) {
                double d = 0;
                if (!ReadNumber(item, d)) {
                    error = "expected " + std::string(FieldKindName(field.kind)) + ", an item is " + DescribeJson(item);
                    return false;
                }
                out.numbers.push_back(d);
            }
            return true;
        case FieldKind::StringList:
            if (!value.is_array()) return Wrong(value, "string list [\"a\", ...]", error);
            for (const json& item : value) {
                if (!item.is_string()) {
                    error = "expected string list, an item is " + DescribeJson(item);
                    return false;
                }
                out.texts.push_back(item.get<std::string>());
            }
            return true;
        case FieldKind::Vec2List:
        case FieldKind::Vec3List: {
            // A list of 2D points refuses an item with a z; a list of 3D points takes items of two
            // or three numbers.
            const bool allowZ = field.kind == FieldKind::Vec3List;
            if (!value.is_array()) return Wrong(value, std::string(FieldKindName(field.kind)) + " [[x, y], ...]", error);
            for (const json& item : value) {
                Vec3 v;
                if (!ReadVector(item, v, allowZ)) {
                    error = "expected " + std::string(FieldKindName(field.kind)) + ", an item is " + DescribeJson(item);
                    return false;
                }
                out.vecs.push_back(v);
            }
            return true;
        }
    }
    // The cases above all return, so this is reached only by a kind that none of them names.
    return Wrong(value, "a value", error);
}

// Runs the field's setter on a newly made component that is dropped afterwards, so no component in
// use changes. A type that cannot be created or a field without a setter cannot be tried, and
// counts as passed.
bool CheckField(const TypeInfo& type, const FieldInfo& field, const FieldValue& value, std::string& error) {
    if (!type.create || !field.set) return true;
    std::unique_ptr<Component> scratch = type.create();
    return field.set(*scratch, value, error);
}

// The type must match exactly: a component of a derived class is not found. Destroyed components
// still in the list are passed over, the first match wins, and the object keeps ownership of it.
// Null when there is none.
Component* FindComponent(Object& object, const TypeInfo& type) {
    for (const auto& c : object.Components()) {
        const Component& component = *c;  // typeid of a plain reference: no call inside it
        if (!component.IsDestroyed() && std::type_index(typeid(component)) == type.type) return c.get();
    }
    return nullptr;
}

}  // namespace sq::asset
