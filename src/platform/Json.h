#pragma once
// Plain JSON values for the game's own data files: a small tree whose object
// members keep the order they were added in, a reader whose errors name the
// line and column, and a compact writer. Gameplay code reads and writes its
// files through this, never through a JSON library.
//
// Numbers keep the text they were read from (or written as), so a float
// stored with Float() reads back bit for bit through AsFloat().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Result.h"

namespace sq {

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;  // null
    static JsonValue Bool(bool value);
    static JsonValue Int(int64_t value);
    // The fewest digits that read back as exactly this float, always with a
    // fraction or an exponent ("1.0", "0.6666667"). Not finite: null.
    static JsonValue Float(float value);
    static JsonValue Double(double value);  // as Float, for doubles
    static JsonValue String(std::string value);
    static JsonValue Array();
    static JsonValue Object();

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Number; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    bool AsBool() const { return bool_; }  // false unless a bool
    // Empty unless a number written as an integer ("12", not "12.0") that fits.
    std::optional<int64_t> AsInt64() const;
    std::optional<int32_t> AsInt32() const;
    // Empty unless a number whose nearest float is finite.
    std::optional<float> AsFloat() const;
    std::optional<double> AsDouble() const;
    // The string's value, or a number's literal text; empty otherwise.
    const std::string& Text() const { return text_; }

    const std::vector<JsonValue>& Items() const { return items_; }
    JsonValue& Push(JsonValue value);  // appends to an array

    const std::vector<std::pair<std::string, JsonValue>>& Members() const { return members_; }
    // The member of that name (the last one, when a file repeats a name).
    const JsonValue* Find(std::string_view key) const;
    // Appends a member to an object; returns the stored value.
    JsonValue& Add(std::string key, JsonValue value);

    // "string \"fast\"", "number 3", "array": how a value reads in an error.
    std::string Describe() const;

private:
    friend class JsonTreeBuilder;
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    std::string text_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

// Objects and arrays may nest this deep; deeper text is refused rather than
// risking the stack on a hostile file.
constexpr int kMaxJsonDepth = 256;

// Parses one JSON document. Errors carry `fileName` and, for malformed text,
// the line and column.
Result<JsonValue> ParseJson(std::string_view text, const std::string& fileName);

// Compact text: no spaces or line breaks, members in their order. Bytes of
// strings that are not UTF-8 are written as U+FFFD, so the text always reads
// back.
std::string WriteJson(const JsonValue& value);

// The shortest text that reads back to exactly `value`, as std::to_chars
// writes it, made with printf: the browser build's C++ library has no
// floating-point to_chars, and numbers must read the same in both builds.
std::string ShortestDigitsByPrintf(double value);
std::string ShortestDigitsByPrintf(float value);

}  // namespace sq
