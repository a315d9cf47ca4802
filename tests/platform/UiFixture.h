#pragma once
// A headless engine with an interface canvas, and small builders for
// widgets, for the interface tests.
#include <sstream>
#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"

namespace sq::test {

inline EngineOptions SizedOptions(int width, int height) {
    EngineOptions options;
    options.width = width;
    options.height = height;
    return options;
}

struct UiRig {
    explicit UiRig(int width = 1280, int height = 720) : engine(SizedOptions(width, height)) {
        canvas = engine.GetScene().CreateObject("canvas")->AddComponent<UiCanvas>();
    }
    Object* Node(const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        Object* o = engine.GetScene().CreateObject(name, parent ? parent : &canvas->GetObject());
        o->AddComponent<UiRect>()->Anchor(anchor, position, size);
        return o;
    }
    UiButton* Button(const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size = {120, 80}) {
        Object* o = Node(name, parent, anchor, position, size);
        o->AddComponent<UiImage>();
        return o->AddComponent<UiButton>();
    }
    // Screen pixels (y down) of a rect's centre, where a finger would aim.
    Vec2 ScreenCentre(const UiRect& rect) {
        const Vec2 c = rect.Rect().Center();
        return {c.x, static_cast<float>(engine.GetRender().Height()) - c.y};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
    // A finger goes down, optionally slides in steps, and lifts, a frame
    // each; fed by a script so that each event lands in its own frame.
    void Tap(Vec2 screen, int id = 1) { Swipe(screen, screen, 0, id); }
    void Swipe(Vec2 from, Vec2 to, int steps, int id = 1, int holdFrames = 0) {
        const uint64_t f = engine.GetTime().frameCount;
        std::ostringstream text;
        auto line = [&](uint64_t frame, const char* kind, Vec2 p) {
            text << frame << ' ' << kind << ' ' << id << ' ' << p.x << ' ' << p.y << '\n';
        };
        line(f, "touch-down", from);
        for (int i = 1; i <= steps; ++i) line(f + static_cast<uint64_t>(i), "touch-move", Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        const uint64_t up = f + static_cast<uint64_t>(steps + holdFrames + 1);
        line(up, "touch-up", to);
        script = InputScript::Parse(text.str(), "ui test").value();
        engine.AttachInputScript(&script);
        Frames(static_cast<int>(up - f) + 1);
        engine.AttachInputScript(nullptr);
    }
    void Key(const std::string& name) {
        engine.GetInput().KeyEvent(name, true);
        Frames(1);
        engine.GetInput().KeyEvent(name, false);
        Frames(1);
    }
    void Pad(const std::string& name) {
        engine.GetInput().ButtonEvent(name, true);
        Frames(1);
        engine.GetInput().ButtonEvent(name, false);
        Frames(1);
    }
    InputScript script;
    Engine engine;
    UiCanvas* canvas = nullptr;
};

}  // namespace sq::test
