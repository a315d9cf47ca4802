/*
 * Turns a Tiled JSON map into scene objects in two phases, so a level with any error leaves the
 * scene untouched. ParseLevel reads the file and a LevelParser walks its layers into a LevelPlan,
 * checking classes, geometry and properties and gathering errors instead of stopping at the first.
 * BuildLevel refuses a plan with errors; otherwise it creates the objects in plan order and keeps
 * references aside until all of them exist, since one may point at a later object. LoadLevel runs
 * both phases, ReadLevel stops after the first and hands over its plan, and ValidateLevel and
 * DescribeLevel parse without needing a scene.
 */
#include "platform/LevelLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "platform/AssetJson.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/PolygonMath.h"
#include "platform/PrefabPlan.h"
#include "platform/Prefabs.h"
#include "platform/Scene.h"

namespace sq {

using nlohmann::json;
using asset::DescribeJson;
using asset::NumberText;

namespace {

// One "Component.Field" property, checked and converted.
struct PropertySet {
    std::string property;   // as written in the level
    std::string childPath;  // node of the object's prefab; empty for the object itself
    // Type and field are both found before a set is stored in an object, so the build uses them
    // without a null check.
    const TypeInfo* type = nullptr;
    const FieldInfo* field = nullptr;
    // Holds nothing to apply when the property is a reference; the ids below take its place until
    // the build.
    FieldValue value;
    int referenceId = -1;  // >= 0: a Tiled object id to resolve (0 = none)
    bool isReferenceList = false;
    std::vector<int> referenceIds;  // a list of references: Tiled object ids (0 = none)
};

// One object as the build will make it. Empty optionals and the -1 layers mean the level said
// nothing, so the prefab's or the default setting stands. The prefab and component pointers are
// borrowed, not owned.
struct LevelObject {
    int id = 0;
    std::string place;  // "object 12 \"Door\"" for errors
    std::string className;
    const asset::PrefabPlan* prefab = nullptr;
    // Set only when no prefab has the class name, so at most one of prefab and component is
    // non-null. With an empty class both stay null and a plain object is built.
    const TypeInfo* component = nullptr;
    std::string name;
    std::optional<std::string> tag;
    std::optional<std::string> nameProperty;
    int layer = -1;         // from the object's own "layer" property
    int layerOfGroup = -1;  // from its Tiled layer's "layer" property
    std::optional<bool> active;
    // World coordinates with y up, already flipped from Tiled's y down; a "z" property fills in
    // the depth.
    Vec3 position;
    float rotation = 0;
    // Only rectangles set this. Points, polygons and polylines leave it empty, which keeps the
    // scale the prefab has.
    std::optional<Vec3> scale;
    bool hasPoints = false;
    std::vector<Vec2> points;
    std::vector<PropertySet> sets;
};

// What parsing hands to the build. The objects are fit to build only while errors is empty,
// because an object with a fault of its own may be left out of the list.
struct LevelPlan {
    std::string path;
    std::vector<LevelObject> objects;
    std::vector<Error> errors;
};

// Used for the error text alone. Special tests the names itself, so a new special property has to
// be added in both places.
constexpr const char* kSpecialProperties = "tag, layer, z, active, name";
// Cells of every grid a level's components build together (soft terrain):
// each platform keeps to its own limit, and this keeps a level of many from
// taking the memory and minutes to load.
constexpr double kMaxLevelGridCells = 1000000;

// Lookups that read a wrong-typed member as absent: hand-edited maps must
// give an error line, never an exception.
std::string StringAt(const json& j, const char* key, std::string fallback = {}) {
    // find gives end() on JSON that is not an object, so a value of another shape also yields the
    // fallback.
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}
bool TrueAt(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// Kinds with no Tiled property type of their own, so a level writes them as JSON text in a string
// property. TiledToField uses this both to parse that text and to refuse a lone number.
// ObjectRefList is absent because ParseProperty sends it to TiledToReferenceList first.
bool IsVectorOrList(FieldKind kind) {
    switch (kind) {
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::FloatList:
        case FieldKind::IntList:
        case FieldKind::StringList:
        case FieldKind::Vec2List:
        case FieldKind::Vec3List: return true;
        default: return false;
    }
}

// A list of object references: the Tiled object ids as JSON text
// ("[12, 14]"), or one object property for a list of one.
bool TiledToReferenceList(const json& property, std::vector<int>& ids, std::string& error) {
    // A property without a type counts as a string, here and in TiledToField.
    const std::string type = property.contains("type") && property["type"].is_string() ? property["type"].get<std::string>() : "string";
    const json value = property.contains("value") ? property["value"] : json();
    // Stays null unless the property is an object or readable text. Null, text that fails to parse
    // (the false argument gives a discarded value instead of an exception) and a bare number like
    // "12" all fail the one array check below.
    json list;
    if (type == "object") list = json::array({value});
    else if ((type == "string" || type == "file") && value.is_string()) list = json::parse(value.get<std::string>(), nullptr, false);
    if (!list.is_array()) {
        error = "expected an object list as Tiled object ids like [12, 14], got " + DescribeJson(value);
        return false;
    }
    // The range test comes before the cast to int. A fraction such as 12.0 is not an integer to
    // the library and is refused. Ids read before a bad item stay in the list, so the caller has
    // to drop the set on failure.
    for (const json& item : list) {
        if (!item.is_number_integer() || item.get<long long>() < 0 || item.get<long long>() > INT32_MAX) {
            error = "expected Tiled object ids, an item is " + DescribeJson(item);
            return false;
        }
        // A 0 is kept as an empty slot, so positions in the list match the level's text and the
        // index shown in a dangling-reference error.
        ids.push_back(static_cast<int>(item.get<long long>()));
    }
    return true;
}

// A typed Tiled property as the value of `field`.
bool TiledToField(const json& property, const FieldInfo& field, FieldValue& out, int& referenceId, std::string& error) {
    // The tests below run from the Tiled type to the field kind, so a mismatch is reported in
    // terms of what the designer picked in the editor. What passes them goes to JsonToField for
    // the conversion. referenceId is written only for an object property, and its -1 otherwise
    // tells the caller that out holds a real value.
    const std::string type = property.contains("type") && property["type"].is_string() ? property["type"].get<std::string>() : "string";
    const json value = property.contains("value") ? property["value"] : json();
    const std::string wanted(FieldKindName(field.kind));
    if (type == "object") {
        if (field.kind != FieldKind::ObjectRef) {
            error = "expected " + wanted + ", got an object reference";
            return false;
        }
        // Zero passes and means a reference set to none. Negative ids are refused because -1 in a
        // PropertySet means that it is no reference at all.
        if (!value.is_number_integer() || value.get<long long>() < 0) {
            error = "expected a Tiled object id, got " + DescribeJson(value);
            return false;
        }
        referenceId = static_cast<int>(value.get<long long>());
        // Only the kind is filled in: no object exists while parsing, so BuildLevel looks up the
        // id and sets the pointer.
        out = FieldValue{};
        out.kind = FieldKind::ObjectRef;
        return true;
    }
    // Object properties have returned above, so a plain int 12 on a reference field ends here and
    // is not taken for an id.
    if (field.kind == FieldKind::ObjectRef) {
        error = "expected an object property (a reference), got a " + type + " property";
        return false;
    }
    if (type == "class") {
        error = "class-typed properties are not supported; use Component.Field properties";
        return false;
    }
    // A colour property fits colour fields only, but a colour field may also come from a string
    // property, which falls through to the last line.
    if (type == "color") {
        if (field.kind != FieldKind::Color) {
            error = "expected " + wanted + ", got color " + DescribeJson(value);
            return false;
        }
        // Tiled saves a colour property nobody has picked as empty text, so this gets its own
        // message.
        if (!value.is_string() || value.get<std::string>().empty()) {
            error = "the colour is not set";
            return false;
        }
        return asset::JsonToField(value, field, out, error);
    }
    if ((type == "string" || type == "file") && value.is_string() && IsVectorOrList(field.kind)) {
        // The text "[1, 2]" becomes a two-number array here. Text that is valid JSON of the wrong
        // shape, such as "5" for a list, is left for JsonToField to judge.
        json parsed = json::parse(value.get<std::string>(), nullptr, false);
        if (parsed.is_discarded()) {
            error = "expected " + wanted + " as JSON text like [1, 2], got " + DescribeJson(value);
            return false;
        }
        return asset::JsonToField(parsed, field, out, error);
    }
    // Text is not converted to a number or a bool: "5" on an Int field is an error, so the
    // property must have the right type in Tiled.
    if ((type == "string" || type == "file") && value.is_string() &&
        (field.kind == FieldKind::Bool || field.kind == FieldKind::Int || field.kind == FieldKind::Float)) {
        error = "expected " + wanted + ", got " + DescribeJson(value);
        return false;
    }
    // A single number is not widened to a vector or a list of one; the message names the Tiled
    // type to show what to change.
    if ((type == "int" || type == "float" || type == "bool") && IsVectorOrList(field.kind)) {
        error = "expected " + wanted + ", got " + type + " " + DescribeJson(value);
        return false;
    }
    // What is left includes numbers and bools on scalar fields and text on String, Enum and Color
    // fields.
    return asset::JsonToField(value, field, out, error);
}

// Reads one map into the plan it is given. A fault in the map's header ends the parse, one in a
// layer skips that layer, and one in an object normally drops just that object, so a single run
// reports as many faults as it can. The id set and the grid total grow across the whole map, so
// each map needs a new parser.
class LevelParser {
public:
    LevelParser(LevelPlan& plan, std::vector<std::string> prefabRoots) : plan_(plan), prefabRoots_(std::move(prefabRoots)) {}

    void Parse(const json& map) {
        if (!map.is_object()) {
            Fail("", "a level is a Tiled map (a JSON object), got " + DescribeJson(map));
            return;
        }
        // A map that leaves the key out is taken as orthogonal.
        if (map.contains("orientation") && map["orientation"] != "orthogonal") {
            Fail("key orientation", "only orthogonal maps are supported, got " + DescribeJson(map["orientation"]));
            return;
        }
        if (TrueAt(map, "infinite")) {
            Fail("key infinite", "infinite maps are not supported (the map height sets the world's y axis)");
            return;
        }
        // Both are needed for the product below, without which no y coordinate could be turned
        // over.
        if (!map.contains("height") || !map["height"].is_number() || !map.contains("tileheight") ||
            !map["tileheight"].is_number()) {
            Fail("key height", "the map needs numeric height and tileheight");
            return;
        }
        // The map's height in pixels. Tiled measures y down from the top and the world up from the
        // bottom, one unit to a pixel: 20 rows of 16 give 320, so an object at y 100 stands at
        // world y 220.
        mapHeight_ = map["height"].get<double>() * map["tileheight"].get<double>();
        if (!map.contains("layers") || !map["layers"].is_array()) {
            Fail("key layers", "the map needs a layers array");
            return;
        }
        // The outermost layers start with no offset and with -1, meaning no layer name has been
        // given yet.
        ParseLayers(map["layers"], 0, 0, -1);
        CheckReferences();
    }

private:
    void Fail(const std::string& place, const std::string& reason) { plan_.errors.push_back(Error{plan_.path, place, reason}); }

    // Calls itself for group layers and passes down what has built up so far. Offsets add: a group
    // at offsetx 10 holding a layer at 5 shifts its objects by 15. The layer index is replaced
    // instead, so the innermost "layer" property wins.
    void ParseLayers(const json& layers, double offsetX, double offsetY, int inheritedLayer) {
        for (const json& layer : layers) {
            if (!layer.is_object()) {
                Fail("layers", "a layer is an object, got " + DescribeJson(layer));
                continue;
            }
            const std::string name = StringAt(layer, "name");
            const std::string place = "layer \"" + name + "\"";
            const std::string type = StringAt(layer, "type");
            double ox = offsetX + (layer.contains("offsetx") && layer["offsetx"].is_number() ? layer["offsetx"].get<double>() : 0);
            double oy = offsetY + (layer.contains("offsety") && layer["offsety"].is_number() ? layer["offsety"].get<double>() : 0);
            int objectLayer = inheritedLayer;
            if (layer.contains("properties") && layer["properties"].is_array()) {
                for (const json& p : layer["properties"]) {
                    if (!p.is_object() || StringAt(p, "name") != "layer") continue;
                    const json value = p.contains("value") ? p["value"] : json();
                    int index = value.is_string() ? Layers::NameToLayer(value.get<std::string>()) : -1;
                    // An unknown name is an error and leaves the inherited index in place, so the
                    // objects inside are still read and checked.
                    if (index < 0)
                        Fail(place + ", property layer", "unknown layer name " + DescribeJson(value));
                    else
                        objectLayer = index;
                }
            }
            if (type == "objectgroup") {
                if (!layer.contains("objects") || !layer["objects"].is_array()) {
                    Fail(place, "an object layer needs an objects array");
                    continue;
                }
                for (const json& object : layer["objects"]) ParseObject(object, ox, oy, objectLayer);
            } else if (type == "group") {
                if (layer.contains("layers") && layer["layers"].is_array()) ParseLayers(layer["layers"], ox, oy, objectLayer);
            } else if (type == "tilelayer") {
                // Levels are built from objects; a painted tile would silently vanish.
                bool painted = !layer.contains("data") || !layer["data"].is_array();
                // Cell data that is missing or is not an array (Tiled can store it as encoded
                // text) counts as painted, since its cells can't be looked at. Otherwise one
                // non-zero cell is enough, and a layer of zeros passes.
                if (!painted)
                    for (const json& tile : layer["data"]) painted |= !(tile.is_number() && tile.get<double>() == 0);
                if (painted) Fail(place, "tile layers are not supported: build the level from objects");
            }
            // Image layers are editor backdrops: nothing to build.
        }
    }

    // The order of steps matters. The class comes first because child paths are checked against
    // its prefab, geometry comes before properties, and the placement check comes last because it
    // needs the size and the full set of fields.
    void ParseObject(const json& j, double offsetX, double offsetY, int groupLayer) {
        if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) {
            Fail("object", "every object needs an integer id, got " + DescribeJson(j.is_object() && j.contains("id") ? j["id"] : j));
            return;
        }
        LevelObject object;
        object.id = j["id"].get<int>();
        const std::string tiledName = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        std::string className;
        // Tiled has used both "class" and "type" for an object's class. A non-empty "class" wins,
        // and "type" is read only when that gives nothing.
        if (j.contains("class") && j["class"].is_string()) className = j["class"].get<std::string>();
        if (className.empty() && j.contains("type") && j["type"].is_string()) className = j["type"].get<std::string>();
        object.className = className;
        object.place = "object " + std::to_string(object.id) + (tiledName.empty() ? "" : " \"" + tiledName + "\"");
        object.layerOfGroup = groupLayer;
        // The build keys its objects by id, so a repeat would make references ambiguous.
        if (!ids_.insert(object.id).second) Fail(object.place, "the object id is used twice");
        // Counted after the duplicate test, so an object with a repeated id still goes through all
        // its own checks and joins the plan. The error already recorded is what stops the build.
        const size_t errorsBefore = plan_.errors.size();

        ResolveClass(object);
        ParseGeometry(j, offsetX, offsetY, object);
        // ParseGeometry checks each number alone, but the layer offsets, the flip and the turned
        // corner can still carry the result past a float. Skipped after an earlier error, which
        // would leave the position half read.
        if (plan_.errors.size() == errorsBefore && !IsFinite(object.position))
            Fail(object.place + ", field x", "the position is beyond a float's range");
        if (j.contains("properties")) ParseProperties(j["properties"], object);
        // Runs only on an object with no faults so far, so a component is not judged by a set that
        // lacks the fields that failed.
        if (plan_.errors.size() == errorsBefore) CheckAsPlaced(object);

        // The first name found is used: the Tiled name, the prefab root's, the class, then a
        // made-up one such as "Object 7". A "name" property overrides them all, even with empty
        // text.
        object.name = !tiledName.empty() ? tiledName
                      : object.prefab    ? object.prefab->root.name
                      : !className.empty() ? className
                                           : "Object " + std::to_string(object.id);
        if (object.nameProperty) object.name = *object.nameProperty;
        if (plan_.errors.size() == errorsBefore) plan_.objects.push_back(std::move(object));
    }

    // Roots are tried in order, and prefabs before components, so a prefab hides a component of
    // the same name. The first root that has the prefab decides: if that one is broken the search
    // ends with an error and does not move on to the next root.
    void ResolveClass(LevelObject& object) {
        if (object.className.empty()) return;
        for (const std::string& root : prefabRoots_) {
            if (!PrefabExists(root, object.className)) continue;
            const asset::PrefabPlan& prefab = asset::LoadPrefabPlan(root, object.className);
            if (!prefab.errors.empty()) {
                Fail(object.place + ", class " + object.className, "the prefab is broken: " + prefab.errors.front().Describe());
                return;
            }
            // The address is kept and read again while building, so the loaded plan has to stay in
            // place for as long as the level's plan is in use.
            object.prefab = &prefab;
            return;
        }
        object.component = ComponentRegistry::Get().Find(object.className);
        if (object.component) return;
        std::string searched;
        for (const std::string& root : prefabRoots_)
            searched += (searched.empty() ? "" : ", ") + (std::filesystem::path(root) / "prefabs").generic_string();
        Fail(object.place + ", class " + object.className,
             "unknown class \"" + object.className + "\": no prefab " + object.className + ".json in " +
                 (searched.empty() ? std::string("any prefab folder") : searched) + ", and no component of that name");
    }

    // Geometry turns into floats: a number beyond a float's range would
    // become infinite and leave a collider nobody can stand on.
    static bool Number(const json& j, const char* key, double& out) {
        // An absent key is fine and leaves out as the caller set it, which is how missing geometry
        // comes to be 0. A caller that requires the key must test for it first.
        if (!j.contains(key)) return true;
        if (!j[key].is_number()) return false;
        out = j[key].get<double>();
        return FitsFloat(out);
    }

    void ParseGeometry(const json& j, double offsetX, double offsetY, LevelObject& object) {
        double x = 0, y = 0, w = 0, h = 0, rotation = 0;
        // All five are checked before any is used, with the value thrown away, so the reads after
        // the loop can ignore the result. The first bad field ends the object's geometry.
        for (const char* key : {"x", "y", "width", "height", "rotation"}) {
            double dummy = 0;
            if (!Number(j, key, dummy)) {
                Fail(object.place + ", field " + key,
                     std::string(j[key].is_number() ? "expected a number a float can hold" : "expected a number") + ", got " +
                         DescribeJson(j[key]));
                return;
            }
        }
        Number(j, "x", x);
        Number(j, "y", y);
        Number(j, "width", w);
        Number(j, "height", h);
        Number(j, "rotation", rotation);
        x += offsetX;
        y += offsetY;
        // Tiled turns clockwise and the world counterclockwise, so 90 becomes -90. Zero is handled
        // apart so that it does not become -0.
        object.rotation = rotation == 0 ? 0.0f : static_cast<float>(-rotation);
        // An instance keeps in its file only what differs from its template, so the values here
        // may not be the whole object.
        if (j.contains("template")) {
            Fail(object.place + ", field template", "template instances are not supported: detach the template in Tiled");
            return;
        }
        if (j.contains("gid")) {
            Fail(object.place + ", field gid", "tile objects are not supported: use a rectangle with a prefab class");
            return;
        }
        const bool isPolygon = j.contains("polygon");
        const bool isPolyline = j.contains("polyline");
        // A point sets no scale, so its size comes from the prefab, or stays at the default for an
        // object without one.
        if (TrueAt(j, "point")) {
            object.position = Vec3(static_cast<float>(x), static_cast<float>(mapHeight_ - y));
            return;
        }
        if (isPolygon || isPolyline) {
            const char* key = isPolygon ? "polygon" : "polyline";
            const json& points = j[key];
            if (!points.is_array()) {
                Fail(object.place + ", field " + key, "expected an array of points, got " + DescribeJson(points));
                return;
            }
            // Points are relative to the object's own position, so y only changes sign and the map
            // height plays no part: (16, 32) becomes (16, -32).
            for (const json& p : points) {
                double px = 0, py = 0;
                // Number accepts a missing key, so presence is tested first; otherwise a point
                // without a y would quietly be read as 0.
                if (!p.is_object() || !p.contains("x") || !p.contains("y") || !Number(p, "x", px) || !Number(p, "y", py)) {
                    Fail(object.place + ", field " + key, "a point needs numeric x and y, got " + DescribeJson(p));
                    return;
                }
                // + 0.0f: a y of 0 becomes 0, not -0, in errors and level descriptions.
                object.points.push_back(Vec2(p["x"].get<float>() + 0.0f, -p["y"].get<float>() + 0.0f));
            }
            std::string problem = PolygonProblem(object.points, isPolygon);
            if (!problem.empty()) {
                Fail(object.place + ", field " + key, "bad geometry: " + problem);
                return;
            }
            object.hasPoints = true;
            // Scale stays unset because the points already carry the shape's size.
            object.position = Vec3(static_cast<float>(x), static_cast<float>(mapHeight_ - y));
            return;
        }
        // Rectangles (and ellipses and text boxes, by their bounds).
        if (!(w > 0) || !(h > 0)) {
            // Width is named first, so a 0 x 0 rectangle is reported under width.
            Fail(object.place + ", field " + std::string(w > 0 ? "height" : "width"),
                 "bad geometry: zero-size rectangle (" + NumberText(w) + " x " + NumberText(h) +
                     "); use a point object for a position");
            return;
        }
        // Tiled turns a rectangle about its top-left corner; ours sits on its
        // bottom-left corner, which the turn carries along.
        const double r = rotation * kDeg2Rad;
        // In Tiled's axes the corner starts h below (x, y), and a clockwise turn by r moves it to
        // (x - h sin r, y + h cos r). With x 100, y 50 and h 20, no turn gives (100, 70) and 90
        // degrees gives (80, 50). The subtraction from the map height then flips y.
        const double blX = x - h * std::sin(r);
        const double blY = y + h * std::cos(r);
        object.position = Vec3(static_cast<float>(blX), static_cast<float>(mapHeight_ - blY));
        // The rectangle's size becomes the scale itself, so 32 x 16 gives (32, 16, 1) and replaces
        // the prefab's scale instead of multiplying it.
        object.scale = Vec3(static_cast<float>(w), static_cast<float>(h), 1);
    }

    void ParseProperties(const json& properties, LevelObject& object) {
        if (!properties.is_array()) {
            Fail(object.place + ", field properties", "expected an array, got " + DescribeJson(properties));
            return;
        }
        // By name: the editor reorders properties when it saves, and the
        // build must not depend on it.
        std::vector<const json*> sorted;
        // A property without a name is reported and passed over, and the rest are still read. The
        // pointers gathered here lead into the map's JSON, which must not change while they are in
        // use.
        for (const json& p : properties) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
                Fail(object.place + ", field properties", "a property needs a name, got " + DescribeJson(p));
                continue;
            }
            sorted.push_back(&p);
        }
        // Stable, so two properties of the same name keep their order in the file and the later
        // one is applied last.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const json* a, const json* b) { return (*a)["name"].get<std::string>() < (*b)["name"].get<std::string>(); });
        for (const json* p : sorted) ParseProperty(*p, object);
    }

