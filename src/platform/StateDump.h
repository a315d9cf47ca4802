#pragma once
// The --dump-state document as components see it: a JSON tree they add
// their part to. Child(key) finds or makes an object member, so several
// components can fill one section ("player" gets position from the physics
// and state from the behaviour).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace sq {

class JsonValue;

class StateDump {
public:
    StateDump();  // an empty object (the root)
    ~StateDump();
    StateDump(StateDump&&) noexcept;
    StateDump& operator=(StateDump&&) noexcept;

    StateDump Child(std::string_view key);  // object member, made when missing
    StateDump Append(std::string_view arrayKey);  // new object appended to an array member
    StateDump& Set(std::string_view key, double value);
    StateDump& Set(std::string_view key, float value) { return Set(key, static_cast<double>(value)); }
    StateDump& Set(std::string_view key, int value);
    StateDump& Set(std::string_view key, int64_t value);
    StateDump& Set(std::string_view key, uint64_t value);
    StateDump& Set(std::string_view key, bool value);
    StateDump& Set(std::string_view key, std::string_view value);
    StateDump& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
    StateDump& Set(std::string_view key, Vec2 value);  // [x, y]
    StateDump& Set(std::string_view key, Vec3 value);  // [x, y, z]
    // A whole JSON tree (a saved record as its file holds it); numbers are
    // rounded like every other number of the dump.
    StateDump& Set(std::string_view key, const JsonValue& value);
    // Appends to an array member (made when missing).
    StateDump& Push(std::string_view arrayKey, Vec2 value);
    StateDump& Push(std::string_view arrayKey, double value);
    StateDump& Push(std::string_view arrayKey, std::string_view value);

    std::string ToJson(int indent = 2) const;
    // FNV-1a over the compact JSON text of everything but the members named
    // in `skipKeys` at the root (comma-separated).
    uint64_t Hash(std::string_view skipKeys) const;
    // Opaque access for the engine layer (the nlohmann::json node).
    void* Raw() const { return node_; }

private:
    explicit StateDump(void* node) : node_(node) {}
    std::unique_ptr<void, void (*)(void*)> owned_{nullptr, nullptr};
    void* node_ = nullptr;
};

}  // namespace sq
