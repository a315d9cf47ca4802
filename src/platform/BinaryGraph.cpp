/*
 * Parses a byte string into a flat table of objects by id in one forward pass. ReadBinaryGraph
 * runs a parser whose Parse checks the header and then calls Step until the message end record.
 * Step reads either one raw value or one record; an object or array that still expects values
 * pushes a frame, and later values fill the slots of the topmost frame through Place or Skip. A
 * failed read records its reason through Fail and returns false up to Parse, which hands out the
 * error instead of the graph. References stay plain ids during parsing and are looked up
 * afterwards through Find and Target.
 */
#include "platform/BinaryGraph.h"

#include <cstring>
#include <limits>
#include <type_traits>

namespace sq {
namespace {

// These numbers are the type bytes found in the file, so they cannot be renumbered or reordered
// freely.
enum RecordType : uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

// How a class record or a binary array describes a member or item. Some of these are followed by
// extra data, which TypeInfo has to consume to keep the read position right.
enum BinaryType : uint8_t {
    kPrimitive = 0,
    kString = 1,
    kObject = 2,
    kSystemClass = 3,
    kClass = 4,
    kObjectArray = 5,
    kStringArray = 6,
    kPrimitiveArray = 7,
};

// Primitive type codes; 0 in a layout means "a record follows" instead.
enum PrimitiveType : uint8_t {
    kNoPrimitive = 0,
    kBoolean = 1,
    kByte = 2,
    kChar = 3,
    kDecimal = 5,
    kDouble = 6,
    kInt16 = 7,
    kInt32 = 8,
    kInt64 = 9,
    kSByte = 10,
    kSingle = 11,
    kTimeSpan = 12,
    kDateTime = 13,
    kUInt16 = 14,
    kUInt32 = 15,
    kUInt64 = 16,
    kPrimitiveString = 18,
};

// Accepts 1 to 3, 5 to 16 and 18. Code 0 is refused because a layout uses it to mean that a record
// follows.
bool ValidPrimitive(uint8_t type) { return type >= kBoolean && type <= kPrimitiveString && type != 4 && type != 17; }

// The fewest bytes a value of the type takes, for the checks before an
// array of them is read.
size_t SmallestSize(uint8_t type) {
    switch (type) {
        case kInt16: case kUInt16: return 2;
        case kInt32: case kUInt32: case kSingle: return 4;
        case kInt64: case kUInt64: case kDouble: case kTimeSpan: case kDateTime: return 8;
        // Booleans, bytes and ASCII characters take one byte. Decimals and strings are
        // length-prefixed texts, and an empty one is still a single zero length byte.
        default: return 1;
    }
}

// A class record's member layout: which members are raw primitives.
struct ClassMeta {
    std::shared_ptr<const GraphClass> type;
    std::vector<uint8_t> primitives;  // per member: its primitive type, or kNoPrimitive for a record
};

}  // namespace

// Good for one Parse call, since the graph and the error are moved out at the end. It keeps a view
// of the bytes and a reference to the file name, so both must outlive it.
class BinaryGraphParser {
public:
    BinaryGraphParser(std::string_view bytes, const std::string& fileName) : bytes_(bytes), fileName_(fileName) {}

    // Full frames are popped before each Step, so Step and Place can rely on the top frame having
    // a free slot. The pop cannot happen in Place: when a parent's last member is an inline
    // object, the parent is already full while the child's frame still lies above it.
    Result<BinaryGraph> Parse() {
        if (!ReadHeader()) return TakeError();
        while (!done_) {
            while (!stack_.empty() && stack_.back().next >= stack_.back().count) stack_.pop_back();
            if (!Step()) return TakeError();
        }
        // The header gives the root id before any object has been read, so its existence can be
        // checked only once all records are in.
        if (!graph_.Root()) {
            Fail("the root object " + std::to_string(graph_.rootId_) + " is not in the file");
            return TakeError();
        }
        return std::move(graph_);
    }

private:
    // The values still to be read into one object or array.
    struct Frame {
        // Index into the graph's object table. A pointer would dangle, because nested objects are
        // appended to that vector while this frame is open.
        size_t object;
        bool array;
        // The slot the next value goes into; it stays at or below count.
        uint32_t next = 0;
        uint32_t count = 0;
        std::shared_ptr<const ClassMeta> meta;  // objects
        uint8_t itemPrimitive = kNoPrimitive;   // arrays
    };