    // True means the name was one of the special ones, even when its value was bad. ParseProperty
    // then stops, so a wrong value gets its own error and not a second one about an unknown field.
    bool Special(const json& p, const std::string& name, LevelObject& object) {
        const std::string place = object.place + ", field " + name;
        const json value = p.contains("value") ? p["value"] : json();
        const std::string type = StringAt(p, "type", "string");
        if (name == "tag" || name == "name") {
            // The type is tested as well as the value, because file and colour properties also
            // hold text and are not accepted as a tag or a name.
            if (!value.is_string() || type != "string") {
                Fail(place, "expected string, got " + type + " " + DescribeJson(value));
            } else if (name == "tag") {
                object.tag = value.get<std::string>();
            } else {
                object.nameProperty = value.get<std::string>();
            }
            return true;
        }
        if (name == "layer") {
            int index = value.is_string() ? Layers::NameToLayer(value.get<std::string>()) : -1;
            if (index < 0)
                Fail(place, "unknown layer name " + DescribeJson(value));
            else
                object.layer = index;
            return true;
        }
        if (name == "z") {
            if (!value.is_number() || !FitsFloat(value.get<double>()))
                Fail(place, "expected a number (depth), got " + DescribeJson(value));
            else
                object.position.z = value.get<float>();  // geometry is read before properties
            return true;
        }
        if (name == "active") {
            if (!value.is_boolean())
                Fail(place, "expected bool, got " + DescribeJson(value));
            else
                object.active = value.get<bool>();
            return true;
        }
        return false;
    }

