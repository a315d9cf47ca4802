#include "progression/GameRecordReader.h"

#include <filesystem>
#include <limits>
#include <optional>
#include <type_traits>

#include "platform/BinaryGraph.h"
#include "platform/Log.h"
#include "platform/Storage.h"

namespace sq {
namespace {

using Kind = GraphValue::Kind;

// What the mapped record may cost, in units of about ten bytes of memory:
// a level 16, an entry 4 and each array slot 1, a string one per byte. A
// level in the file takes some 60 bytes and an entry with its slot some 20,
// so a real file spends about one unit per byte; a file whose references
// multiply its contents runs out long before memory does.
constexpr size_t kBudgetPerByte = 4;
constexpr size_t kLevelCost = 16;
constexpr size_t kEntryCost = 4;

// Walks the graph from the root along the record's own fields, so the walk
// is as deep as the record and no deeper, whatever the file links to what.
// Shared objects are mapped again at each use, paid for from the budget.
class GraphMapper {
public:
    GraphMapper(const BinaryGraph& graph, const std::string& fileName, size_t bytes)
        : graph_(graph), fileName_(fileName), budget_(kBudgetPerByte * bytes + 4096) {}

    template <class Record>
    void MapRecord(const GraphObject& object, Record& record, const std::string& place) {
        Record::Fields(record, [&](const char* name, auto& field) {
            if (failure_) return;
            if (const GraphValue* value = BinaryGraph::Member(object, name)) MapField(*value, field, place + "." + name);
        });
    }

    const std::optional<Error>& Failure() const { return failure_; }

private:
    void Fail(const std::string& place, const std::string& reason) {
        if (!failure_) failure_ = Error{fileName_, place, reason};
    }
    bool Spend(size_t amount, const std::string& place) {
        if (amount > budget_) {
            Fail(place, "the record's references expand it far beyond the file's size");
            return false;
        }
        budget_ -= amount;
        return true;
    }
    // The object a reference leads to; null (with the failure noted) for
    // anything else.
    const GraphObject* Resolve(const GraphValue& value, const std::string& place) {
        if (value.kind != Kind::Reference) {
            Fail(place, "expected an object, got a primitive value");
            return nullptr;
        }
        const GraphObject* target = graph_.Target(value);
        if (!target) Fail(place, "refers to object " + std::to_string(value.integer) + ", which is not in the file");
        return target;
    }
    const GraphObject* Follow(const GraphValue& value, GraphObject::Kind kind, const std::string& place) {
        const GraphObject* target = Resolve(value, place);
        if (target && target->kind != kind) {
            Fail(place, "refers to an object of the wrong kind");
            return nullptr;
        }
        return target;
    }

