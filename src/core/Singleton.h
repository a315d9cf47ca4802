#pragma once
// Base of components that exist once: the first one created (or the first
// one found by Instance()) holds the type's slot; a later duplicate destroys
// its own object at once. A subclass that does creation work of its own calls
// Singleton<T>::OnCreate() first and returns when IsDestroyed() is then true.
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace sq {

template <class T>
class Singleton : public Component {
public:
    // The held instance; when the slot is empty or its object was destroyed
    // (a scene change), the loaded scene is searched for an active T.
    // Null when there is none.
    static T* Instance() {
        if (!slot_) {
            Engine* engine = Engine::Current();
            slot_ = engine ? Weak<T>(engine->GetScene().template FindFirst<T>()) : Weak<T>();
        }
        return slot_.get();
    }

    void OnCreate() override {
        T* self = static_cast<T*>(this);
        if (!slot_) {
            slot_ = Weak<T>(self);
            return;
        }
        // Duplicates go now, not at the end of the frame, so that their own
        // creation work never runs against the live instance's state.
        if (slot_.get() != self) GetScene().DestroyImmediate(&GetObject());
    }

private:
    static inline Weak<T> slot_;
};

}  // namespace sq
