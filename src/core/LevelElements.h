#pragma once
// What the level manager needs from the scene's persistent elements: each
// kind of element (essence, checkpoint, button, breakable platform, shrine,
// critter group, painting) implements its interface beside Component. The
// element keeps its own entry (its designer values before the level starts);
// at the start the manager puts that entry into a fresh record, or binds the
// element to the stored record's entry instead, and then calls the
// operations that make the scene show the stored state. The interfaces sit
// low in the build, as the elements live in several layers (buttons and
// breakables among the mechanisms, essences and shrines with the level flow).
#include <memory>

#include "platform/Object.h"
#include "core/LevelEntries.h"

namespace sq {

class ILevelCollectible {
public:
    virtual ~ILevelCollectible() = default;
    std::shared_ptr<sq::Collectible> Collectible = std::make_shared<sq::Collectible>();
    // Shows the essence as collected without the collection's effects.
    virtual void SetCollectStatus() = 0;
};

class ILevelCheckpoint {
public:
    virtual ~ILevelCheckpoint() = default;
    std::shared_ptr<sq::VideoHint> VideoHint = std::make_shared<sq::VideoHint>();
};

class ILevelButton {
public:
    virtual ~ILevelButton() = default;
    std::shared_ptr<sq::Button> Button = std::make_shared<sq::Button>();
    // The button's own first-frame set-up, run early so its door exists
    // before a stored opening is applied.
    virtual void RunFirstFrameSetUp() = 0;
    virtual void OpenDoor(bool withEssenceFlight) = 0;
};

class ILevelBreakable {
public:
    virtual ~ILevelBreakable() = default;
    std::shared_ptr<sq::Breakable> Breakable = std::make_shared<sq::Breakable>();
    virtual void Break() = 0;
};

class ILevelSecret {
public:
    virtual ~ILevelSecret() = default;
    std::shared_ptr<Findable> Secret = std::make_shared<Findable>();
    virtual void Find(bool tellGameManager) = 0;
};

class ILevelCritters {
public:
    virtual ~ILevelCritters() = default;
    std::shared_ptr<FloatingCritters> Critter = std::make_shared<FloatingCritters>();
    virtual void BreakCritter(bool save) = 0;
};

class ILevelPainting {
public:
    virtual ~ILevelPainting() = default;
    std::shared_ptr<Findable> Painting = std::make_shared<Findable>();
    virtual void Find(bool tellGameManager) = 0;
};

// A scene element seen through one of the interfaces above: reads as null
// once its component is destroyed (a broken platform removes itself).
template <class I>
class ElementRef {
public:
    ElementRef() = default;
    template <class C>
    ElementRef(C* component) : ElementRef(component, component) {}
    ElementRef(Component* component, I* element) : life_(component), element_(component ? element : nullptr) {}
    I* get() const { return life_ ? element_ : nullptr; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Weak<Component> life_;
    I* element_ = nullptr;
};

}  // namespace sq