    void MapField(const GraphValue& value, bool& out, const std::string& place) {
        if (value.kind != Kind::Bool) return Fail(place, "expected a bool");
        out = value.boolean;
    }
    void MapField(const GraphValue& value, int& out, const std::string& place) {
        if (value.kind != Kind::Integer || value.integer < std::numeric_limits<int32_t>::min() ||
            value.integer > std::numeric_limits<int32_t>::max())
            return Fail(place, "expected a 32-bit integer");
        out = static_cast<int>(value.integer);
    }
    void MapField(const GraphValue& value, float& out, const std::string& place) {
        if (value.kind != Kind::Real) return Fail(place, "expected a float");
        out = static_cast<float>(value.real);
    }
    void MapField(const GraphValue& value, std::string& out, const std::string& place) {
        if (value.kind == Kind::Null) {
            out.clear();
            return;
        }
        if (value.kind == Kind::Text) {
            if (Spend(value.text.size(), place)) out = value.text;
            return;
        }
        if (const GraphObject* text = Follow(value, GraphObject::Kind::String, place))
            if (Spend(text->text.size(), place)) out = text->text;
    }
    // Enumerations: the boxed form (an object whose "value__" holds the
    // number), or a plain number.
    template <class E>
    void MapField(const GraphValue& value, E& out, const std::string& place) requires std::is_enum_v<E> {
        const GraphValue* number = &value;
        if (value.kind == Kind::Reference) {
            const GraphObject* boxed = Follow(value, GraphObject::Kind::Object, place);
            if (!boxed) return;
            number = BinaryGraph::Member(*boxed, "value__");
            if (!number) return Fail(place, "an enumeration without its value");
        }
        int raw = 0;
        MapField(*number, raw, place);
        if (!failure_) out = static_cast<E>(raw);
    }
    template <class Record>
    void MapField(const GraphValue& value, Record& out, const std::string& place)
        requires requires { Record::Fields(out, [](const char*, auto&) {}); } {
        if (value.kind == Kind::Null) return;  // keeps the fresh default
        if (const GraphObject* object = Follow(value, GraphObject::Kind::Object, place)) MapRecord(*object, out, place);
    }
    // An array of entries: one slot per index, null items stay empty slots.
    template <class Entry>
    void MapField(const GraphValue& value, Entries<Entry>& out, const std::string& place) {
        out.clear();
        if (value.kind == Kind::Null) return;
        const GraphObject* array = Follow(value, GraphObject::Kind::Array, place);
        if (!array || !Spend(array->length, place)) return;
        out.assign(array->length, nullptr);
        for (const auto& [index, item] : array->items) {
            const std::string itemPlace = place + "[" + std::to_string(index) + "]";
            const GraphObject* object = Follow(item, GraphObject::Kind::Object, itemPlace);
            if (!object || !Spend(kEntryCost, itemPlace)) return;
            out[index] = std::make_shared<Entry>();
            MapRecord(*object, *out[index], itemPlace);
            if (failure_) return;
        }
    }
    // The levels of a world: a growable list (its item array and its count)
    // or a plain array. Every level inside the count must be there.
    void MapField(const GraphValue& value, LevelRecords& out, const std::string& place) {
        out.clear();
        if (value.kind == Kind::Null) return;
        const GraphObject* holder = Resolve(value, place);
        if (!holder) return;
        if (holder->kind == GraphObject::Kind::String) return Fail(place, "refers to an object of the wrong kind");
        const GraphObject* items = holder;
        uint32_t size = holder->length;
        if (holder->kind == GraphObject::Kind::Object) {
            const GraphValue* itemsValue = BinaryGraph::Member(*holder, "_items");
            const GraphValue* sizeValue = BinaryGraph::Member(*holder, "_size");
            if (!itemsValue || !sizeValue) return Fail(place, "a list without its items or size");
            int count = 0;
            MapField(*sizeValue, count, place + "._size");
            if (failure_) return;
            if (itemsValue->kind == Kind::Null && count == 0) return;
            items = Follow(*itemsValue, GraphObject::Kind::Array, place + "._items");
            if (!items) return;
            if (count < 0 || static_cast<uint32_t>(count) > items->length)
                return Fail(place, "a list of " + std::to_string(count) + " in an array of " + std::to_string(items->length));
            size = static_cast<uint32_t>(count);
        }
        for (const auto& [index, item] : items->items) {
            if (index >= size) break;
            const std::string itemPlace = place + "[" + std::to_string(index) + "]";
            if (index != out.size()) return Fail(place + "[" + std::to_string(out.size()) + "]", "a level is missing");
            const GraphObject* object = Follow(item, GraphObject::Kind::Object, itemPlace);
            if (!object || !Spend(kLevelCost, itemPlace)) return;
            auto level = std::make_shared<Level>();
            MapRecord(*object, *level, itemPlace);
            if (failure_) return;
            out.push_back(std::move(level));
        }
        if (out.size() != size) Fail(place + "[" + std::to_string(out.size()) + "]", "a level is missing");
    }

    const BinaryGraph& graph_;
    const std::string& fileName_;
    size_t budget_;
    std::optional<Error> failure_;
};

}  // namespace

Result<GameData> ReadGameRecord(std::string_view bytes, const std::string& fileName) {
    if (bytes.size() > kMaxGameRecordBytes)
        return Error{fileName, "", "larger than any saved game (" + std::to_string(bytes.size()) + " bytes)"};
    Result<BinaryGraph> graph = ReadBinaryGraph(bytes, fileName);
    if (!graph.ok()) return graph.error();
    const GraphObject* root = graph.value().Root();
    if (root->kind != GraphObject::Kind::Object) return Error{fileName, "GameData", "the root is not an object"};
    GameData data;
    GraphMapper mapper(graph.value(), fileName, bytes.size());
    mapper.MapRecord(*root, data, "GameData");
    if (mapper.Failure()) return *mapper.Failure();
    return data;
}

GameRecordLoad LoadGameRecord(const std::string& path) {
    GameRecordLoad load;
    if (!FileExists(path)) return load;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    Result<std::string> bytes = ec || size > kMaxGameRecordBytes
                                    ? Result<std::string>(Error{path, "", ec ? ec.message() : "larger than any saved game"})
                                    : ReadWholeFile(path);
    Result<GameData> data = bytes.ok() ? ReadGameRecord(bytes.value(), path) : Result<GameData>(bytes.error());
    if (data.ok()) {
        load.status = GameRecordLoad::Status::Loaded;
        load.data = std::move(data.value());
        return load;
    }
    load.status = GameRecordLoad::Status::Corrupted;
    load.error = data.error();
    Log::Error("<color=red>SAVE FILE CORRUPTED</color>");
    Log::Error("game record: " + load.error.Describe());
    return load;
}

}  // namespace sq
