#pragma once
// A reader of the binary object-graph format that older builds saved their
// whole-game record in (the published record format with class and member
// names: a header, libraries, class records with or without member types,
// strings, arrays, member references, nulls, a message end).
//
// It reads the records into a flat table of objects by id and maps nothing:
// the caller walks from the root through members by name. Counts and
// lengths are checked against the bytes left before anything is allocated,
// and nested records are read with an explicit stack, so a hostile file
// costs memory and time in proportion to its size and is refused with an
// error, never a crash.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Result.h"

namespace sq {

// A member or array item: a primitive, a null, or a reference to an object
// of the graph (inline records are stored by id as well).
struct GraphValue {
    enum class Kind { Null, Bool, Integer, Unsigned, Real, Text, Reference };
    Kind kind = Kind::Null;
    bool boolean = false;
    int64_t integer = 0;    // Byte, SByte, Int16-64, UInt16/32, TimeSpan, DateTime; the object id of a Reference
    uint64_t unsignedInteger = 0;  // UInt64
    double real = 0;        // Single, Double
    std::string text;       // Char, Decimal, String primitives
};

struct GraphClass {
    std::string name;
    std::string library;  // empty for system classes
    std::vector<std::string> members;
};

struct GraphObject {
    enum class Kind { Object, Array, String };
    Kind kind = Kind::Object;
    std::shared_ptr<const GraphClass> type;  // objects only (shared by records of one class)
    std::vector<GraphValue> members;         // in the order of type->members
    uint32_t length = 0;                     // arrays: the declared length
    std::vector<std::pair<uint32_t, GraphValue>> items;  // arrays: the non-null items, by index
    std::string text;                        // strings
};

class BinaryGraph {
public:
    const GraphObject* Root() const { return Find(rootId_); }
    // The object with that id, or null.
    const GraphObject* Find(int64_t id) const;
    // An object's member of that name (or the compiler's backing field for a
    // property of that name); null when the object has none.
    static const GraphValue* Member(const GraphObject& object, std::string_view name);
    // The object a Reference value points at; null for other values and
    // missing objects.
    const GraphObject* Target(const GraphValue& value) const;

private:
    friend class BinaryGraphParser;
    int64_t rootId_ = 0;
    std::vector<GraphObject> objects_;
    std::unordered_map<int32_t, size_t> byId_;
};

// Errors name `fileName` and the byte offset of the fault.
Result<BinaryGraph> ReadBinaryGraph(std::string_view bytes, const std::string& fileName);

}  // namespace sq
