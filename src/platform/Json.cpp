#include "platform/Json.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "platform/AssetJson.h"

namespace sq {
namespace {

using json = nlohmann::json;

// The whole text as a T; empty when it is not one, is out of range or (for
// floating point) not finite.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
#if !defined(__cpp_lib_to_chars)
    // The browser build's C++ library reads only integers with from_chars.
    // The text here is a JSON number already (no spaces, signs or hex that
    // strtod would take and from_chars would not).
    if constexpr (std::is_floating_point_v<T>) {
        if (text.empty()) return std::nullopt;
        char* end = nullptr;
        errno = 0;
        value = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end))
                                         : static_cast<T>(std::strtod(text.c_str(), &end));
        if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    } else
#endif
    {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || ptr != end) return std::nullopt;
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(value)) return std::nullopt;
        return value;
    }
}

// The fewest significant digits that read back to the same value, found by
// trying each precision in turn, then written plainly or in exponent form,
// whichever is shorter (plainly on a tie): the text to_chars gives, for the
// C++ library of the browser build, which has no floating-point to_chars.
template <class T>
std::string ShortestDigitsOf(T value) {
    static_assert(std::is_floating_point_v<T>);
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    char buffer[64];
    int precision = 1;
    for (; precision < 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        const T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(buffer, nullptr))
                                                : static_cast<T>(std::strtod(buffer, nullptr));
        if (back == value) break;
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    const std::string text = buffer;
    const size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(text.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());

    std::string plain;
    if (exponent >= count - 1) {
        // A whole number is written with all its digits, exact, not padded
        // with zeros after the shortest ones (to_chars does the same).
        char whole[320];  // the largest double has 309 digits
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        plain = whole;
    } else if (exponent >= 0) {
        plain = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    } else {
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    std::string scientific = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + tail;
    std::string& shorter = scientific.size() < plain.size() ? scientific : plain;
    return negative ? "-" + shorter : shorter;
}

}  // namespace

std::string ShortestDigitsByPrintf(double value) { return ShortestDigitsOf(value); }
std::string ShortestDigitsByPrintf(float value) { return ShortestDigitsOf(value); }

