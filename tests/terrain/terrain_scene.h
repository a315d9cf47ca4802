#pragma once
// A headless engine with helpers to place terrain the way levels do: an
// object at its bottom-left corner, scaled to its size, on the "Platform" layer.
#include <string>

#include "ScratchFolder.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "terrain/MalleablePlatform.h"

namespace sq::testing_terrain {

inline EngineOptions HeadlessOptions() {
    EngineOptions options;
    options.headless = true;
    options.render = false;
    options.dataDir = ScratchFolder() + "/squidge-terrain-test";
    return options;
}

class TerrainScene {
public:
    Engine engine{HeadlessOptions()};
    Scene& scene = engine.GetScene();

    Object* Place(const std::string& name, Vec2 corner, Vec2 size) {
        Object* o = scene.CreateObject(name);
        o->SetLayer(Layers::NameToLayer("Platform"));
        o->GetTransform().SetLocalPosition({corner.x, corner.y, 0});
        o->GetTransform().SetLocalScale({size.x, size.y, 1});
        return o;
    }

    // A platform of kind T with its fields set before its created call.
    template <class T, class Setup>
    T* Make(const std::string& name, Vec2 corner, Vec2 size, Setup&& setup) {
        scene.BeginBatch();
        Object* o = Place(name, corner, size);
        T* p = o->AddComponent<T>();
        setup(*p);
        scene.EndBatch();
        return p;
    }
    template <class T>
    T* Make(const std::string& name, Vec2 corner, Vec2 size) {
        return Make<T>(name, corner, size, [](T&) {});
    }

    // A plain solid box (a neighbour, a wall).
    Object* Block(const std::string& name, Vec2 corner, Vec2 size) {
        Object* o = Place(name, corner, size);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({1, 1});
        box->SetOffset({0.5f, 0.5f});
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
    }
};

}  // namespace sq::testing_terrain