    // Splits at the first colon and then at the first dot after it. "Frame/Hinge:Motor.Speed"
    // gives the child path "Frame/Hinge", the component "Motor" and the field "Speed"; without a
    // colon the path stays empty and the object itself is meant. A set joins the object only when
    // every check has passed.
    void ParseProperty(const json& p, LevelObject& object) {
        const std::string name = p["name"].get<std::string>();
        if (Special(p, name, object)) return;
        const std::string place = object.place + ", field " + name;
        PropertySet set;
        set.property = name;
        std::string rest = name;
        if (size_t colon = name.find(':'); colon != std::string::npos) {
            set.childPath = name.substr(0, colon);
            rest = name.substr(colon + 1);
        }
        const size_t dot = rest.find('.');
        // A name needs text on both sides of the dot, so ".Speed" and "Motor." are refused along
        // with a name that has no dot.
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
            Fail(place, "unknown field \"" + name + "\": properties are Component.Field, Child/Path:Component.Field or one of " +
                            kSpecialProperties);
            return;
        }
        const std::string componentName = rest.substr(0, dot);
        const std::string fieldName = rest.substr(dot + 1);
        set.type = ComponentRegistry::Get().Find(componentName);
        if (!set.type) {
            Fail(place, "unknown component \"" + componentName + "\"");
            return;
        }
        set.field = set.type->FindField(fieldName);
        if (!set.field) {
            Fail(place, "unknown field \"" + fieldName + "\" of " + componentName);
            return;
        }
        // The build follows this path without testing the result, so a path the prefab lacks has
        // to be caught here.
        if (!set.childPath.empty()) {
            if (!object.prefab) {
                Fail(place, "a child path needs a prefab class, and this object has " +
                                (object.className.empty() ? std::string("none") : "class " + object.className));
                return;
            }
            if (!asset::FindNode(object.prefab->root, set.childPath)) {
                Fail(place, "no node \"" + set.childPath + "\" in prefab " + object.className);
                return;
            }
        }
        std::string error;
        if (set.field->kind == FieldKind::ObjectRefList) {
            if (!TiledToReferenceList(p, set.referenceIds, error)) {
                Fail(place, error);
                return;
            }
            set.isReferenceList = true;
            object.sets.push_back(std::move(set));
            return;
        }
        // CheckField runs on plain values only, since a reference has no object to look at yet.
        // The conversion has to come first because it decides which of the two this is.
        if (!TiledToField(p, *set.field, set.value, set.referenceId, error) ||
            (set.referenceId < 0 && !asset::CheckField(*set.type, *set.field, set.value, error))) {
            Fail(place, error);
            return;
        }
        object.sets.push_back(std::move(set));
    }

    // The checks a component needs its whole set of fields, its points or
    // the object's size for, run on a throwaway instance that gets what the
    // build would give it: the prefab's fields, then the level's.
    void CheckAsPlaced(const LevelObject& object) {
        // The types the built object will carry, each listed once: the prefab root's, the class's
        // own, and those that only a property brings in. Child nodes are left out, so their
        // components get no placement check.
        std::vector<const TypeInfo*> types;
        auto add = [&](const TypeInfo* type) {
            if (type && std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
        };
        if (object.prefab)
            for (const asset::PlannedComponent& c : object.prefab->root.components) add(c.type);
        add(object.component);
        for (const PropertySet& set : object.sets)
            if (set.childPath.empty()) add(set.type);
        // The size comes from the drawn rectangle, else from the prefab's root, else it is 1 in
        // each direction.
        const Vec3 size = object.scale ? *object.scale : object.prefab ? object.prefab->root.scale : Vec3(1, 1, 1);
        for (const TypeInfo* type : types) {
            const FieldInfo* points = object.hasPoints ? type->FindField("Points") : nullptr;
            // An instance is made only when there is something to try on it: a placement check, or
            // drawn points with a Points field to take them.
            if (!type->create || (!type->checkPlacement && !points)) continue;
            std::unique_ptr<Component> scratch = type->create();
            std::string error;
            if (object.prefab)
                for (const asset::PlannedComponent& c : object.prefab->root.components)
                    if (c.type == type)
                        for (const asset::PlannedField& f : c.fields)
                            if (!f.isReference) f.field->set(*scratch, f.value, error);
            // References are skipped, as in the prefab's fields above, because no object exists to
            // point at. The result of set is not looked at, the level's values having passed
            // CheckField when they were read.
            for (const PropertySet& set : object.sets)
                if (set.childPath.empty() && set.type == type && set.referenceId < 0 && !set.isReferenceList)
                    set.field->set(*scratch, set.value, error);
            if (points && (points->kind == FieldKind::Vec2List || points->kind == FieldKind::Vec3List)) {
                FieldValue value;
                value.kind = FieldKind::Vec2List;
                for (Vec2 p : object.points) value.vecs.push_back(Vec3(p));
                // The setter is the judge of the drawn points. Here its refusal is a level error,
                // while in BuildObject it could only be logged.
                if (!points->set(*scratch, value, error)) {
                    Fail(object.place + ", field " + type->name + ".Points", error);
                    return;
                }
            }
            if (!type->checkPlacement) continue;
            PlacementProblem problem = type->checkPlacement(*scratch, size);
            if (!problem.reason.empty()) {
                // A problem may name a field of the component or something else about the object,
                // and only the first kind gets the component's name in front.
                const bool ownField = type->FindField(problem.field) != nullptr;
                Fail(object.place + ", field " + (ownField ? type->name + "." : std::string()) + problem.field, problem.reason);
                return;
            }
            // Adds up over the whole level, not per object. After one of 600000 cells, a second of
            // 500000 goes over the limit, and the error lands on that second object.
            gridCells_ += problem.gridCells;
            if (gridCells_ > kMaxLevelGridCells) {
                Fail(object.place, "the level's grids come to more than " + std::to_string(static_cast<long>(kMaxLevelGridCells)) +
                                       " cells with this one");
                return;
            }
        }
    }

    // After every object is read: references must name an object of this level.
    void CheckReferences() {
        for (const LevelObject& object : plan_.objects)
            for (const PropertySet& set : object.sets) {
                // Zero means no target and negative means no reference, so only positive ids are
                // looked up.
                if (set.referenceId > 0 && !ids_.count(set.referenceId))
                    Fail(object.place + ", field " + set.property,
                         "dangling reference: no object with id " + std::to_string(set.referenceId));
                for (size_t i = 0; i < set.referenceIds.size(); ++i)
                    if (set.referenceIds[i] > 0 && !ids_.count(set.referenceIds[i]))
                        Fail(object.place + ", field " + set.property + "[" + std::to_string(i) + "]",
                             "dangling reference: no object with id " + std::to_string(set.referenceIds[i]));
            }
        // Objects dropped for their own errors still count as existing ids, so
        // one broken object does not cascade into reference errors elsewhere.
    }

    // Belongs to the caller and must outlive the parser, which writes both objects and errors into
    // it.
    LevelPlan& plan_;
    double gridCells_ = 0;
    std::vector<std::string> prefabRoots_;
    double mapHeight_ = 0;
    // Every id seen so far, entered before the object's other checks.
    std::set<int> ids_;
};

