// Levels and prefabs: broken files are refused with errors a designer can act
// on, good ones build with the editor's geometry turned into world space.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/Engine.h"
#include "platform/LevelLoader.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Prefabs.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/loader_probe.h"

namespace sq {
namespace {

// Loads fixture and shipped levels and prefabs in engines without rendering and compares the built
// objects with hand-worked values. Broken files go through the validator and then the loader,
// which must report the same first error and leave nothing behind. Good files are checked for y-up
// geometry, overridden fields and references that are in place before created calls run. The last
// test casts rays at the shipped terrain to see that physics agrees with the drawing.
const std::string kGood = std::string(SQUIDGE_FIXTURES) + "/loader/good";
const std::string kBroken = std::string(SQUIDGE_FIXTURES) + "/loader/broken";

// The assets folder is the one choice left to a test, because prefabs and the scene list are
// looked up there. Data goes to a scratch folder, away from the source tree.
EngineOptions Headless(const std::string& assets) {
    EngineOptions options;
    options.headless = true;
    options.render = false;
    options.assetsDir = assets;
    options.dataDir = ScratchFolder() + "/squidge-loader-test";
    return options;
}

// The tolerance of a thousandth of a unit absorbs float rounding from rotation and scale. The
// label tells which of several calls failed.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
}

// No errors give an empty string, so a test can compare with "" and have the whole list printed
// when it fails.
std::string Joined(const std::vector<Error>& errors) {
    std::string text;
    for (const Error& e : errors) text += e.Describe() + "\n";
    return text;
}

// One row of the table of refused levels. The file is a bare name, to which the test adds the
// folder and the extension.
struct BrokenLevel {
    const char* file;
    std::vector<const char*> fragments;  // all must appear in the first error
};

// Each case has one level file whose first error must name the place of the fault as a designer
// would look for it: object number, object name, field or line.
TEST(LevelLoader, BrokenLevelsAreRefusedWithFileObjectAndField) {
    const std::vector<BrokenLevel> cases = {
        {"unknown_class", {"object 3", "\"Mystery\"", "NoSuchThing", "unknown class"}},
        {"unknown_field", {"object 4", "\"Probe\"", "field LoaderProbe.Sped", "unknown field"}},
        {"unknown_component", {"object 4", "field Squisher.Speed", "unknown component"}},
        {"bare_property", {"object 4", "field speed", "unknown field"}},
        {"wrong_type", {"object 5", "field LoaderProbe.Speed", "expected float", "fast"}},
        {"wrong_enum", {"object 5", "field LoaderProbe.Kind", "Medium"}},
        {"bad_vector_text", {"object 5", "field LoaderProbe.Size", "JSON"}},
        {"dangling_ref", {"object 6", "field LoaderProbe.Target", "dangling", "99"}},
        {"self_intersecting", {"object 7", "\"Knot\"", "field polygon", "intersects itself"}},
        {"two_point_polygon", {"object 7", "field polygon", "at least 3"}},
        {"repeated_points", {"object 7", "field polygon", "repeat"}},
        {"flat_polygon", {"object 7", "field polygon", "zero area"}},
        {"zero_size", {"object 8", "\"Nothing\"", "field width", "zero-size"}},
        {"unknown_layer", {"object 9", "field layer", "Platfrom"}},
        {"layer_property", {"layer \"Things\"", "property layer", "Nowhere"}},
        {"child_without_prefab", {"object 10", "field Anchor:LoaderProbe.Speed", "prefab"}},
        {"missing_child", {"object 11", "Handle", "no node"}},
        {"malformed", {"line 4, column", "malformed JSON"}},
        {"wrong_shapes", {"object 1 \"Odd\"", "field x", "expected a number"}},
    };
    // These loads are meant to fail, so their log output is silenced until the end of the test.
    Log::SetPrinting(false);
    // All cases share this engine, so an object left by one refused load would also show up in the
    // checks of the next.
    Engine engine(Headless(kBroken));
    for (const BrokenLevel& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = kBroken + "/levels/" + c.file + ".tmj";
        // Validation takes only the path and touches no scene, so its result can serve as the
        // reference for the load below.
        std::vector<Error> errors = ValidateLevel(path);
        ASSERT_FALSE(errors.empty());
        // Only the first error is examined; a file may report more after it.
        const std::string text = errors.front().Describe();
        EXPECT_NE(text.find(std::string(c.file) + ".tmj"), std::string::npos) << text;
        for (const char* fragment : c.fragments) EXPECT_NE(text.find(fragment), std::string::npos) << text;

        // Loading refuses it too, and the good object next to the fault is not built.
        Result<void> loaded = LoadLevel(path, engine.GetScene());
        ASSERT_FALSE(loaded.ok());
        // The same text from both routes means that a designer sees the same message from the
        // validator and from the game.
        EXPECT_EQ(loaded.error().Describe(), text);
        std::vector<Object*> objects;
        engine.GetScene().AllObjects(objects);
        EXPECT_TRUE(objects.empty()) << objects.size() << " objects left behind";
    }
    Log::SetPrinting(true);
}

// Failure has two different outcomes. A direct load adds to a scene and must leave its objects
// alone, while the engine's scene load replaces the scene and so ends with an empty one.
TEST(LevelLoader, FailedLoadKeepsWhatWasThereAndEngineLeavesSceneEmpty) {
    Log::SetPrinting(false);
    Engine engine(Headless(kBroken));
    Scene& scene = engine.GetScene();
    scene.CreateObject("Existing");
    ASSERT_FALSE(LoadLevel(kBroken + "/levels/unknown_field.tmj", scene).ok());
    std::vector<Object*> objects;
    scene.AllObjects(objects);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->Name(), "Existing");

