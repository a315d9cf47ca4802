/*
 * Keeps one description per component name and converts loosely typed field values into the C++
 * types that fields have. Descriptions enter through Add and are found again by name or by a live
 * component's type. The AssignField overloads check a value's kind first, then its contents; on
 * refusal they return false and put the reason in the error text. The enum and layer mask versions
 * build on the plain overloads, so they share those checks.
 */
#include "platform/Registry.h"

#include <algorithm>
#include <cmath>

namespace sq {

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Color: return "color";
        case FieldKind::Vec2: return "vector2";
        case FieldKind::Vec3: return "vector3";
        case FieldKind::Enum: return "enum";
        case FieldKind::ObjectRef: return "object";
        case FieldKind::FloatList: return "float list";
        case FieldKind::IntList: return "int list";
        case FieldKind::StringList: return "string list";
        case FieldKind::Vec2List: return "vector2 list";
        case FieldKind::Vec3List: return "vector3 list";
        case FieldKind::ObjectRefList: return "object list";
    }
    // Reached when the value matches none of the cases, so error messages always have some text to
    // show.
    return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Built on the first call, so code that registers types during static initialisation finds the
// registry ready whatever order the source files start in.
ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(TypeInfo info) {
    // A name registered twice replaces the first description in place. The TypeInfo keeps its
    // address and its position, but pointers to its old fields must not be kept across this call.
    if (TypeInfo* existing = FindMutable(info.name)) {
        *existing = std::move(info);
        return;
    }
    // Each description has its own allocation, so pointers handed out by Find stay good when the
    // vector grows.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

TypeInfo* ComponentRegistry::FindMutable(std::string_view name) {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

// The match is on the exact type: a component whose class merely derives from a registered one is
// not found through its base. If two names share a type, the one registered first wins.
const TypeInfo* ComponentRegistry::Find(const Component& component) const {
    std::type_index type(typeid(component));
    for (const auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

// The view points into the registry's own string, so copy it if it must outlive that entry. An
// unregistered component gives an empty view.
std::string_view ComponentRegistry::NameOf(const Component& component) const {
    const TypeInfo* info = Find(component);
    return info ? std::string_view(info->name) : std::string_view();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& t : types_) names.push_back(t->name);
    // Sorted so that the result does not depend on the order of registration.
    std::sort(names.begin(), names.end());
    return names;
}

namespace detail {
namespace {
// Always returns false, so a caller can fill in the message and refuse the value in one return
// statement.
bool Mismatch(const FieldValue& v, FieldKind wanted, std::string& error) {
    error = "expected " + std::string(FieldKindName(wanted)) + ", got " + std::string(FieldKindName(v.kind));
    return false;
}
// Enum counts as a number because its value is read from the same member as Int and Float.
bool IsNumber(const FieldValue& v) {
    return v.kind == FieldKind::Int || v.kind == FieldKind::Float || v.kind == FieldKind::Enum;
}
// Object lists are left out: they have their own overload and never pass through AssignList.
bool IsList(const FieldValue& v) {
    return v.kind == FieldKind::FloatList || v.kind == FieldKind::IntList || v.kind == FieldKind::StringList ||
           v.kind == FieldKind::Vec2List || v.kind == FieldKind::Vec3List;
}
}  // namespace

// No conversion from numbers: 1 is refused rather than taken as true.
bool AssignField(bool& out, const FieldValue& v, std::string& error) {
    if (v.kind != FieldKind::Bool) return Mismatch(v, FieldKind::Bool, error);
    out = v.boolean;
    return true;
}
bool AssignField(int& out, const FieldValue& v, std::string& error) {
    if (!IsNumber(v)) return Mismatch(v, FieldKind::Int, error);
    // 3.0 passes and becomes 3, while 2.5 differs from its floor and is refused. NaN fails the
    // first test because it never equals itself, and infinity fails the second, so the cast below
    // sees only values an int can hold.
    if (v.number != std::floor(v.number) || std::fabs(v.number) > 2147483647.0) {
        error = "expected a whole number";
        return false;
    }
    out = static_cast<int>(v.number);
    return true;
}
bool AssignField(float& out, const FieldValue& v, std::string& error) {
    if (!IsNumber(v)) return Mismatch(v, FieldKind::Float, error);
    // Tested before the size so that infinity and NaN get their own message.
    if (!std::isfinite(v.number)) {
        error = "expected a finite number";
        return false;
    }
    if (!FitsFloat(v.number)) {
        error = "the number is too large for a float (at most 3.4e38)";
        return false;
    }
    out = static_cast<float>(v.number);
    return true;
}
bool AssignField(double& out, const FieldValue& v, std::string& error) {
    // The float overload serves as the check, so a double field obeys the same limits as a float
    // one. The value stored is the original number, without the rounding to float.
    float f = 0;
    if (!AssignField(f, v, error)) return false;
    out = v.number;
    return true;
}
bool AssignField(std::string& out, const FieldValue& v, std::string& error) {
    if (v.kind != FieldKind::String) return Mismatch(v, FieldKind::String, error);
    out = v.text;
    return true;
}
bool AssignField(Color& out, const FieldValue& v, std::string& error) {
    if (v.kind != FieldKind::Color) return Mismatch(v, FieldKind::Color, error);
    out = v.color;
    return true;
}
// Either vector kind is accepted; z is dropped from a three-part value.
bool AssignField(Vec2& out, const FieldValue& v, std::string& error) {
    if (v.kind != FieldKind::Vec2 && v.kind != FieldKind::Vec3) return Mismatch(v, FieldKind::Vec2, error);
    out = v.vec.xy();
    return true;
}
bool AssignField(Vec3& out, const FieldValue& v, std::string& error) {
    if (v.kind != FieldKind::Vec2 && v.kind != FieldKind::Vec3) return Mismatch(v, FieldKind::Vec3, error);
    out = v.vec;
    return true;
}
bool AssignField(Weak<Object>& out, const FieldValue& v, std::string& error) {
    if (v.kind != FieldKind::ObjectRef) return Mismatch(v, FieldKind::ObjectRef, error);
    out = Weak<Object>(v.object);
    return true;
}
bool AssignField(std::vector<Weak<Object>>& out, const FieldValue& v, std::string& error) {
    // The kind must match exactly here, even for an empty list. The old contents are cleared only
    // after this check.
    if (v.kind != FieldKind::ObjectRefList) return Mismatch(v, FieldKind::ObjectRefList, error);
    out.clear();
    for (Object* o : v.objects) out.emplace_back(o);
    return true;
}
// Accepts any of the plain list kinds and leaves the verdict to convert, which looks at the
// elements actually present. An empty list of one kind therefore fits a field of another, and
// whole numbers fit a float list. The result is built apart and moved in at the end, so a refused
// list leaves the field as it was.
template <class T, class Convert>
static bool AssignList(std::vector<T>& out, const FieldValue& v, FieldKind wanted, std::string& error, Convert convert) {
    if (!IsList(v)) return Mismatch(v, wanted, error);
    std::vector<T> result;
    if (!convert(result)) {
        error = "expected a " + std::string(FieldKindName(wanted));
        return false;
    }
    out = std::move(result);
    return true;
}
bool AssignField(std::vector<float>& out, const FieldValue& v, std::string& error) {
    return AssignList(out, v, FieldKind::FloatList, error, [&](std::vector<float>& r) {
        if (!v.texts.empty() || !v.vecs.empty()) return false;
        for (double d : v.numbers) r.push_back(static_cast<float>(d));
        return true;
    });
}
bool AssignField(std::vector<int>& out, const FieldValue& v, std::string& error) {
    return AssignList(out, v, FieldKind::IntList, error, [&](std::vector<int>& r) {
        if (!v.texts.empty() || !v.vecs.empty()) return false;
        for (double d : v.numbers) {
            // One fractional element refuses the whole list: [1, 2.5] stores nothing, not even the
            // 1.
            if (d != std::floor(d)) return false;
            r.push_back(static_cast<int>(d));
        }
        return true;
    });
}
bool AssignField(std::vector<std::string>& out, const FieldValue& v, std::string& error) {
    return AssignList(out, v, FieldKind::StringList, error, [&](std::vector<std::string>& r) {
        if (!v.numbers.empty() || !v.vecs.empty()) return false;
        r = v.texts;
        return true;
    });
}
bool AssignField(std::vector<Vec2>& out, const FieldValue& v, std::string& error) {
    return AssignList(out, v, FieldKind::Vec2List, error, [&](std::vector<Vec2>& r) {
        if (!v.numbers.empty() || !v.texts.empty()) return false;
        for (Vec3 p : v.vecs) r.push_back(p.xy());
        return true;
    });
}
bool AssignField(std::vector<Vec3>& out, const FieldValue& v, std::string& error) {
    return AssignList(out, v, FieldKind::Vec3List, error, [&](std::vector<Vec3>& r) {
        if (!v.numbers.empty() || !v.texts.empty()) return false;
        r = v.vecs;
        return true;
    });
}
// Takes a name or a number. With the names Low = 0 and High = 2, "High" and 2 both give 2, while 1
// is refused. With no names given, any whole number the int overload accepts will pass, but every
// text is unknown.
bool AssignEnum(int& out, const FieldValue& v, const std::vector<std::pair<std::string, int>>& names, std::string& error) {
    if (v.kind == FieldKind::String) {
        for (const auto& [name, value] : names)
            if (name == v.text) {
                out = value;
                return true;
            }
        error = "unknown value \"" + v.text + "\"";
        return false;
    }
    if (!AssignField(out, v, error)) return false;
    if (!names.empty()) {
        for (const auto& entry : names)
            if (entry.second == out) return true;
        error = "value " + std::to_string(out) + " is not one of the names";
        return false;
    }
    return true;
}
// Turns a list of layer names into one bit per layer: Default (0) and UI (5) give 1 | 32 = 33. An
// empty list gives 0, a repeated name changes nothing, and one unknown name refuses the whole list
// with the field untouched.
bool AssignLayerMask(uint32_t& out, const FieldValue& v, std::string& error) {
    std::vector<std::string> names;
    if (!AssignField(names, v, error)) return false;
    uint32_t mask = 0;
    for (const std::string& name : names) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            error = "unknown layer \"" + name + "\"";
            return false;
        }
        mask |= 1u << layer;
    }
    out = mask;
    return true;
}
}  // namespace detail

}  // namespace sq