// Where a level's prefabs come from: a level kept with its own prefabs
// (LEVELS/../prefabs, as test fixtures are) uses those first; every level
// then falls back on the assets folder the game runs with, so a designer's
// level may live anywhere.
std::vector<std::string> PrefabRoots(const std::string& levelPath, const std::string& assetsDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> roots;
    std::error_code ec;
    // Going up twice from "data/levels/cave.json" gives "data", so the level's own prefabs would
    // be in "data/prefabs".
    const fs::path own = fs::path(levelPath).parent_path().parent_path();
    // With an error code passed in, a missing folder is a plain false and not an exception.
    if (fs::is_directory(own / "prefabs", ec)) roots.push_back(own.string());
    if (!assetsDir.empty()) {
        // Compares the folders themselves, so one folder spelled two ways is not searched twice.
        // If the comparison fails it counts as different, and assetsDir is still added.
        const bool same = !roots.empty() && fs::equivalent(fs::path(roots.front()), fs::path(assetsDir), ec);
        if (!same) roots.push_back(assetsDir);
    }
    // Keeps the list from being empty, so the error for an unknown class can name the folder that
    // was searched.
    if (roots.empty()) roots.push_back(own.string());
    return roots;
}

// Problems with the file or its content come back in the plan's errors. A file that can't be read
// gives a single error and no objects.
LevelPlan ParseLevel(const std::string& path, const std::string& assetsDir) {
    LevelPlan plan;
    plan.path = path;
    Result<json> document = asset::ReadJsonFile(path);
    if (!document.ok()) {
        plan.errors.push_back(document.error());
        return plan;
    }
    try {
        LevelParser(plan, PrefabRoots(path, assetsDir)).Parse(document.value());
    } catch (const json::exception& e) {
        // A shape the checks above did not foresee: still an error, not a crash.
        plan.objects.clear();
        plan.errors.push_back(Error{path, "", std::string("unexpected content: ") + e.what()});
    }
    return plan;
}