    // Cannot wrap below zero, because Take moves pos_ only after checking that the bytes are
    // there.
    size_t Left() const { return bytes_.size() - pos_; }

    // Keeps the first reason, so a caller may add a vaguer one on the way up without hiding the
    // cause. It returns false so that checks can end with a single return. The offset is the read
    // position at that moment: an unknown record type at byte 17 is reported as byte 18, as its
    // type byte has been consumed.
    bool Fail(const std::string& reason) {
        if (!failed_) error_ = Error{fileName_, "byte " + std::to_string(pos_), reason};
        failed_ = true;
        return false;
    }
    Error TakeError() { return std::move(error_); }

    bool Take(size_t n, const char*& out) {
        if (Left() < n) return Fail("the file ends inside a record");
        out = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }
    // Assembles the value from its bytes, lowest first, so the result does not depend on the
    // host's byte order: 01 02 read as 16 bits gives 0x0201, which is 513. The bits are then
    // copied into T, which serves signed integers and floating point alike.
    template <class T>
    bool ReadLittle(T& out) {
        const char* p = nullptr;
        if (!Take(sizeof(T), p)) return false;
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(T); ++i) value |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
        if constexpr (sizeof(T) == 8) {
            std::memcpy(&out, &value, 8);
        } else {
            // Narrowed to an integer of T's own size before the copy. Copying the first bytes of
            // the 64-bit value directly would pick the wrong half on a big-endian host.
            auto narrow = static_cast<std::conditional_t<sizeof(T) == 4, uint32_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>>(value);
            std::memcpy(&out, &narrow, sizeof(T));
        }
        return true;
    }
    bool U8(uint8_t& out) { return ReadLittle(out); }
    bool I32(int32_t& out) { return ReadLittle(out); }
    // Counts are signed 32-bit numbers in the file. Refusing negatives here lets callers cast to
    // unsigned without getting a huge count.
    bool Count(int32_t& out, const char* what) {
        if (!I32(out)) return false;
        if (out < 0) return Fail(std::string(what) + " is negative");
        return true;
    }
    // A length-prefixed text: 7 bits of the length per byte, at most 5 bytes.
    bool Text(std::string& out) {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t byte = 0;
            if (!U8(byte)) return false;
            // Four bytes give 28 bits, so the fifth may add just 3 more. A fifth byte of 0x07 or
            // less also has no continuation bit, which ends the loop.
            if (shift == 28 && byte > 0x07) return Fail("a text length does not fit 31 bits");
            // The low group comes first: AC 02 gives 0x2C plus 2 << 7, that is 44 + 256 = 300.
            length |= uint32_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        const char* p = nullptr;
        // Checked before the text is copied, so a false length allocates nothing, and the message
        // can give the length.
        if (length > Left()) return Fail("a text of " + std::to_string(length) + " bytes runs past the end of the file");
        if (!Take(length, p)) return false;
        out.assign(p, length);
        return true;
    }