    // Through the engine's scene load: the old scene is cleared, nothing of the broken one built.
    EXPECT_FALSE(engine.LoadSceneNow(kBroken + "/levels/self_intersecting.tmj").ok());
    // The old pointer belongs to an object that the scene load removed, so the list is emptied
    // before it is filled again.
    objects.clear();
    scene.AllObjects(objects);
    EXPECT_TRUE(objects.empty());
    // A failed load must also close the build phase, or later objects would go on waiting for
    // their created calls.
    EXPECT_FALSE(scene.Building());
    Log::SetPrinting(true);
}

// Follows one level with each kind of shape. The editor measures y downwards from the top of the
// map, and the world measures it upwards from the bottom, so each expected y is 320 minus the
// editor's value.
TEST(LevelLoader, GoodLevelConvertsGeometryPropertiesAndReferences) {
    Engine engine(Headless(kGood));
    ASSERT_TRUE(engine.LoadSceneNow(kGood + "/levels/Good.tmj").ok());
    Scene& scene = engine.GetScene();
    EXPECT_EQ(scene.Name(), "Good");
    EXPECT_EQ(scene.BuildIndex(), 0);

    std::vector<Object*> objects;
    scene.AllObjects(objects);
    ASSERT_EQ(objects.size(), 7u);  // Crate (+ Anchor, Tip), Hill, Turned, Rail, Spot
    std::vector<std::string> names;
    for (Object* o : objects) names.push_back(o->Name());
    // The order matters here: a prefab's children follow their root, and the level's own objects
    // keep their order in the file.
    EXPECT_EQ(names, (std::vector<std::string>{"Crate", "Anchor", "Tip", "Hill", "Turned", "Rail", "Spot"}));

    // A rectangle: bottom-left corner in y-up units, scale = size; the map is 10 x 32 px high.
    Object* crate = scene.FindObject("Crate");
    ASSERT_NE(crate, nullptr);
    // The editor's top edge is at 96 and the height is 32, so the bottom edge is at 128 and the
    // world y is 320 - 128 = 192.
    ExpectNear(crate->GetTransform().Position(), {64, 320 - 96 - 32, 2}, "crate position");
    ExpectNear(crate->GetTransform().LocalScale(), {128, 32, 1}, "crate scale");
    EXPECT_EQ(crate->Tag(), "Crate");
    EXPECT_EQ(crate->Layer(), Layers::NameToLayer("Player"));  // the prefab's layer
    auto* crateProbe = crate->GetComponent<LoaderProbe>();
    ASSERT_NE(crateProbe, nullptr);
    EXPECT_FLOAT_EQ(crateProbe->Speed, 7);  // the level overrides the prefab's 2.5
    // The created call already saw 7, so overrides are applied before it and not patched in
    // afterwards.
    EXPECT_FLOAT_EQ(crateProbe->speedAtCreate, 7);
    EXPECT_EQ(crateProbe->Kind, ProbeKind::Fast);
    EXPECT_EQ(crateProbe->Size, Vec2(2, 3));
    Transform* tip = crate->GetTransform().Find("Anchor/Tip");
    ASSERT_NE(tip, nullptr);
    // The prefab's own reference leads to the Tip inside this crate.
    EXPECT_EQ(crateProbe->Target.get(), &tip->GetObject());
    // Tip is inactive with a disabled probe: fields set, but no created call yet.
    std::vector<LoaderProbe*> tipProbes;
    // The list form also returns the disabled probe, whose fields are checked below.
    tip->GetObject().GetComponents(tipProbes);
    ASSERT_EQ(tipProbes.size(), 1u);
    EXPECT_EQ(tipProbes[0]->Label, "changed");
    // The reference runs back up the tree, so parent and child point at each other. That works
    // only if all objects exist before references are resolved.
    EXPECT_EQ(tipProbes[0]->Target.get(), crate);
    EXPECT_FALSE(tipProbes[0]->Enabled());
    EXPECT_FALSE(tipProbes[0]->created);

    // A polygon: object at its origin, points y-up, every property type, a reference.
    Object* hill = scene.FindObject("Hill");
    ASSERT_NE(hill, nullptr);
    ExpectNear(hill->GetTransform().Position(), {100, 20, 0}, "hill position");
    auto* hillProbe = hill->GetComponent<LoaderProbe>();
    ASSERT_NE(hillProbe, nullptr);
    // Points are relative to the object, not to the map. The middle one lies 50 above the first,
    // so its editor offset is -50.
    EXPECT_EQ(hillProbe->Points, (std::vector<Vec2>{{0, 0}, {50, 50}, {100, 0}}));
    EXPECT_EQ(hillProbe->Target.get(), crate);
    EXPECT_TRUE(hillProbe->targetAtCreate) << "references must be resolved before created calls";
    EXPECT_EQ(hillProbe->pointsAtCreate, 3u);
    EXPECT_NEAR(hillProbe->Tint.r, 1, 1e-3);
    EXPECT_NEAR(hillProbe->Tint.g, 0, 1e-3);
    // The alpha byte 128 becomes about 0.502 on the scale from 0 to 1.
    EXPECT_NEAR(hillProbe->Tint.a, 128 / 255.0, 1e-3);
    EXPECT_EQ(hillProbe->Size, Vec2(3, 4));
    EXPECT_EQ(hillProbe->Weights, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(hillProbe->Kind, ProbeKind::Fast);
    EXPECT_EQ(hillProbe->Count, 3);
    EXPECT_TRUE(hillProbe->Flag);

    // A rectangle turned 90 degrees clockwise in the editor about its top-left corner.
    Object* turned = scene.FindObject("Turned");
    ASSERT_NE(turned, nullptr);
    // A clockwise turn is negative when y points up.
    EXPECT_NEAR(turned->GetTransform().Rotation(), -90, 1e-4);
    ExpectNear(turned->GetTransform().LocalScale(), {40, 20, 1}, "turned scale");
    // Local coordinates run from 0 to 1 over the rectangle, so (0, 1) is its top-left corner, the
    // pivot that must not move. After the turn the 40 wide top edge points down, which takes the
    // other corner from y 220 to 180. The object's own position, its local (0, 0), ends up at
    // (180, 220).
    ExpectNear(turned->GetTransform().TransformPoint({0, 1, 0}), {200, 220, 0}, "editor's top-left corner");
    ExpectNear(turned->GetTransform().TransformPoint({1, 1, 0}), {200, 180, 0}, "editor's top-right corner");
    EXPECT_EQ(turned->GetComponent<LoaderProbe>()->Target.get(), nullptr);  // object id 0: no reference

    Object* rail = scene.FindObject("Rail");
    ASSERT_NE(rail, nullptr);
    ExpectNear(rail->GetTransform().Position(), {300, 120, 0}, "rail position");
    // A polyline stays open, and its bend of -10 lies below the start, as it does in the editor.
    EXPECT_EQ(rail->GetComponent<LoaderProbe>()->Points, (std::vector<Vec2>{{0, 0}, {40, -10}, {80, 0}}));

    // A point in a layer whose "layer" property puts its objects on Platform.
    Object* spot = scene.FindObject("Spot");
    ASSERT_NE(spot, nullptr);
    ExpectNear(spot->GetTransform().Position(), {10, 300, 0}, "spot position");
    EXPECT_EQ(spot->Layer(), Layers::NameToLayer("Platform"));
    // A point without a class gives a bare object that only marks a place.
    EXPECT_TRUE(spot->Components().empty());
}

// Here no engine scene load has opened a build, so the loader must open and close one itself.
// Otherwise created calls would run while references still lead nowhere.
TEST(LevelLoader, LevelOutsideABuildStillDefersCreatedCalls) {
    Engine engine(Headless(kGood));
    Scene& scene = engine.GetScene();
    ASSERT_FALSE(scene.Building());
    ASSERT_TRUE(LoadLevel(kGood + "/levels/Good.tmj", scene).ok());
    EXPECT_FALSE(scene.Building());
    auto* hillProbe = scene.FindObject("Hill")->GetComponent<LoaderProbe>();
    // By the time the load returns, the deferred calls have been made.
    EXPECT_TRUE(hillProbe->created);
    EXPECT_TRUE(hillProbe->targetAtCreate);
}

// Maps from newer editors name the class under "class"; group layers shift
// and label what they hold.
TEST(LevelLoader, ALevelKeptAnywhereTakesItsPrefabsFromTheAssetsInUse) {
    // elsewhere/ has no prefabs folder beside it: the prefabs come from the engine's assets folder.
    const std::string elsewhere = std::string(SQUIDGE_FIXTURES) + "/loader/elsewhere";
    // The engine's assets folder is the good one, while the level is opened by a path outside it.
    Engine engine(Headless(kGood));
    ASSERT_TRUE(engine.LoadSceneNow(elsewhere + "/Anywhere.tmj").ok());
    Object* crate = engine.GetScene().FindObject("Crate");
    ASSERT_NE(crate, nullptr);
    // The tag comes from the prefab here, whereas the crate in the good level carries a tag of its
    // own.
    EXPECT_EQ(crate->Tag(), "Probe") << "built from the prefab";

    // An unknown class names every folder that was searched.
    std::vector<Error> errors = ValidateLevel(elsewhere + "/NoPrefab.tmj", kGood);
    ASSERT_FALSE(errors.empty());
    const std::string text = errors.front().Describe();
    // The message holds both the file that was wanted and the folder where it was sought, so a
    // misplaced prefab is easy to trace.
    EXPECT_NE(text.find("NoSuchPrefab.json"), std::string::npos) << text;
    EXPECT_NE(text.find("good/prefabs"), std::string::npos) << text;
}

TEST(LevelLoader, NewerMapsGroupsEllipsesAndObjectProperties) {
    Engine engine(Headless(kGood));
    Scene& scene = engine.GetScene();
    ASSERT_TRUE(LoadLevel(std::string(SQUIDGE_FIXTURES) + "/loader/modern/levels/Modern.tmj", scene).ok());
    Object* ball = scene.FindObject("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_NE(ball->GetComponent<LoaderProbe>(), nullptr);
    // Bounds at (10, 100) 40 x 40 shifted by the group's (100, -40): top-left (110, 60), bottom-left (110, 100).
    ExpectNear(ball->GetTransform().Position(), {110, 320 - 100, 0}, "ball");
    // An ellipse takes its scale from the size of its bounding box, as a rectangle does.
    ExpectNear(ball->GetTransform().LocalScale(), {40, 40, 1}, "ball scale");
    EXPECT_EQ(ball->Layer(), Layers::NameToLayer("Trigger"));

    std::vector<Object*> objects;
    scene.AllObjects(objects);
    // The group itself makes no object; it only passes its shift on to what it holds.
    ASSERT_EQ(objects.size(), 2u);
    // Taken by its index so that the name can be checked on its own.
    Object* marker = objects[1];
    EXPECT_EQ(marker->Name(), "Renamed");
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(marker->Layer(), Layers::NameToLayer("Water"));
    ExpectNear(marker->GetTransform().Position(), {100, 40, 0}, "marker");
}

// Builds a prefab while the game runs, without a level around it. The same order must hold as in a
// level load: children, fields and references first, created calls after them.
TEST(Prefabs, RuntimeInstanceHasFieldsChildrenAndReferencesBeforeCreatedCalls) {
    Engine engine(Headless(kGood));
    Scene& scene = engine.GetScene();
    Object* parent = scene.CreateObject("Holder");
    // The parent stands away from the origin so that world and local positions differ.
    parent->GetTransform().SetPosition({100, 50, 0});

    // The position is given in world space. Under a parent at (100, 50) the point (110, 60)
    // becomes the local (10, 10).
    Result<Object*> made = InstantiatePrefab(kGood, "Probe", scene, parent, {110, 60, 0});
    ASSERT_TRUE(made.ok()) << made.error().Describe();
    Object* root = made.value();
    EXPECT_EQ(root->Name(), "Probe");
    EXPECT_EQ(root->Parent(), parent);
    EXPECT_EQ(root->Tag(), "Probe");
    EXPECT_EQ(root->Layer(), Layers::NameToLayer("Player"));
    ExpectNear(root->GetTransform().Position(), {110, 60, 0}, "root");
    ExpectNear(root->GetTransform().LocalPosition(), {10, 10, 0}, "root local");
    Transform* anchor = root->GetTransform().Find("Anchor");
    ASSERT_NE(anchor, nullptr);
    // The anchor keeps its prefab offset of (5, 6) from the root: 110 + 5 and 60 + 6.
    ExpectNear(anchor->Position(), {115, 66, 0}, "anchor");

    auto* probe = root->GetComponent<LoaderProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->created);
    EXPECT_TRUE(probe->targetAtCreate);
    // With no level to override it, the prefab's own speed is what the created call sees.
    EXPECT_FLOAT_EQ(probe->speedAtCreate, 2.5f);
    EXPECT_EQ(probe->Target.get(), &root->GetTransform().Find("Anchor/Tip")->GetObject());
    EXPECT_NEAR(probe->Tint.g, 1, 1e-3);
    EXPECT_NEAR(probe->Tint.r, 0, 1e-3);

    // The inactive child waits for its activation; then it is created.
    Object& tip = root->GetTransform().Find("Anchor/Tip")->GetObject();
    std::vector<LoaderProbe*> tipProbes;
    tip.GetComponents(tipProbes);
    ASSERT_EQ(tipProbes.size(), 1u);
    EXPECT_FALSE(tip.ActiveSelf());
    EXPECT_FALSE(tipProbes[0]->created);
    EXPECT_EQ(tipProbes[0]->Label, "tip");
    EXPECT_EQ(tipProbes[0]->Target.get(), root);
    // Activation makes the missing created call at once, with no engine step in between.
    tip.SetActive(true);
    EXPECT_TRUE(tipProbes[0]->created);

    // A second instance is a separate tree with its own references.
    Result<Object*> again = InstantiatePrefab(kGood, "Probe", scene, nullptr, {0, 0, 0});
    ASSERT_TRUE(again.ok());
    EXPECT_NE(again.value(), root);
    // The target must be the second tree's own Tip. If references were shared through the prefab,
    // both instances would point into the first tree.
    EXPECT_EQ(again.value()->GetComponent<LoaderProbe>()->Target.get(),
              &again.value()->GetTransform().Find("Anchor/Tip")->GetObject());
}

// A broken prefab lists all its problems at once, in contrast to the level cases above, where only
// the first error is looked at.
TEST(Prefabs, BrokenPrefabReportsEveryProblemAndBuildsNothing) {
    Log::SetPrinting(false);
    std::vector<Error> errors = ValidatePrefab(kBroken, "BadPrefab");
    const std::string text = Joined(errors);
    for (const char* fragment :
         {"root, key layer: unknown layer", "root, key colour: unknown key", "root, component NoSuchComponent",
          "root, field LoaderProbe.Sped: unknown field", "root, field LoaderProbe.Speed: expected float",
          "no node \"Missing/Node\"", "node \"Kid\", field LoaderProbe.Kind"})
        EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n" << text;
    // Problems in child nodes must name the file too, not just those at the root.
    for (const Error& e : errors) EXPECT_NE(e.file.find("BadPrefab.json"), std::string::npos);

    Engine engine(Headless(kBroken));
    EXPECT_FALSE(InstantiatePrefab(kBroken, "BadPrefab", engine.GetScene(), nullptr, {}).ok());
    // A prefab that isn't there gets its own message, so it can be told from one that exists but
    // is broken.
    Result<Object*> missing = InstantiatePrefab(kBroken, "NoSuchPrefab", engine.GetScene(), nullptr, {});
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().Describe().find("no prefab \"NoSuchPrefab\""), std::string::npos);
    // The engine's shortcut has no result to carry an error, so callers must check for null.
    EXPECT_EQ(engine.Instantiate("NoSuchPrefab", {}), nullptr);
    std::vector<Object*> objects;
    // Checked after all three failed attempts, so this covers each of them.
    engine.GetScene().AllObjects(objects);
    EXPECT_TRUE(objects.empty());
    Log::SetPrinting(true);
}