// A reference waiting for its target. ids, place and property point into the level's plan and
// component into the scene, so the plan must stay alive and unchanged until BuildLevel has worked
// through the list. When ids is set, id is not used.
struct PendingReference {
    Component* component;
    const FieldInfo* field;
    int id;
    const std::vector<int>* ids = nullptr;  // a list of references
    const std::string* place = nullptr;     // the object, for errors
    const std::string* property = nullptr;
};

// Reuses a component the prefab, the class or an earlier property has put there, so several
// properties of one component end up on the same instance.
Component* EnsureComponent(Object& object, const TypeInfo& type) {
    if (Component* existing = asset::FindComponent(object, type)) return existing;
    return object.AddComponent(type.create());
}

// Makes one object and records it under its id. Values are set straight away, while references
// only join the list for BuildLevel to fill in.
void BuildObject(const LevelObject& plan, Scene& scene, std::vector<PendingReference>& references, std::map<int, Object*>& byId) {
    Object* object = nullptr;
    Vec3 offset;
    float rotationOffset = 0;
    // The weakest choice comes first and is overwritten by stronger ones: the Tiled layer's index,
    // then the prefab root's, then the object's own property. With 3 on the Tiled layer, 5 in the
    // prefab and none on the object, the result is 5.
    int layer = plan.layerOfGroup >= 0 ? plan.layerOfGroup : Layers::kDefault;
    if (plan.prefab) {
        object = asset::BuildPrefab(*plan.prefab, scene, nullptr);
        offset = plan.prefab->root.position;
        rotationOffset = plan.prefab->root.rotation;
        if (plan.prefab->root.hasLayer) layer = plan.prefab->root.layer;
    } else {
        object = scene.CreateObject(plan.name);
        if (plan.component) object->AddComponent(plan.component->create());
    }
    if (plan.layer >= 0) layer = plan.layer;
    // Repeated for both branches, because a prefab's root is not built with the name from the
    // level.
    object->SetName(plan.name);
    object->SetLayer(layer);
    if (plan.tag) object->SetTag(*plan.tag);
    Transform& t = object->GetTransform();
    // The prefab root's own position and rotation are added to the level's: a root at (0, 1)
    // placed at (10, 5) ends at (10, 6). Scale below replaces the prefab's and is not combined
    // with it.
    t.SetLocalPosition(plan.position + offset);
    t.SetLocalRotation(plan.rotation + rotationOffset);
    if (plan.scale) t.SetLocalScale(*plan.scale);
    byId[plan.id] = object;

    auto target = [&](const PropertySet& set) -> Object& {
        if (set.childPath.empty()) return *object;
        return t.Find(set.childPath)->GetObject();  // checked while parsing
    };
    // All components are added before any value is set. The points loop then also reaches those
    // that only a property names, and the lookup in the last loop finds one for each set.
    for (const PropertySet& set : plan.sets) EnsureComponent(target(set), *set.type);

    if (plan.hasPoints) {
        FieldValue points;
        points.kind = FieldKind::Vec2List;
        for (Vec2 p : plan.points) points.vecs.push_back(Vec3(p));
        // Each component on the object with a list field called Points receives the drawn shape,
        // whether it came from the prefab, the class or a property.
        for (const auto& c : object->Components()) {
            const TypeInfo* info = ComponentRegistry::Get().Find(*c);
            const FieldInfo* field = info ? info->FindField("Points") : nullptr;
            if (!field || (field->kind != FieldKind::Vec2List && field->kind != FieldKind::Vec3List)) continue;
            std::string error;
            if (!field->set(*c, points, error)) Log::Error(plan.place + ": " + info->name + ".Points: " + error);
        }
    }

    // Comes after the drawn points, so a Points property written in the level replaces the shape
    // for that component.
    for (const PropertySet& set : plan.sets) {
        Component* component = asset::FindComponent(target(set), *set.type);
        if (set.referenceId >= 0 || set.isReferenceList) {
            references.push_back({component, set.field, set.referenceId, set.isReferenceList ? &set.referenceIds : nullptr,
                                  &plan.place, &set.property});
            continue;
        }
        std::string error;
        // A refused value is logged and the rest of the object is still built; by this stage the
        // level no longer fails as a whole.
        if (!set.field->set(*component, set.value, error)) Log::Error(plan.place + ", field " + set.property + ": " + error);
    }
    // Done last, once components and values are in place. Without the property the object keeps
    // the state it was built with.
    if (plan.active) object->SetActive(*plan.active);
}