    // Reads one raw value of the given type. The value is reset first so that fields of kinds not
    // in use hold their defaults.
    bool Primitive(uint8_t type, GraphValue& out) {
        out = GraphValue{};
        switch (type) {
            case kBoolean: {
                uint8_t b = 0;
                if (!U8(b)) return false;
                out.kind = GraphValue::Kind::Bool;
                out.boolean = b != 0;
                return true;
            }
            case kByte: return Integer<uint8_t>(out);
            case kSByte: return Integer<int8_t>(out);
            case kInt16: return Integer<int16_t>(out);
            case kUInt16: return Integer<uint16_t>(out);
            case kInt32: return Integer<int32_t>(out);
            case kUInt32: return Integer<uint32_t>(out);
            // Time spans and dates are kept as their raw 64-bit number; turning them into a time
            // is left to the caller.
            case kInt64: case kTimeSpan: case kDateTime: return Integer<int64_t>(out);
            // Has a kind of its own because values above the signed 64-bit maximum would turn
            // negative in the integer field.
            case kUInt64: {
                out.kind = GraphValue::Kind::Unsigned;
                return ReadLittle(out.unsignedInteger);
            }
            case kSingle: {
                float f = 0;
                if (!ReadLittle(f)) return false;
                out.kind = GraphValue::Kind::Real;
                out.real = f;
                return true;
            }
            case kDouble: {
                out.kind = GraphValue::Kind::Real;
                return ReadLittle(out.real);
            }
            case kChar: {
                // One character as UTF-8: its first byte gives the length.
                if (Left() < 1) return Fail("the file ends inside a record");
                const auto first = static_cast<uint8_t>(bytes_[pos_]);
                // The leading bits give the length: 0 means one byte, 110 two, 1110 three and
                // 11110 four. For example 0xE2 >> 4 is 14, so three bytes. A byte starting with 10
                // continues a character and cannot start one, so it yields 0 and is refused.
                const size_t length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 0;
                if (length == 0) return Fail("a character is not UTF-8");
                const char* p = nullptr;
                if (!Take(length, p)) return false;
                out.kind = GraphValue::Kind::Text;
                out.text.assign(p, length);
                return true;
            }
            // Decimals are stored as text and stay text, so no digits are lost to a conversion to
            // double.
            case kDecimal: case kPrimitiveString:
                out.kind = GraphValue::Kind::Text;
                return Text(out.text);
            default: return Fail("unknown primitive type " + std::to_string(type));
        }
    }
    // Reading as T before widening is what gets the sign right: the byte FF becomes -1 as int8_t
    // but 255 as uint8_t.
    template <class T>
    bool Integer(GraphValue& out) {
        T value{};
        if (!ReadLittle(value)) return false;
        out.kind = GraphValue::Kind::Integer;
        out.integer = static_cast<int64_t>(value);
        return true;
    }

    bool PrimitiveTypeCode(uint8_t& out) {
        if (!U8(out)) return false;
        if (!ValidPrimitive(out)) return Fail("unknown primitive type " + std::to_string(out));
        return true;
    }

    // The extra information a member or item type carries; `primitive`
    // gets the type of raw values (kNoPrimitive when records follow).
    bool TypeInfo(uint8_t binaryType, uint8_t& primitive) {
        primitive = kNoPrimitive;
        std::string ignored;
        int32_t library = 0;
        switch (binaryType) {
            case kPrimitive: return PrimitiveTypeCode(primitive);
            case kPrimitiveArray: {
                uint8_t itemType = 0;
                // Checked and dropped. The member's value is a separate array record that names
                // its item type itself, so the member counts as one where a record follows.
                return PrimitiveTypeCode(itemType);
            }
            case kSystemClass: return Text(ignored);
            // The class name is read to move past it and is then overwritten by the library's
            // name. The lookup matters just for refusing a library id that has not been defined.
            case kClass: return Text(ignored) && I32(library) && Library(library, ignored);
            case kString: case kObject: case kObjectArray: case kStringArray: return true;
            default: return Fail("unknown member type " + std::to_string(binaryType));
        }
    }