// Runs the validator over whole asset folders. The good folder must give no errors at all, and the
// broken one must report levels, prefabs and the scene list in a single pass.
TEST(AssetValidator, FindsEveryBrokenFileAndPassesGoodOnes) {
    EXPECT_EQ(Joined(ValidateAssets(kGood)), "");

    Log::SetPrinting(false);
    const std::string text = Joined(ValidateAssets(kBroken));
    for (const char* fragment :
         {"unknown_class.tmj", "unknown_field.tmj", "wrong_type.tmj", "dangling_ref.tmj", "self_intersecting.tmj",
          "zero_size.tmj", "malformed.tmj: line 4", "layer_property.tmj", "BadPrefab.json",
          "scenes.json: scene 0 \"Gone\", key path: no level file", "scene 2 \"Twice\": the scene name is listed twice"})
        EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n" << text;
    // "BadPrefab.json" doesn't contain this text, so the search finds only a report on the good
    // prefab.
    EXPECT_EQ(text.find("Probe.json"), std::string::npos) << "the good prefab is not reported";
    Log::SetPrinting(true);
}

// Checks the real assets in the ordinary suite, so a broken edit to a level or prefab fails here
// before anyone plays it. The joined text shows every error at once.
TEST(AssetValidator, ShippedAssetsAreValid) {
    EXPECT_EQ(Joined(ValidateAssets(std::string(SQUIDGE_SOURCE_DIR) + "/assets")), "");
}

