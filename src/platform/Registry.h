#pragma once
// Components registered by name with their designer fields: a small
// reflection table the level and prefab loaders use. A component registers
// itself next to its class, in its .cpp:
//
//   static const auto kRegistration = ComponentType<Squasher>("Squasher")
//       .Field("Speed", &Squasher::Speed)
//       .Field("Target", &Squasher::Target);  // Weak<Object>: an object reference
//
// Field kinds follow from the member's C++ type: bool, int, float, double,
// std::string, Color, Vec2, Vec3, any enum (given as a number or, with
// EnumNames, by name), Weak<Object>, std::vector<float|int|std::string|Vec2|Vec3>,
// std::vector<Weak<Object>> (a list of object references, which only levels
// give: Tiled object ids as JSON text like [12, 14]).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

enum class FieldKind {
    Bool, Int, Float, String, Color, Vec2, Vec3, Enum, ObjectRef, FloatList, IntList, StringList, Vec2List, Vec3List,
    ObjectRefList
};
std::string_view FieldKindName(FieldKind kind);

// A value read from a level or prefab, already converted by the loader.
struct FieldValue {
    FieldKind kind = FieldKind::Float;
    bool boolean = false;
    double number = 0;
    std::string text;
    Color color;
    Vec3 vec;
    Object* object = nullptr;
    std::vector<Object*> objects;  // ObjectRefList; null entries for id 0
    std::vector<double> numbers;
    std::vector<std::string> texts;
    std::vector<Vec3> vecs;
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::vector<std::pair<std::string, int>> enumNames;
    // Sets the field; false with `error` filled when the value does not fit.
    std::function<bool(Component&, const FieldValue&, std::string& error)> set;
};

// Why a component cannot be built as placed: the field at fault (one of its
// designer fields, or the object's "width" / "height") and the reason.
// An empty reason means it can.
struct PlacementProblem {
    std::string field;
    std::string reason;
    // Cells of the grid the component builds when it fits (soft terrain),
    // counted against the level's whole budget.
    double gridCells = 0;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    // Checks that need several fields or the object's size (its scale), run
    // by the level reader on the fields the level and the prefab give; null:
    // nothing to check.
    std::function<PlacementProblem(const Component&, Vec3 size)> checkPlacement;
    const FieldInfo* FindField(std::string_view fieldName) const;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();
    void Add(TypeInfo info);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const Component& component) const;
    std::string_view NameOf(const Component& component) const;  // empty when unregistered
    std::vector<std::string> Names() const;
    TypeInfo* FindMutable(std::string_view name);

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

namespace detail {
template <class M> struct FieldTraits;
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<int> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<double> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::String; };
template <> struct FieldTraits<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldTraits<Vec2> { static constexpr FieldKind kind = FieldKind::Vec2; };
template <> struct FieldTraits<Vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldTraits<Weak<Object>> { static constexpr FieldKind kind = FieldKind::ObjectRef; };
template <> struct FieldTraits<std::vector<float>> { static constexpr FieldKind kind = FieldKind::FloatList; };
template <> struct FieldTraits<std::vector<int>> { static constexpr FieldKind kind = FieldKind::IntList; };
template <> struct FieldTraits<std::vector<std::string>> { static constexpr FieldKind kind = FieldKind::StringList; };
template <> struct FieldTraits<std::vector<Vec2>> { static constexpr FieldKind kind = FieldKind::Vec2List; };
template <> struct FieldTraits<std::vector<Vec3>> { static constexpr FieldKind kind = FieldKind::Vec3List; };
template <> struct FieldTraits<std::vector<Weak<Object>>> { static constexpr FieldKind kind = FieldKind::ObjectRefList; };

bool AssignField(bool& out, const FieldValue& v, std::string& error);
bool AssignField(int& out, const FieldValue& v, std::string& error);
bool AssignField(float& out, const FieldValue& v, std::string& error);
bool AssignField(double& out, const FieldValue& v, std::string& error);
bool AssignField(std::string& out, const FieldValue& v, std::string& error);
bool AssignField(Color& out, const FieldValue& v, std::string& error);
bool AssignField(Vec2& out, const FieldValue& v, std::string& error);
bool AssignField(Vec3& out, const FieldValue& v, std::string& error);
bool AssignField(Weak<Object>& out, const FieldValue& v, std::string& error);
bool AssignField(std::vector<float>& out, const FieldValue& v, std::string& error);
bool AssignField(std::vector<int>& out, const FieldValue& v, std::string& error);
bool AssignField(std::vector<std::string>& out, const FieldValue& v, std::string& error);
bool AssignField(std::vector<Vec2>& out, const FieldValue& v, std::string& error);
bool AssignField(std::vector<Vec3>& out, const FieldValue& v, std::string& error);
bool AssignField(std::vector<Weak<Object>>& out, const FieldValue& v, std::string& error);
// Layer masks are written as the names of their layers: ["Platform", "Tool"].
bool AssignLayerMask(uint32_t& out, const FieldValue& v, std::string& error);
// Enums: a number, or a name from `names`.
bool AssignEnum(int& out, const FieldValue& v, const std::vector<std::pair<std::string, int>>& names, std::string& error);
}  // namespace detail

