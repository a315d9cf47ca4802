/*
 * Builds a JSON tree through light handles and turns it into text or a hash. The
 * default-constructed root owns the whole tree; Child and Append return handles that only point at
 * a node inside it, so they must not outlive the root. Floating-point values pass through Value,
 * which rounds them, while integers, booleans and strings are stored as they are.
 */
#include "platform/StateDump.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Json.h"

namespace sq {
namespace {
using json = nlohmann::json;
json& J(void* node) { return *static_cast<json*>(node); }

// Dumps are compared byte for byte across runs; round floats so that the
// text does not depend on the last printed digit.
double Round(double v) {
    if (!std::isfinite(v)) return v;
    // Prints five decimals and parses them back, so 0.1234567 becomes 0.12346.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5f", v);
    return std::strtod(buffer, nullptr);
}

json Value(double v) {
    // JSON has no numbers for these, so they are stored as strings that keep the three cases
    // apart.
    if (!std::isfinite(v)) return json(std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"));
    return json(Round(v));
}
json FromJsonValue(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Null: return nullptr;
        case JsonValue::Kind::Bool: return value.AsBool();
        case JsonValue::Kind::Number: {
            // Whole numbers are tried first so that they stay exact integers and skip the
            // rounding; a number that neither form yields keeps its text.
            if (std::optional<int64_t> whole = value.AsInt64()) return *whole;
            std::optional<double> number = value.AsDouble();
            return number ? Value(*number) : json(value.Text());
        }
        case JsonValue::Kind::String: return value.Text();
        case JsonValue::Kind::Array: {
            json array = json::array();
            for (const JsonValue& item : value.Items()) array.push_back(FromJsonValue(item));
            return array;
        }
        case JsonValue::Kind::Object: {
            json object = json::object();
            for (const auto& [key, member] : value.Members()) object[key] = FromJsonValue(member);
            return object;
        }
    }
    return nullptr;
}
}  // namespace

// A void pointer cannot be deleted as such, so the deleter casts it back to json. Handles made by
// Child and Append leave owned_ empty and free nothing.
StateDump::StateDump() : owned_(new json(json::object()), [](void* p) { delete static_cast<json*>(p); }) {
    node_ = owned_.get();
}
StateDump::~StateDump() = default;
StateDump::StateDump(StateDump&&) noexcept = default;
StateDump& StateDump::operator=(StateDump&&) noexcept = default;

StateDump StateDump::Child(std::string_view key) {
    json& self = J(node_);
    json& child = self[std::string(key)];
    // operator[] adds a missing member as null; that, or another non-object value already there,
    // is replaced by an empty object.
    if (!child.is_object()) child = json::object();
    return StateDump(&child);
}

StateDump StateDump::Append(std::string_view arrayKey) {
    json& arr = J(node_)[std::string(arrayKey)];
    if (!arr.is_array()) arr = json::array();
    arr.push_back(json::object());
    // The handle points into the array's storage, which may move when the array grows, so finish
    // with one element before appending the next.
    return StateDump(&arr.back());
}

StateDump& StateDump::Set(std::string_view key, double value) { J(node_)[std::string(key)] = Value(value); return *this; }
StateDump& StateDump::Set(std::string_view key, int value) { J(node_)[std::string(key)] = value; return *this; }
StateDump& StateDump::Set(std::string_view key, int64_t value) { J(node_)[std::string(key)] = value; return *this; }
StateDump& StateDump::Set(std::string_view key, uint64_t value) { J(node_)[std::string(key)] = value; return *this; }
StateDump& StateDump::Set(std::string_view key, bool value) { J(node_)[std::string(key)] = value; return *this; }
StateDump& StateDump::Set(std::string_view key, std::string_view value) {
    J(node_)[std::string(key)] = std::string(value);
    return *this;
}
StateDump& StateDump::Set(std::string_view key, const JsonValue& value) {
    J(node_)[std::string(key)] = FromJsonValue(value);
    return *this;
}
StateDump& StateDump::Set(std::string_view key, Vec2 v) {
    J(node_)[std::string(key)] = json::array({Value(v.x), Value(v.y)});
    return *this;
}
StateDump& StateDump::Set(std::string_view key, Vec3 v) {
    J(node_)[std::string(key)] = json::array({Value(v.x), Value(v.y), Value(v.z)});
    return *this;
}

static json& ArrayMember(void* node, std::string_view key) {
    json& arr = J(node)[std::string(key)];
    if (!arr.is_array()) arr = json::array();
    return arr;
}
StateDump& StateDump::Push(std::string_view arrayKey, Vec2 v) {
    ArrayMember(node_, arrayKey).push_back(json::array({Value(v.x), Value(v.y)}));
    return *this;
}
StateDump& StateDump::Push(std::string_view arrayKey, double v) {
    ArrayMember(node_, arrayKey).push_back(Value(v));
    return *this;
}
StateDump& StateDump::Push(std::string_view arrayKey, std::string_view v) {
    ArrayMember(node_, arrayKey).push_back(std::string(v));
    return *this;
}

std::string StateDump::ToJson(int indent) const { return J(node_).dump(indent); }

uint64_t StateDump::Hash(std::string_view skipKeys) const {
    // Members are erased from a copy, so hashing leaves the dump itself unchanged.
    json copy = J(node_);
    size_t start = 0;
    // For "a,b" start goes 0, 2, 4 and the loop ends past size 3. Empty names are skipped, and a
    // key the root lacks erases nothing.
    while (start <= skipKeys.size()) {
        size_t end = skipKeys.find(',', start);
        if (end == std::string_view::npos) end = skipKeys.size();
        if (end > start) copy.erase(std::string(skipKeys.substr(start, end - start)));
        start = end + 1;
    }
    // nlohmann::json writes object members in key order, so the order in which they were added
    // does not alter the hash.
    std::string text = copy.dump();
    uint64_t h = 1469598103934665603ULL;
    // Read as unsigned, so that bytes above 127 are not sign-extended into the high bits of h.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

}  // namespace sq
