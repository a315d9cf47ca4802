// Every shipped interface laid out at the phone shapes the game runs on, a
// 4:3 tablet to a 21:9 phone with its notch, and upright: no interactive
// widget overlaps another or leaves the screen (or its safe area).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Prefabs.h"
#include "platform/Scene.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"
#include "platform/UiSelectable.h"
#include "platform/UiSystem.h"
#include "PhoneShapes.h"

namespace sq {
namespace {

using namespace test;

// The prefabs that hold an interface canvas.
std::vector<std::string> CanvasPrefabs() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(SQUIDGE_SOURCE_DIR "/assets/prefabs")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("\"UiCanvas\"") != std::string::npos) names.push_back(entry.path().stem().string());
    }
    return names;
}

TEST(UiLayoutTest, EveryShippedCanvasFitsEveryPhoneShape) {
    for (const std::string& prefab : CanvasPrefabs()) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(prefab + " at " + shape.name);
            Engine engine = MakeEngine(shape);
            engine.GetUi().SetSafeArea(shape.safe);
            Object* root = engine.Instantiate(prefab, {});
            ASSERT_NE(root, nullptr);
            engine.Step(1.0f / 60);
            std::vector<UiSelectable*> widgets;
            root->GetComponentsInChildren(widgets);
            std::vector<std::pair<UiSelectable*, Bounds>> shown;
            for (UiSelectable* w : widgets) {
                const UiRect* rect = w->Rect();
                Bounds clip;
                if (!rect || rect->ClipRect(clip)) continue;  // scrolled content may run off by design
                const UiCanvas* canvas = rect->Canvas();
                const Bounds r = rect->Rect();
                EXPECT_TRUE(Inside(r, canvas->ContentRect())) << w->GetObject().Name() << " leaves the safe area";
                for (const auto& [other, b] : shown)
                    EXPECT_FALSE(Overlap(r, b)) << w->GetObject().Name() << " overlaps " << other->GetObject().Name();
                shown.emplace_back(w, r);
            }
        }
    }
}

}  // namespace
}  // namespace sq