std::string VectorText(Vec3 v) { return "(" + NumberText(v.x) + ", " + NumberText(v.y) + ", " + NumberText(v.z) + ")"; }

// Text for DescribeLevel. Lists share the default case and print whichever of the three vectors
// has entries, with a space after each item, so 1 and 2 give "[1 2 ]".
std::string ValueText(const FieldValue& v) {
    switch (v.kind) {
        case FieldKind::Bool: return v.boolean ? "true" : "false";
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::Enum: return NumberText(v.number);
        case FieldKind::String: return "\"" + v.text + "\"";
        case FieldKind::Color:
            return "rgba(" + NumberText(v.color.r) + ", " + NumberText(v.color.g) + ", " + NumberText(v.color.b) + ", " +
                   NumberText(v.color.a) + ")";
        case FieldKind::Vec2:
        case FieldKind::Vec3: return VectorText(v.vec);
        case FieldKind::ObjectRef: return "object";
        default: {
            std::string text = "[";
            for (double d : v.numbers) text += NumberText(d) + " ";
            for (const std::string& s : v.texts) text += "\"" + s + "\" ";
            for (Vec3 p : v.vecs) text += VectorText(p) + " ";
            return text + "]";
        }
    }
}

// A Result carries one error, so the first is returned and the others go to the log. The list must
// not be empty.
Error FirstError(const std::vector<Error>& errors) {
    for (size_t i = 1; i < errors.size(); ++i) Log::Error(errors[i].Describe());
    return errors.front();
}

}  // namespace

