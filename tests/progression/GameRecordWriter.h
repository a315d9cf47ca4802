/*
 * Write turns a GameData into one byte string by walking object references breadth first. The
 * Fields list of a record hands each field to a Describe overload, which returns its type codes
 * and a closure that writes its value. WriteClass emits the description and then runs those
 * closures; a closure for a nested object writes only an id and queues the object's body in
 * pending_. Write drains that queue, and bodies may queue more. Canon walks the same Fields lists
 * to print a record as text, so a written record and one read back can be compared.
 */
#pragma once
// Writes whole-game records in the binary object-graph format, laid out the
// way the serialiser of older builds laid them out: a header, the program's
// library, the root's class with its member types; strings and boxed
// enumerations inline; other objects as member references written after
// their parent; later objects of a class by class id; a list as its item
// array padded with nulls up to its capacity. Options add what a reader must
// step over: members it does not know and objects of unknown classes.
// For fixtures only: the game never writes this format.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "progression/GameData.h"

namespace sq::fakes {

struct GameRecordOptions {
    bool boxedEnums = true;     // enumerations as objects holding "value__" (else plain Int32)
    bool extraMembers = false;  // a bool and an unknown class's object on GameData and every Level
};

class GameRecordWriter {
public:
    explicit GameRecordWriter(GameRecordOptions options = {}) : options_(options) {}

    // The queued closures hold references into data, so data must stay unchanged during the call;
    // none of them outlives it, since the queue is empty on return.
    std::string Write(const GameData& data) {
        out_.clear();
        // The root id here must match the id given to WriteRecord below.
        Header(1);
        Byte(12);  // the program's library
        I32(kLibrary);
        Text("Squidge, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
        WriteRecord(data, 1);
        while (!pending_.empty()) {
            // The closure is moved out before its slot is popped, because it may append more work
            // to the queue while it runs.
            auto next = std::move(pending_.front());
            pending_.pop_front();
            next();
        }
        // This closes the stream, so it must come after the queue has drained.
        Byte(11);
        return out_;
    }

    // The low-level pieces, for tests that build broken files by hand.
    const std::string& Raw() const { return out_; }
    // Seventeen bytes in all: one type byte and four integers. Header(1) gives 00, 01 00 00 00, FF
    // FF FF FF, 01 00 00 00, 00 00 00 00.
    void Header(int32_t root) {
        Byte(0);
        I32(root);
        I32(-1);
        I32(1);
        I32(0);
    }
    void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
    // Low byte first on any host: 258 becomes 02 01 00 00.
    void I32(int32_t v) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    // Copies the bit pattern, not the rounded value, so 1.5f becomes 00 00 C0 3F.
    void F32(float f) {
        int32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        I32(bits);
    }
    // The length prefix counts bytes, seven bits at a time from the low end, with the high bit set
    // while more follow: 300 becomes AC 02. The loop tests at its end so that an empty string
    // still writes its single 00.
    void Text(const std::string& s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            Byte(n ? (b | 0x80) : b);
        } while (n);
        out_ += s;
    }

private:
    // The library has its own id, which no object may take; nextId_ therefore starts above it.
    static constexpr int32_t kLibrary = 2;

    // One member of a class record: how its type is described and how its value is written.
    struct Member {
        std::string name;
        uint8_t binaryType = 0;  // 0 primitive, 1 string, 3 system class, 4 class, 7 primitive array
        // Written only for binary types 0 and 7; the Describe overloads use 1 for bool, 8 for int
        // and 11 for float.
        uint8_t primitive = 0;
        // Written only for binary types 3 and 4, and left empty for the others.
        std::string typeName;
        // Runs after the whole class description is out, in member order.
        std::function<void()> value;
    };

    // The overloads choose by pointer type and never read through the pointer, so a typed null
    // works too. A new record or enumeration needs its own overload with a distinct name, because
    // the name is also the key in classIds_.
    static const char* NameOf(const GameData*) { return "GameData"; }
    static const char* NameOf(const World*) { return "World"; }
    static const char* NameOf(const BaseLevelData*) { return "BaseLevelData"; }
    static const char* NameOf(const Level*) { return "Level"; }
    static const char* NameOf(const Collectible*) { return "Collectible"; }
    static const char* NameOf(const VideoHint*) { return "VideoHint"; }
    static const char* NameOf(const Button*) { return "Button"; }
    static const char* NameOf(const Breakable*) { return "Breakable"; }
    static const char* NameOf(const Findable*) { return "Findable"; }
    static const char* NameOf(const FloatingCritters*) { return "FloatingCritters"; }
    static const char* NameOf(const WorldType*) { return "WorldType"; }
    static const char* NameOf(const sq::Language*) { return "Language"; }

    int32_t NewId() { return nextId_++; }

    // Only the id goes out here; the caller must also queue the body under the same id.
    void Reference(int32_t id) {
        Byte(9);
        I32(id);
    }