    // Libraries are looked up while reading, so a library record has to come before the first
    // record that names it.
    bool Library(int32_t id, std::string& name) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) return Fail("library " + std::to_string(id) + " is not defined before its use");
        name = it->second;
        return true;
    }

    // The header is 17 bytes: a type byte and four 32-bit numbers. Of these the root id is kept,
    // the version is checked, and the header id is read to move past it.
    bool ReadHeader() {
        uint8_t type = 0;
        int32_t root = 0, header = 0, major = 0, minor = 0;
        // For an empty input U8 has already recorded that the file ends inside a record, and that
        // reason stands.
        if (!U8(type) || type != kHeader) return Fail("not a serialised object graph (no header record)");
        if (!I32(root) || !I32(header) || !I32(major) || !I32(minor)) return false;
        if (major != 1 || minor != 0)
            return Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
        graph_.rootId_ = root;
        return true;
    }

    // Stores a new object; a reference to it goes into the open frame's
    // next slot when the record was a member or item value.
    bool AddObject(int32_t id, GraphObject object, size_t& index) {
        // The id is mapped to the current table size, which is the index the push_back below gives
        // the object. Swapping the two steps would make ids point one place too far.
        if (!graph_.byId_.emplace(id, graph_.objects_.size()).second)
            return Fail("object id " + std::to_string(id) + " is used twice");
        graph_.objects_.push_back(std::move(object));
        index = graph_.objects_.size() - 1;
        // A top-level record has no parent waiting for it; it can be reached by its id alone.
        if (stack_.empty()) return true;
        GraphValue reference;
        reference.kind = GraphValue::Kind::Reference;
        reference.integer = id;
        // This must run before the caller pushes the new object's own frame, or the object would
        // receive the reference to itself as its first value.
        return Place(std::move(reference));
    }

    // Fills the open frame's next slot and moves it on by one. A Step places at most one value,
    // and Parse has popped full frames before it, so the slot exists.
    bool Place(GraphValue value) {
        if (stack_.empty()) return Fail("a value outside any object");
        Frame& frame = stack_.back();
        GraphObject& target = graph_.objects_[frame.object];
        if (frame.array) {
            // Nulls in arrays are left out, and each stored item carries its index. An array of
            // five with a value just at place 3 holds one pair, (3, value).
            if (value.kind != GraphValue::Kind::Null) target.items.emplace_back(frame.next, std::move(value));
        } else {
            target.members[frame.next] = std::move(value);
        }
        ++frame.next;
        return true;
    }

    // Passes over a run of nulls without writing anything: object members start out as nulls, and
    // arrays do not store them.
    bool Skip(uint32_t nulls) {
        if (stack_.empty()) return Fail("nulls outside any object");
        Frame& frame = stack_.back();
        // Compared with the places left rather than added to next first, so a huge count cannot
        // overflow.
        if (nulls > frame.count - frame.next) return Fail("more nulls than the object has places left");
        frame.next += nulls;
        return true;
    }

    // Reads a class layout together with its first object. The parts come in a fixed order: id,
    // name, member names, then the member types and the library id if the record type has them.
    // The object's member values follow as separate steps.
    bool ClassRecord(uint8_t type) {
        int32_t id = 0, memberCount = 0;
        auto cls = std::make_shared<GraphClass>();
        if (!I32(id) || !Text(cls->name) || !Count(memberCount, "a member count")) return false;
        // Each name takes a byte at least, so a count past the bytes left is a lie.
        if (static_cast<size_t>(memberCount) > Left()) return Fail("a member count runs past the end of the file");
        cls->members.resize(static_cast<size_t>(memberCount));
        for (std::string& member : cls->members)
            if (!Text(member)) return false;

        auto meta = std::make_shared<ClassMeta>();
        // A record without member types leaves this as it is, so each value is expected as a
        // record, and primitives arrive with their own type code.
        meta->primitives.assign(cls->members.size(), kNoPrimitive);
        if (type == kClassWithMembersAndTypes || type == kSystemClassWithMembersAndTypes) {
            if (cls->members.size() > Left()) return Fail("member types run past the end of the file");
            // The file lists all the type bytes first and then the extra data for each in the same
            // order, hence two loops instead of one.
            std::vector<uint8_t> binaryTypes(cls->members.size());
            for (uint8_t& binaryType : binaryTypes)
                if (!U8(binaryType)) return false;
            for (size_t i = 0; i < binaryTypes.size(); ++i)
                if (!TypeInfo(binaryTypes[i], meta->primitives[i])) return false;
        }
        if (type == kClassWithMembers || type == kClassWithMembersAndTypes) {
            int32_t library = 0;
            if (!I32(library) || !Library(library, cls->library)) return false;
        }
        meta->type = cls;
        // Layouts are filed under the id of the object that introduced them, which is how a later
        // class-with-id record names one. If the id is already taken, Instance refuses the record
        // next.
        classes_[id] = meta;
        return Instance(id, meta);
    }

    // Adds an object with a known layout. Its members are all created as nulls, to be filled by
    // the following steps.
    bool Instance(int32_t id, const std::shared_ptr<const ClassMeta>& meta) {
        const size_t count = meta->primitives.size();
        if (count > Left()) return Fail("an object's members run past the end of the file");
        GraphObject object;
        object.type = meta->type;
        object.members.resize(count);
        size_t index = 0;
        if (!AddObject(id, std::move(object), index)) return false;
        // Pushed after AddObject has linked the object into its parent. An object without members
        // has nothing left to read and opens no frame.
        if (count > 0) stack_.push_back(Frame{index, false, 0, static_cast<uint32_t>(count), meta, kNoPrimitive});
        return true;
    }

    // Length must not be negative; callers get it from Count.
    bool ArrayRecord(int32_t id, int32_t length, uint8_t itemPrimitive) {
        // Raw items have a smallest size, so 1000 Int32 values need at least 4000 bytes. The
        // product is taken in 64 bits because it can exceed 32. Arrays of records skip this check,
        // since one null record can stand for many items, and their storage grows only as items
        // arrive.
        if (itemPrimitive != kNoPrimitive && static_cast<uint64_t>(length) * SmallestSize(itemPrimitive) > Left())
            return Fail("an array of " + std::to_string(length) + " values runs past the end of the file");
        GraphObject array;
        array.kind = GraphObject::Kind::Array;
        array.length = static_cast<uint32_t>(length);
        size_t index = 0;
        if (!AddObject(id, std::move(array), index)) return false;
        if (length > 0) stack_.push_back(Frame{index, true, 0, static_cast<uint32_t>(length), nullptr, itemPrimitive});
        return true;
    }

    bool BinaryArrayRecord() {
        int32_t id = 0, rank = 0, length = 0;
        uint8_t shape = 0, itemType = 0, itemPrimitive = kNoPrimitive;
        if (!I32(id) || !U8(shape) || !I32(rank)) return false;
        if (shape > 5) return Fail("unknown array shape " + std::to_string(shape));
        if (rank != 1) return Fail("arrays of rank " + std::to_string(rank) + " are not read");
        if (!Count(length, "an array length")) return false;
        // Shapes 3 to 5 carry a lower bound for each dimension, here a single one as the rank is
        // 1. It is read to keep the position right, and items are still indexed from 0.
        const bool offset = shape >= 3;
        int32_t lowerBound = 0;
        if (offset && !I32(lowerBound)) return false;
        if (!U8(itemType) || !TypeInfo(itemType, itemPrimitive)) return false;
        return ArrayRecord(id, length, itemPrimitive);
    }

    // One value for the open frame, or one top-level record.
    bool Step() {
        if (!stack_.empty()) {
            const Frame& frame = stack_.back();
            // Raw values have no record byte in front, so the layout must decide how to read on
            // before a type byte is taken.
            const uint8_t primitive = frame.array ? frame.itemPrimitive : frame.meta->primitives[frame.next];
            if (primitive != kNoPrimitive) {
                GraphValue value;
                return Primitive(primitive, value) && Place(std::move(value));
            }
        }
        uint8_t type = 0;
        // Ending between records gets its own message, apart from a file cut off inside one.
        if (Left() == 0) return Fail("the file ends before the message end record");
        if (!U8(type)) return false;
        switch (type) {
            // A library record may stand between an object's values. It takes up no slot, so the
            // open frame does not move.
            case kBinaryLibrary: {
                int32_t id = 0;
                std::string name;
                if (!I32(id) || !Text(name)) return false;
                if (!libraries_.emplace(id, std::move(name)).second)
                    return Fail("library " + std::to_string(id) + " is defined twice");
                return true;
            }
            case kMessageEnd:
                // Full frames have been popped by now, so a frame still open lacks values.
                if (!stack_.empty()) return Fail("the message ends inside an object");
                done_ = true;
                return true;
            case kClassWithMembersAndTypes:
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembers:
            case kSystemClassWithMembers:
                return ClassRecord(type);
            case kClassWithId: {
                int32_t id = 0, metadata = 0;
                if (!I32(id) || !I32(metadata)) return false;
                auto it = classes_.find(metadata);
                if (it == classes_.end()) return Fail("object " + std::to_string(id) + " names an undefined class " + std::to_string(metadata));
                // The new object shares the layout but adds no entry to classes_; later records
                // have to name the id of the object that introduced the class.
                return Instance(id, it->second);
            }
            case kBinaryObjectString: {
                int32_t id = 0;
                GraphObject text;
                text.kind = GraphObject::Kind::String;
                size_t index = 0;
                return I32(id) && Text(text.text) && AddObject(id, std::move(text), index);
            }
            case kBinaryArray: return BinaryArrayRecord();
            case kArraySinglePrimitive: {
                int32_t id = 0, length = 0;
                uint8_t primitive = 0;
                return I32(id) && Count(length, "an array length") && PrimitiveTypeCode(primitive) &&
                       ArrayRecord(id, length, primitive);
            }
            case kArraySingleObject:
            case kArraySingleString: {
                int32_t id = 0, length = 0;
                return I32(id) && Count(length, "an array length") && ArrayRecord(id, length, kNoPrimitive);
            }
            // A primitive in a slot whose layout expects a record, such as an item of an object
            // array.
            case kMemberPrimitiveTyped: {
                uint8_t primitive = 0;
                GraphValue value;
                return PrimitiveTypeCode(primitive) && Primitive(primitive, value) && Place(std::move(value));
            }
            // The target may appear later in the file, so the id is stored without checking that
            // it exists.
            case kMemberReference: {
                GraphValue reference;
                reference.kind = GraphValue::Kind::Reference;
                int32_t id = 0;
                if (!I32(id)) return false;
                reference.integer = id;
                return Place(std::move(reference));
            }
            case kObjectNull: return Place(GraphValue{});
            case kObjectNullMultiple256: {
                uint8_t count = 0;
                return U8(count) && Skip(count);
            }
            case kObjectNullMultiple: {
                int32_t count = 0;
                return Count(count, "a null count") && Skip(static_cast<uint32_t>(count));
            }
            default: return Fail("unknown record type " + std::to_string(type));
        }
    }

    std::string_view bytes_;
    const std::string& fileName_;
    size_t pos_ = 0;
    bool failed_ = false;
    bool done_ = false;
    Error error_;
    BinaryGraph graph_;
    std::vector<Frame> stack_;
    std::unordered_map<int32_t, std::string> libraries_;
    // Shared with open frames, and keyed by the id of the object that brought the layout.
    std::unordered_map<int32_t, std::shared_ptr<const ClassMeta>> classes_;
};

