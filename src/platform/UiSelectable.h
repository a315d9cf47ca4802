#pragma once
// What every interactive widget shares: it can be switched off, it takes
// the focus for keyboard and controller navigation, and it hears the
// pointer that landed on it. Touch, mouse and focus all end in the same
// calls, so a widget behaves the same whichever drove it.
//
// Faces: the widget tints the UiImage on its object (multiplying its
// colour) with NormalColor, PressedColor, FocusColor or DisabledColor.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class UiRect;
class UiImage;
class UiSystem;

class UiSelectable : public Component {
public:
    // ---- designer fields ----
    bool Interactable = true;
    Color NormalColor = Color::White();
    Color PressedColor{0.82f, 0.82f, 0.86f, 1};
    Color FocusColor{1, 0.95f, 0.75f, 1};
    Color DisabledColor{0.6f, 0.6f, 0.62f, 0.6f};
    std::string Sound;  // raised through UiSystem::Sound when pressed

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;

    // ---- operations (the UiSystem calls these) ----
    virtual void PointerDown(Vec2 /*ui*/) {}
    virtual void PointerDrag(Vec2 /*ui*/) {}
    // `inside`: the pointer lifted over the widget (a tap, not a slide off).
    virtual void PointerUp(Vec2 /*ui*/, bool /*inside*/) {}
    // The press was taken over by a scroll view's drag.
    virtual void PointerCancel() {}
    // Submit on the focused widget (Return, Space, controller A).
    virtual void Submit() {}
    // An arrow on the focused widget; true when the widget used it (a
    // slider's left and right) so the focus stays.
    virtual bool Move(Vec2 /*direction*/) { return false; }

    bool IsInteractable() const { return Interactable && IsActiveAndEnabled(); }
    bool Pressed() const { return pressed_; }
    UiRect* Rect() const { return rect_; }

protected:
    void SetPressed(bool pressed) { pressed_ = pressed; }
    void PlaySound();
    UiSystem* System() const;

private:
    UiRect* rect_ = nullptr;
    UiImage* image_ = nullptr;
    bool pressed_ = false;
};

}  // namespace sq