// The shipped movement level, loaded by name through the scene list: the
// editor's shapes must come out where the physics and the camera expect them.
TEST(SandboxLevel, TerrainStandsWhereTheLevelDrawsIt) {
    Engine engine(Headless(std::string(SQUIDGE_SOURCE_DIR) + "/assets"));
    ASSERT_TRUE(engine.LoadSceneNow("Sandbox").ok());
    Scene& scene = engine.GetScene();
    EXPECT_EQ(scene.BuildIndex(), engine.SceneIndex("Sandbox"));
    // The equality above would also hold if both indexes were negative, so this makes sure that
    // the level is really listed.
    EXPECT_GE(scene.BuildIndex(), 0);

    Object* cameraObject = scene.FindObject("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = cameraObject->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 300);  // the phone-sized view the level sets
    ExpectNear(cameraObject->GetTransform().Position(), {960, 540, 0}, "camera");

    QueryFilter ground;
    // Rays see only the Platform layer, so other objects standing above the ground can't stop
    // them.
    ground.layerMask = Layers::Mask({"Platform"});
    Physics& physics = engine.GetPhysics();
    struct Probe {
        const char* what;
        float x;
        float groundY;
    };
    // The point at x 1260 lies 260 along a 30 degree slope that starts from the floor height of
    // 120: 260 * 0.577 is about 150, which gives a ground height near 270.
    const float slopeY = 120 + 260 * std::tan(30 * kDeg2Rad);
    for (const Probe& p : {Probe{"floor", 200, 120}, Probe{"one-way platform", 500, 340}, Probe{"slope", 1260, slopeY},
                           Probe{"ledge", 1700, 420}, Probe{"valley bottom", 2200, 60}, Probe{"high step", 2700, 560}}) {
        // Each ray starts at y 1050 and reaches down to -50, so it begins above every listed
        // surface and ends below the lowest one, at 60.
        RayHit hit = physics.Raycast({p.x, 1050}, {0, -1}, 1100, ground);
        ASSERT_TRUE(hit) << p.what;
        EXPECT_NEAR(hit.point.y, p.groundY, 1.0) << p.what;
    }
    RayHit slope = physics.Raycast({1260, 1050}, {0, -1}, 1100, ground);
    // The angle between a surface's normal and straight up equals the slope of the surface.
    EXPECT_NEAR(Vec2::Angle(slope.normal, {0, 1}), 30, 0.5) << "the slope is 30 degrees";
    // The ray runs right from x 2900 and can reach 3900, so a wall face at 3100 is well within
    // range.
    RayHit wall = physics.Raycast({2900, 800}, {1, 0}, 1000, ground);
    ASSERT_TRUE(wall);
    EXPECT_NEAR(wall.point.x, 3100, 1.0);

    // Polygon terrain is filled from its collider outline.
    Object* valley = scene.FindObject("Valley");
    ASSERT_NE(valley, nullptr);
    auto* mesh = valley->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh.vertices.size(), 6u);
    // A simple polygon with 6 corners splits into 6 - 2 = 4 triangles of three indices each, 12 in
    // all.
    EXPECT_EQ(mesh->mesh.triangles.size(), 4u * 3u);
}

}  // namespace
}  // namespace sq