    // A class record (or, for a class already written, a record by class id) and its values.
    void WriteClass(const std::string& name, const std::vector<Member>& members, int32_t id, bool system = false) {
        // A by-id record carries no member list: if the first Level had id 12, Level 15 starts 1,
        // 15, 12 and goes straight to its values. Every call for one name must therefore pass the
        // same members in the same order.
        auto known = classIds_.find(name);
        if (known != classIds_.end()) {
            Byte(1);
            I32(id);
            I32(known->second);
        } else {
            classIds_[name] = id;
            Byte(system ? 4 : 5);
            I32(id);
            Text(name);
            I32(static_cast<int32_t>(members.size()));
            // Three separate passes, because the layout groups all names, then all type codes,
            // then the extra type details. Strings have no details and add nothing to the last
            // group.
            for (const Member& m : members) Text(m.name);
            for (const Member& m : members) Byte(m.binaryType);
            for (const Member& m : members) {
                if (m.binaryType == 0 || m.binaryType == 7) Byte(m.primitive);
                if (m.binaryType == 3) Text(m.typeName);
                if (m.binaryType == 4) {
                    Text(m.typeName);
                    I32(kLibrary);
                }
            }
            // A system class names no library, matching the record type chosen above.
            if (!system) I32(kLibrary);
        }
        for (const Member& m : members) m.value();
    }

    template <class Record>
    void WriteRecord(const Record& record, int32_t id) {
        std::vector<Member> members;
        Record::Fields(record, [&](const char* name, const auto& field) { members.push_back(Describe(name, field)); });
        // The extras go after the real members and onto every Level alike, which keeps later by-id
        // Level records in step with the first description.
        if constexpr (std::is_same_v<Record, GameData> || std::is_same_v<Record, Level>)
            if (options_.extraMembers) AddExtras(members);
        WriteClass(NameOf(&record), members, id);
    }

    Member Describe(const char* name, const bool& v) { return {name, 0, 1, "", [this, v] { Byte(v ? 1 : 0); }}; }
    Member Describe(const char* name, const int& v) { return {name, 0, 8, "", [this, v] { I32(v); }}; }
    Member Describe(const char* name, const float& v) { return {name, 0, 11, "", [this, v] { F32(v); }}; }
    // Each string gets a fresh id when its value is written, even if the same text appeared
    // before.
    Member Describe(const char* name, const std::string& v) {
        return {name, 1, 0, "", [this, &v] {
                    Byte(6);
                    I32(NewId());
                    Text(v);
                }};
    }
    template <class E>
    Member Describe(const char* name, const E& v) requires std::is_enum_v<E> {
        const int32_t raw = static_cast<int32_t>(v);
        // Without boxing, an enumeration is described and written exactly like an int.
        if (!options_.boxedEnums) return {name, 0, 8, "", [this, raw] { I32(raw); }};
        const std::string type = NameOf(&v);
        // The box is written in place, not referenced and queued. The first of a type carries the
        // full description; the next ones give just their id, the first one's id and the number.
        return {name, 4, 0, type, [this, raw, type] {
                    WriteClass(type, {{"value__", 0, 8, "", [this, raw] { I32(raw); }}}, NewId());
                }};
    }
    // Taken by types that have a Fields list. The id is drawn when the parent writes the reference
    // and captured for the queued body, so the two agree.
    template <class Record>
    Member Describe(const char* name, const Record& v) requires requires { Record::Fields(v, [](const char*, auto&) {}); } {
        return {name, 4, 0, NameOf(&v), [this, &v] {
                    const int32_t id = NewId();
                    Reference(id);
                    pending_.push_back([this, &v, id] { WriteRecord(v, id); });
                }};
    }
    template <class Entry>
    Member Describe(const char* name, const Entries<Entry>& entries) {
        const std::string item = NameOf(static_cast<const Entry*>(nullptr));
        return {name, 4, 0, item + "[]", [this, &entries, item] {
                    const int32_t id = NewId();
                    Reference(id);
                    pending_.push_back([this, &entries, item, id] {
                        // The length counts empty entries as well; each writes a null record in
                        // its slot, so the others keep their positions.
                        ArrayHeader(id, static_cast<int32_t>(entries.size()), item);
                        for (const auto& entry : entries) {
                            if (!entry) {
                                Byte(10);
                                continue;
                            }
                            const int32_t entryId = NewId();
                            Reference(entryId);
                            pending_.push_back([this, entry, entryId] { WriteRecord(*entry, entryId); });
                        }
                    });
                }};
    }
    Member Describe(const char* name, const LevelRecords& levels) {
        const std::string list = "System.Collections.Generic.List`1[[Level, Squidge, Version=1.0.0.0, "
                                 "Culture=neutral, PublicKeyToken=null]]";
        return {name, 3, 0, list, [this, &levels, list] {
                    const int32_t id = NewId();
                    Reference(id);
                    pending_.push_back([this, &levels, list, id] {
                        // Capacity is 0 for an empty list, otherwise 4 doubled until it fits: 5
                        // levels give 8 slots, 3 of them padding.
                        int32_t capacity = levels.empty() ? 0 : 4;
                        while (capacity < static_cast<int32_t>(levels.size())) capacity *= 2;
                        // Drawn before the list record is written, since its _items member refers
                        // to the array that follows later.
                        const int32_t itemsId = NewId();
                        WriteClass(list,
                                   {{"_items", 4, 0, "Level[]", [this, itemsId] { Reference(itemsId); }},
                                    {"_size", 0, 8, "", [this, &levels] { I32(static_cast<int32_t>(levels.size())); }},
                                    {"_version", 0, 8, "", [this] { I32(7); }}},
                                   id, true);
                        pending_.push_back([this, &levels, capacity, itemsId] {
                            ArrayHeader(itemsId, capacity, "Level");
                            // Levels are dereferenced without a null check, so the list must hold
                            // no empty entries.
                            for (const auto& level : levels) {
                                const int32_t levelId = NewId();
                                Reference(levelId);
                                pending_.push_back([this, level, levelId] { WriteRecord(*level, levelId); });
                            }
                            // One record stands for the whole run of nulls. Its count is a single
                            // byte, enough for up to 512 levels: 257 levels in 512 slots leave
                            // 255.
                            if (capacity > static_cast<int32_t>(levels.size())) {
                                Byte(13);
                                Byte(static_cast<uint8_t>(capacity - static_cast<int32_t>(levels.size())));
                            }
                        });
                    });
                }};
    }