// Wraps the plan in a named type, since LevelPlan itself is visible only inside this source.
struct LevelBlueprint::Plan {
    LevelPlan level;
};
LevelBlueprint::LevelBlueprint() : plan(std::make_unique<Plan>()) {}
// Defaulted here, where Plan is complete, so that the owning pointer can delete it.
LevelBlueprint::~LevelBlueprint() = default;
LevelBlueprint::LevelBlueprint(LevelBlueprint&&) noexcept = default;
LevelBlueprint& LevelBlueprint::operator=(LevelBlueprint&&) noexcept = default;
const std::vector<Error>& LevelBlueprint::Errors() const { return plan->level.errors; }

// Returns a blueprint even when reading failed. The faults are in Errors(), and BuildLevel turns
// such a blueprint down.
LevelBlueprint ReadLevel(const std::string& path, const std::string& assetsDir) {
    LevelBlueprint blueprint;
    blueprint.plan->level = ParseLevel(path, assetsDir);
    return blueprint;
}

Result<void> LoadLevel(const std::string& path, Scene& scene, const std::string& assetsDir) {
    // The temporary blueprint lives until BuildLevel returns, which the pending references need
    // because they point into its plan.
    return BuildLevel(ReadLevel(path, assetsDir), scene);
}

// Only reads the blueprint, so one blueprint can be built more than once.
Result<void> BuildLevel(const LevelBlueprint& blueprint, Scene& scene) {
    const LevelPlan& plan = blueprint.plan->level;
    if (!plan.errors.empty()) return FirstError(plan.errors);

    // If the caller has already opened a batch, the level joins it and leaves it open, so only the
    // one who began a batch ends it.
    const bool ownBatch = !scene.Building();
    if (ownBatch) scene.BeginBatch();
    std::vector<PendingReference> references;
    std::map<int, Object*> byId;
    for (const LevelObject& object : plan.objects) BuildObject(object, scene, references, byId);
    for (const PendingReference& ref : references) {
        FieldValue value;
        value.kind = FieldKind::ObjectRef;
        // at() finds its entry because CheckReferences has matched the ids, and a level with an
        // object left out has errors and was turned away above. A 0 gives null, which clears the
        // field.
        value.object = ref.id > 0 ? byId.at(ref.id) : nullptr;
        if (ref.ids) {
            value.kind = FieldKind::ObjectRefList;
            // Empty slots go in as null, so the list has the length and order written in the
            // level.
            for (int id : *ref.ids) value.objects.push_back(id > 0 ? byId.at(id) : nullptr);
        }
        std::string error;
        if (!ref.field->set(*ref.component, value, error))
            Log::Error(plan.path + ": " + *ref.place + ", field " + *ref.property + ": " + error);
    }
    if (ownBatch) scene.EndBatch();
    return {};
}

