#pragma once
// What readers of files return: the value, or an error that names the file,
// the place in it and the reason. Callers log Describe() and carry on.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sq {

// Text safe to print on a terminal: control bytes (an escape sequence or a
// carriage return in a hostile file name or key) are shown as \xNN.
inline std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
            continue;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

struct Error {
    std::string file;    // path or asset name
    std::string place;   // "object 12, field Squasher.Speed", "line 4", "byte 310" ...
    std::string reason;
    std::string Describe() const {
        std::string text = file;
        if (!place.empty()) text += (text.empty() ? "" : ": ") + place;
        if (!reason.empty()) text += (text.empty() ? "" : ": ") + reason;
        return Printable(text);
    }
};

template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const Error& error() const { return error_; }

private:
    std::optional<T> value_;
    Error error_;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : failed_(true), error_(std::move(error)) {}
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return error_; }

private:
    bool failed_ = false;
    Error error_;
};

}  // namespace sq