namespace {

// Shortest round-trip digits, with ".0" added to a whole number so the text
// reads as a fraction everywhere (and "-0.0" keeps its sign through readers
// that would take "-0" for the integer zero).
#if defined(__cpp_lib_to_chars)
template <class T>
std::string ShortestDigits(T value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
}
#else
template <class T>
std::string ShortestDigits(T value) {
    return ShortestDigitsByPrintf(value);
}
#endif

template <class T>
std::string ShortestText(T value) {
    std::string text = ShortestDigits(value);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

// Length of the UTF-8 sequence starting at s[i], 0 when it is not one
// (overlong forms, surrogates and values past U+10FFFF included).
size_t Utf8Length(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t length = 0;
    uint32_t code = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void WriteString(std::string_view s, std::string& out) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        } else if (size_t length = Utf8Length(s, i)) {
            out.append(s.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    out += '"';
}

void Write(const JsonValue& value, std::string& out) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Null: out += "null"; break;
        case JsonValue::Kind::Bool: out += value.AsBool() ? "true" : "false"; break;
        case JsonValue::Kind::Number: out += value.Text(); break;
        case JsonValue::Kind::String: WriteString(value.Text(), out); break;
        case JsonValue::Kind::Array: {
            out += '[';
            bool first = true;
            for (const JsonValue& item : value.Items()) {
                if (!first) out += ',';
                first = false;
                Write(item, out);
            }
            out += ']';
            break;
        }
        case JsonValue::Kind::Object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.Members()) {
                if (!first) out += ',';
                first = false;
                WriteString(key, out);
                out += ':';
                Write(member, out);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

// Builds the tree from the library's event parser, which walks the text
// without recursion; only the tree's own depth is ours to bound.
class JsonTreeBuilder {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    bool null() { return Put(JsonValue()); }
    bool boolean(bool value) { return Put(JsonValue::Bool(value)); }
    bool number_integer(number_integer_t value) { return Put(JsonValue::Int(value)); }
    bool number_unsigned(number_unsigned_t value) { return Put(NumberWithText(std::to_string(value))); }
    bool number_float(number_float_t, const string_t& text) { return Put(NumberWithText(text)); }
    bool string(string_t& value) { return Put(JsonValue::String(std::move(value))); }
    bool binary(binary_t&) { return false; }  // not produced by the text parser
    bool start_object(std::size_t) { return Open(JsonValue::Object()); }
    bool key(string_t& name) {
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(JsonValue::Array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        syntaxError_ = true;
        error_ = asset::MalformedJson(file_, text_, e);
        return false;
    }

    JsonTreeBuilder(std::string_view text, const std::string& file) : text_(text), file_(file) {}
    JsonValue& Root() { return root_; }
    bool Failed() const { return syntaxError_ || tooDeep_; }
    Error TakeError() {
        if (tooDeep_) return Error{file_, "", "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep"};
        return std::move(error_);
    }

    static JsonValue NumberWithText(std::string text) {
        JsonValue value;
        value.kind_ = JsonValue::Kind::Number;
        value.text_ = std::move(text);
        return value;
    }

private:
    // Places a value in the open container (or as the root). The stack
    // holds pointers to the open containers; each is the last child of the
    // one below it, and only the top one grows, so none of them moves.
    JsonValue* Place(JsonValue value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        JsonValue& parent = *open_.back();
        if (parent.IsArray()) return &parent.Push(std::move(value));
        return &parent.Add(std::move(key_), std::move(value));
    }
    bool Put(JsonValue value) {
        Place(std::move(value));
        return true;
    }
    bool Open(JsonValue container) {
        if (open_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            tooDeep_ = true;
            return false;
        }
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    std::string_view text_;
    const std::string& file_;
    JsonValue root_;
    std::vector<JsonValue*> open_;
    std::string key_;
    bool syntaxError_ = false;
    bool tooDeep_ = false;
    Error error_;
};

JsonValue JsonValue::Bool(bool value) {
    JsonValue v;
    v.kind_ = Kind::Bool;
    v.bool_ = value;
    return v;
}

JsonValue JsonValue::Int(int64_t value) { return JsonTreeBuilder::NumberWithText(std::to_string(value)); }

JsonValue JsonValue::Float(float value) {
    return std::isfinite(value) ? JsonTreeBuilder::NumberWithText(ShortestText(value)) : JsonValue();
}

JsonValue JsonValue::Double(double value) {
    return std::isfinite(value) ? JsonTreeBuilder::NumberWithText(ShortestText(value)) : JsonValue();
}

JsonValue JsonValue::String(std::string value) {
    JsonValue v;
    v.kind_ = Kind::String;
    v.text_ = std::move(value);
    return v;
}

JsonValue JsonValue::Array() {
    JsonValue v;
    v.kind_ = Kind::Array;
    return v;
}

JsonValue JsonValue::Object() {
    JsonValue v;
    v.kind_ = Kind::Object;
    return v;
}

std::optional<int64_t> JsonValue::AsInt64() const {
    return kind_ == Kind::Number ? ParseWhole<int64_t>(text_) : std::nullopt;
}

std::optional<int32_t> JsonValue::AsInt32() const {
    return kind_ == Kind::Number ? ParseWhole<int32_t>(text_) : std::nullopt;
}

// Read as a float directly: going through a double first could round twice
// and miss the float the text was written from.
std::optional<float> JsonValue::AsFloat() const {
    return kind_ == Kind::Number ? ParseWhole<float>(text_) : std::nullopt;
}

std::optional<double> JsonValue::AsDouble() const {
    return kind_ == Kind::Number ? ParseWhole<double>(text_) : std::nullopt;
}

JsonValue& JsonValue::Push(JsonValue value) {
    items_.push_back(std::move(value));
    return items_.back();
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    for (auto it = members_.rbegin(); it != members_.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

JsonValue& JsonValue::Add(std::string key, JsonValue value) {
    members_.emplace_back(std::move(key), std::move(value));
    return members_.back().second;
}

std::string JsonValue::Describe() const {
    switch (kind_) {
        case Kind::Null: return "null";
        case Kind::Bool: return bool_ ? "bool true" : "bool false";
        case Kind::Number: return "number " + text_;
        case Kind::String: return "string \"" + (text_.size() > 40 ? text_.substr(0, 40) + "..." : text_) + "\"";
        case Kind::Array: return "array of " + std::to_string(items_.size());
        case Kind::Object: return "object";
    }
    return "value";
}

Result<JsonValue> ParseJson(std::string_view text, const std::string& fileName) {
    JsonTreeBuilder builder(text, fileName);
    try {
        json::sax_parse(text, &builder);
    } catch (const json::exception& e) {
        return asset::MalformedJson(fileName, text, e);
    }
    if (builder.Failed()) return builder.TakeError();
    return std::move(builder.Root());
}

std::string WriteJson(const JsonValue& value) {
    std::string out;
    Write(value, out);
    return out;
}

}  // namespace sq