// An empty result means the level would be accepted. Nothing is built, so errors that appear only
// when values are set are not among these.
std::vector<Error> ValidateLevel(const std::string& path, const std::string& assetsDir) {
    return ParseLevel(path, assetsDir).errors;
}

// A text dump of the plan for reading or comparing. Properties come out in name order, so a level
// saved again with its properties shuffled gives the same text.
Result<std::string> DescribeLevel(const std::string& path, const std::string& assetsDir) {
    LevelPlan plan = ParseLevel(path, assetsDir);
    if (!plan.errors.empty()) return FirstError(plan.errors);
    std::string text;
    for (const LevelObject& o : plan.objects) {
        text += "object " + std::to_string(o.id) + " \"" + o.name + "\" class \"" + o.className + "\"";
        text += o.prefab ? " (prefab)" : o.component ? " (component)" : "";
        text += " position " + VectorText(o.position) + " rotation " + NumberText(o.rotation);
        if (o.scale) text += " scale " + VectorText(*o.scale);
        if (o.tag) text += " tag \"" + *o.tag + "\"";
        // Shows the object's own index and then its Tiled layer's, with -1 for not given: "-1/3"
        // means that only the Tiled layer names one. The prefab's layer is not included.
        text += " layer " + std::to_string(o.layer) + "/" + std::to_string(o.layerOfGroup);
        if (o.active) text += *o.active ? " active" : " inactive";
        text += "\n";
        if (o.hasPoints) {
            text += "  points";
            for (Vec2 p : o.points) text += " " + VectorText(Vec3(p));
            text += "\n";
        }
        for (const PropertySet& s : o.sets) {
            text += "  " + s.property + " = ";
            if (s.isReferenceList) {
                text += "objects [";
                for (size_t i = 0; i < s.referenceIds.size(); ++i) text += (i ? " " : "") + std::to_string(s.referenceIds[i]);
                text += "]";
            } else {
                // A reference prints as its Tiled id, and "object 0" is one set to none.
                text += s.referenceId >= 0 ? "object " + std::to_string(s.referenceId) : ValueText(s.value);
            }
            text += "\n";
        }
    }
    return text;
}

}  // namespace sq