template <class T>
class ComponentType {
public:
    explicit ComponentType(std::string_view name) {
        TypeInfo info;
        info.name = std::string(name);
        info.type = std::type_index(typeid(T));
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        ComponentRegistry::Get().Add(std::move(info));
        name_ = std::string(name);
    }

    template <class M>
    ComponentType& Field(std::string_view fieldName, M T::*member) {
        FieldInfo field;
        field.name = std::string(fieldName);
        if constexpr (std::is_enum_v<M>) {
            field.kind = FieldKind::Enum;
            field.set = [member](Component& c, const FieldValue& v, std::string& error) {
                int raw = 0;
                if (!detail::AssignEnum(raw, v, {}, error)) return false;
                static_cast<T&>(c).*member = static_cast<M>(raw);
                return true;
            };
        } else {
            field.kind = detail::FieldTraits<M>::kind;
            field.set = [member](Component& c, const FieldValue& v, std::string& error) {
                return detail::AssignField(static_cast<T&>(c).*member, v, error);
            };
        }
        Info().fields.push_back(std::move(field));
        return *this;
    }

    // A field with an invariant: `check(value)` returns why a value is
    // refused (empty when it is fine). The setter refuses what the check
    // refuses, so validating a level and loading it agree.
    template <class M, class Check>
    ComponentType& Field(std::string_view fieldName, M T::*member, Check check) {
        Field(fieldName, member);
        FieldInfo& field = Info().fields.back();
        field.set = [assign = std::move(field.set), member, check](Component& c, const FieldValue& v, std::string& error) {
            T& component = static_cast<T&>(c);
            const M before = component.*member;
            if (!assign(c, v, error)) return false;
            std::string problem = check(component.*member);
            if (problem.empty()) return true;
            component.*member = before;
            error = std::move(problem);
            return false;
        };
        return *this;
    }

    // A check of the component as placed (see TypeInfo::checkPlacement).
    template <class Check>
    ComponentType& PlacementCheck(Check check) {
        Info().checkPlacement = [check](const Component& c, Vec3 size) { return check(static_cast<const T&>(c), size); };
        return *this;
    }

    // A list of object references that the component keeps in its own form
    // (the elements those objects carry): `apply(component, objects, error)`
    // takes the objects, null for an empty entry, and returns false with
    // `error` naming an object it cannot use.
    template <class Apply>
    ComponentType& ObjectListField(std::string_view fieldName, Apply apply) {
        FieldInfo field;
        field.name = std::string(fieldName);
        field.kind = FieldKind::ObjectRefList;
        field.set = [apply](Component& c, const FieldValue& v, std::string& error) {
            if (v.kind != FieldKind::ObjectRefList) {
                error = "expected object list, got " + std::string(FieldKindName(v.kind));
                return false;
            }
            return apply(static_cast<T&>(c), v.objects, error);
        };
        Info().fields.push_back(std::move(field));
        return *this;
    }

    // A layer mask given as a list of layer names.
    ComponentType& LayerMaskField(std::string_view fieldName, uint32_t T::*member) {
        FieldInfo field;
        field.name = std::string(fieldName);
        field.kind = FieldKind::StringList;
        field.set = [member](Component& c, const FieldValue& v, std::string& error) {
            return detail::AssignLayerMask(static_cast<T&>(c).*member, v, error);
        };
        Info().fields.push_back(std::move(field));
        return *this;
    }

    // An enum field that also accepts its value names ("ONE_WAY").
    template <class E>
    ComponentType& EnumField(std::string_view fieldName, E T::*member, std::vector<std::pair<std::string, int>> names) {
        static_assert(std::is_enum_v<E>);
        FieldInfo field;
        field.name = std::string(fieldName);
        field.kind = FieldKind::Enum;
        field.enumNames = names;
        field.set = [member, names](Component& c, const FieldValue& v, std::string& error) {
            int raw = 0;
            if (!detail::AssignEnum(raw, v, names, error)) return false;
            static_cast<T&>(c).*member = static_cast<E>(raw);
            return true;
        };
        Info().fields.push_back(std::move(field));
        return *this;
    }

private:
    TypeInfo& Info() { return *ComponentRegistry::Get().FindMutable(name_); }
    std::string name_;
};

}  // namespace sq