    // A one-dimensional array of the program's class `item`.
    void ArrayHeader(int32_t id, int32_t length, const std::string& item) {
        // The caller must follow this with exactly length slots, counting a run of nulls as many.
        Byte(7);
        I32(id);
        Byte(0);
        I32(1);
        I32(length);
        Byte(4);
        Text(item);
        I32(kLibrary);
    }

    // The unknown object holds a string and a reference to a float array, so a reader has to skip
    // inline values, nested references and primitive arrays, not just a single plain member.
    void AddExtras(std::vector<Member>& members) {
        members.push_back({"AddedInALaterBuild", 0, 1, "", [this] { Byte(1); }});
        members.push_back({"Extras", 4, 0, "Unknown.Thing", [this] {
                               const int32_t id = NewId();
                               Reference(id);
                               pending_.push_back([this, id] {
                                   const int32_t weights = NewId();
                                   WriteClass("Unknown.Thing",
                                              {{"Label", 1, 0, "", [this] {
                                                    Byte(6);
                                                    I32(NewId());
                                                    Text("not ours");
                                                }},
                                               {"Weights", 7, 11, "", [this, weights] { Reference(weights); }}},
                                              id);
                                   pending_.push_back([this, weights] {
                                       Byte(15);  // an array of three floats
                                       I32(weights);
                                       I32(3);
                                       // Here 11 is the float element code, as in Describe, not
                                       // the closing byte of the stream.
                                       Byte(11);
                                       for (float f : {0.5f, 1.5f, -2.0f}) F32(f);
                                   });
                               });
                           }});
    }

    GameRecordOptions options_;
    std::string out_;
    // Ids 1 and 2 belong to the root and the library.
    int32_t nextId_ = 3;
    // Maps a class name to the id of the object that carried its full description.
    std::map<std::string, int32_t> classIds_;
    // First in, first out, so siblings are written before their own children.
    std::deque<std::function<void()>> pending_;
};

// Every field as text, so two records compare in one line and a difference
// shows where it is.
struct Canon {
    std::ostringstream out;
    void operator()(const char* name, bool v) { out << name << '=' << v << ' '; }
    void operator()(const char* name, int v) { out << name << '=' << v << ' '; }
    void operator()(const char* name, float v) {
        char exact[40];
        // Hexadecimal notation is exact, so floats that differ only in the last bit still print
        // differently; 1.5f prints as 0x1.8p+0.
        std::snprintf(exact, sizeof exact, "%a", static_cast<double>(v));
        out << name << '=' << exact << ' ';
    }
    void operator()(const char* name, const std::string& v) { out << name << "=\"" << v << "\" "; }
    template <class E>
    void operator()(const char* name, const E& v) requires std::is_enum_v<E> {
        out << name << '=' << static_cast<int>(v) << ' ';
    }
    template <class R>
    void operator()(const char* name, const R& v) requires requires { R::Fields(v, [](const char*, auto&) {}); } {
        out << name << "{ ";
        // Passing this same visitor keeps nested fields in the one stream, between the braces.
        R::Fields(v, *this);
        out << "} ";
    }
    template <class E>
    void operator()(const char* name, const std::vector<std::shared_ptr<E>>& items) {
        out << name << "[ ";
        // Empty slots are printed too, so a shifted or dropped entry shows up as a difference.
        for (const auto& item : items) {
            if (item) (*this)("", *item);
            else out << "empty ";
        }
        out << "] ";
    }
};
// Compares only what the Fields lists visit; a field left out of them never appears in the text.
inline std::string DescribeGameData(const GameData& data) {
    Canon canon;
    GameData::Fields(data, canon);
    return canon.out.str();
}

}  // namespace sq::fakes
