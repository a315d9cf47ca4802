#pragma once
// Base of components that exist once per scene: the first one created (or
// the first one found by Instance) holds the type's place in its scene; a
// later duplicate destroys its own object at once. A subclass that does
// creation work of its own calls Singleton<T>::OnCreate() first and returns
// when IsDestroyed() is then true.
//
// The place belongs to the scene, and so to its engine: a second engine in
// the same process keeps its own instance and never sees this one.
#include "platform/Object.h"
#include "platform/Scene.h"

namespace sq {

template <class T>
class Singleton : public Component {
public:
    // The held instance; when none is held or it was destroyed (a scene
    // change), the scene is searched for an active T. Null when there is none.
    static T* Instance(Scene& scene) { return scene.Single<T>(); }

    void OnCreate() override {
        T* self = static_cast<T*>(this);
        // Duplicates go now, not at the end of the frame, so that their own
        // creation work never runs against the live instance's state.
        if (!GetScene().template Claim<T>(*self)) GetScene().DestroyImmediate(&GetObject());
    }
};

}  // namespace sq