// Ids arrive as 64-bit values but the table uses 32-bit keys. Without the range check 4294967297
// would be cut down to 1 and find the wrong object. The pointer leads into the graph's own table
// and lasts no longer than that.
const GraphObject* BinaryGraph::Find(int64_t id) const {
    if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max()) return nullptr;
    auto it = byId_.find(static_cast<int32_t>(id));
    return it == byId_.end() ? nullptr : &objects_[it->second];
}

const GraphValue* BinaryGraph::Member(const GraphObject& object, std::string_view name) {
    if (!object.type) return nullptr;
    const std::vector<std::string>& names = object.type->members;
    for (size_t i = 0; i < names.size() && i < object.members.size(); ++i) {
        const std::string& member = names[i];
        // An auto-property is stored under its compiler-made field name.
        static constexpr std::string_view kBackingSuffix = ">k__BackingField";
        // Compares the pieces in place without building a string. For the name Score the member
        // must have 5 + 1 + 16 = 22 characters, as <Score>k__BackingField has.
        const bool backing = member.size() == name.size() + 1 + kBackingSuffix.size() && member.front() == '<' &&
                             member.compare(1, name.size(), name) == 0 &&
                             member.compare(1 + name.size(), std::string::npos, kBackingSuffix) == 0;
        if (member == name || backing) return &object.members[i];
    }
    return nullptr;
}

const GraphObject* BinaryGraph::Target(const GraphValue& value) const {
    return value.kind == GraphValue::Kind::Reference ? Find(value.integer) : nullptr;
}

// The parser refers to both arguments just until Parse returns. The graph holds copies of its
// texts, so the caller may drop the bytes afterwards.
Result<BinaryGraph> ReadBinaryGraph(std::string_view bytes, const std::string& fileName) {
    return BinaryGraphParser(bytes, fileName).Parse();
}

}  // namespace sq
