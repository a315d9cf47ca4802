/*
 * Turns level records into JSON text and back, both ways driven by each record's Fields, so a new
 * field needs no change here as long as its type has a FieldJson and a ReadField overload. Writing
 * runs from WriteLevelFile through RecordJson to FieldJson, which calls RecordJson again for the
 * entries of an array. Reading mirrors this in RecordReader, which passes the place of the current
 * member down and keeps the first failure for ReadLevelFile to return.
 */
#include "progression/LevelFileFormat.h"

#include <cmath>
#include <optional>


namespace sq {
namespace {

JsonValue FieldJson(bool value) { return JsonValue::Bool(value); }
JsonValue FieldJson(int value) { return JsonValue::Int(value); }
JsonValue FieldJson(const std::string& value) { return JsonValue::String(value); }
// JSON has no NaN or infinity, and a null would fail the next read of the
// whole file: a value that is not a number is stored as "nothing cured".
JsonValue FieldJson(float value) { return JsonValue::Float(std::isfinite(value) ? value : 1.0f); }

// Declared ahead of RecordJson because the two call each other: a level's fields include arrays,
// and each entry in them is a record again.
template <class Entry>
JsonValue FieldJson(const Entries<Entry>& entries);

template <class Record>
JsonValue RecordJson(const Record& record) {
    JsonValue object = JsonValue::Object();
    Record::Fields(record, [&](const char* name, const auto& field) { object.Add(name, FieldJson(field)); });
    return object;
}

template <class Entry>
JsonValue FieldJson(const Entries<Entry>& entries) {
    JsonValue array = JsonValue::Array();
    // An empty slot still takes its place in the array, because entries are matched to elements by
    // index. With slots A, empty, B the file gets three objects, and B is read back at index 2.
    for (const std::shared_ptr<Entry>& entry : entries) array.Push(RecordJson(entry ? *entry : Entry{}));
    return array;
}

// Fills records from parsed JSON. It keeps a reference to the file name, so the string must
// outlive the reader. One reader serves every level of a file, and once it has failed it fills no
// further fields.
class RecordReader {
public:
    explicit RecordReader(const std::string& fileName) : fileName_(fileName) {}

    // Each step down extends the place: "Items[2]" comes in, the visitor adds ".Buttons", the
    // array overload adds "[0]", and the nested ReadRecord adds ".HasOpened".
    template <class Record>
    void ReadRecord(const JsonValue& object, Record& record, const std::string& place) {
        Record::Fields(record, [&](const char* name, auto& field) {
            // Fields cannot be stopped midway, so after a failure the remaining visits return at
            // once.
            if (failure_) return;
            if (const JsonValue* value = object.Find(name)) ReadField(*value, field, place + "." + name);
        });
    }

    bool Fail(const std::string& place, const std::string& reason) {
        // Only the first failure is kept, so a later one cannot hide the member that broke the
        // read.
        if (!failure_) failure_ = Error{fileName_, place, reason};
        return false;
    }
    const std::optional<Error>& Failure() const { return failure_; }

private:
    void ReadField(const JsonValue& value, bool& out, const std::string& place) {
        if (!value.IsBool()) {
            Fail(place, "expected true or false, got " + value.Describe());
            return;
        }
        out = value.AsBool();
    }
    void ReadField(const JsonValue& value, int& out, const std::string& place) {
        std::optional<int32_t> number = value.AsInt32();
        if (!number) {
            Fail(place, "expected a 32-bit integer, got " + value.Describe());
            return;
        }
        out = *number;
    }
    void ReadField(const JsonValue& value, float& out, const std::string& place) {
        std::optional<float> number = value.AsFloat();
        if (!number) {
            Fail(place, "expected a number that fits a float, got " + value.Describe());
            return;
        }
        out = *number;
    }
    void ReadField(const JsonValue& value, std::string& out, const std::string& place) {
        if (!value.IsString()) {
            Fail(place, "expected a string, got " + value.Describe());
            return;
        }
        out = value.Text();
    }
    template <class Entry>
    void ReadField(const JsonValue& value, Entries<Entry>& out, const std::string& place) {
        if (!value.IsArray()) {
            Fail(place, "expected an array, got " + value.Describe());
            return;
        }
        out.clear();
        out.reserve(value.Items().size());
        // The loop ends at the first failure inside an entry. The half-read entry is still
        // appended, but ReadLevelFile then returns the error and drops the levels.
        for (size_t i = 0; i < value.Items().size() && !failure_; ++i) {
            const JsonValue& item = value.Items()[i];
            const std::string itemPlace = place + "[" + std::to_string(i) + "]";
            if (!item.IsObject()) {
                Fail(itemPlace, "expected an object, got " + item.Describe());
                return;
            }
            auto entry = std::make_shared<Entry>();
            ReadRecord(item, *entry, itemPlace);
            out.push_back(std::move(entry));
        }
    }

    const std::string& fileName_;
    std::optional<Error> failure_;
};

}  // namespace

JsonValue LevelJson(const Level& level) { return RecordJson(level); }

std::string WriteLevelFile(const LevelRecords& levels) {
    JsonValue items = JsonValue::Array();
    // Empty levels are left out, unlike empty entry slots: a level is found by its name, so its
    // position carries no meaning.
    for (const std::shared_ptr<Level>& level : levels)
        if (level) items.Push(RecordJson(*level));
    JsonValue root = JsonValue::Object();
    root.Add("Items", std::move(items));
    return WriteJson(root);
}

Result<LevelRecords> ReadLevelFile(std::string_view text, const std::string& fileName) {
    Result<JsonValue> parsed = ParseJson(text, fileName);
    if (!parsed.ok()) return parsed.error();
    const JsonValue& root = parsed.value();
    RecordReader reader(fileName);
    if (!root.IsObject()) return Error{fileName, "", "expected an object holding \"Items\", got " + root.Describe()};
    const JsonValue* items = root.Find("Items");
    // A null items pointer means the member is absent, and the message tells that apart from a
    // member of another type.
    if (!items || !items->IsArray())
        return Error{fileName, "Items", items ? "expected an array, got " + items->Describe() : "missing"};

    LevelRecords levels;
    levels.reserve(items->Items().size());
    for (size_t i = 0; i < items->Items().size(); ++i) {
        const JsonValue& item = items->Items()[i];
        const std::string place = "Items[" + std::to_string(i) + "]";
        if (!item.IsObject()) return Error{fileName, place, "expected an object, got " + item.Describe()};
        // Starts from the defaults, so a record without "InfectionLevel" ends up with 1 and one
        // without "Paintings" with an empty array.
        auto level = std::make_shared<Level>();
        reader.ReadRecord(item, *level, place);
        // Checked after each level, so the caller gets either every level or an error, not a
        // partial list that a later save would write over the full file.
        if (reader.Failure()) return *reader.Failure();
        levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace sq
