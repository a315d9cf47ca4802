/*
 * Turns pointer and submit events into a scale animation and a Clicked event. A press shrinks the
 * rect at once; release, cancel and submit each start a spring back to full size. Release and
 * cancel do nothing unless a press came first.
 */
#include "platform/UiButton.h"

#include "platform/Registry.h"
#include "platform/UiSelectableFields.h"
#include "platform/StateDump.h"
#include "platform/Tween.h"
#include "platform/UiRect.h"

namespace sq {

void UiButton::PointerDown(Vec2 /*ui*/) {
    if (!IsInteractable()) return;
    SetPressed(true);
    // A spring still running from an earlier press would overwrite PressScale on its next frame.
    StopSequences(*this);
    if (Rect()) Rect()->Scale = PressScale;
}

void UiButton::PointerUp(Vec2 /*ui*/, bool inside) {
    if (!Pressed()) return;
    SetPressed(false);
    StartSequence(*this, Spring(Rect() ? Rect()->Scale : 1), "spring");
    // A button disabled while held springs back without clicking.
    if (inside && IsInteractable()) Click();
}

void UiButton::PointerCancel() {
    if (!Pressed()) return;
    SetPressed(false);
    StartSequence(*this, Spring(Rect() ? Rect()->Scale : 1), "spring");
}

void UiButton::Submit() {
    if (!IsInteractable()) return;
    StartSequence(*this, Spring(PressScale), "spring");
    Click();
}

void UiButton::Click() {
    ++clicks_;
    PlaySound();
    // Raised last, so handlers see a ClickCount that includes this click.
    Clicked.Raise();
}

Sequence UiButton::Spring(float from) {
    UiRect* rect = Rect();
    if (!rect) co_return;
    // BackOut runs past 1 before settling; a ReleaseTime of 0 sets 1 at once.
    co_await TweenValue(from, 1.0f, ReleaseTime, EaseType::BackOut, [rect](float s) { rect->Scale = s; },
                        TweenTime::Unscaled);
}

void UiButton::DumpState(StateDump& root) const {
    StateDump entry = root.Append("buttons");
    entry.Set("object", GetObject().Name());
    entry.Set("clicks", clicks_);
}

static const auto kUiButtonType = [] {
    ComponentType<UiButton> type("UiButton");
    ui_detail::SelectableFields(type)
        .Field("PressScale", &UiButton::PressScale)
        .Field("ReleaseTime", &UiButton::ReleaseTime);
    return type;
}();

}  // namespace sq
