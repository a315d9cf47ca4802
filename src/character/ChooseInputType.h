#pragma once
// The settings choice between dashing by swipe and dashing by button (the
// "Input Style" preference: 0 swipe, 1 button). The on-screen controls read
// the preference every frame, so a choice shows at once.
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class ChooseInputType : public Component {
public:
    // ---- designer fields ----
    Weak<Object> dashSwipe;        // the two choice buttons
    Weak<Object> dashButton;
    Weak<Object> checkDashSwipe;   // their check marks
    Weak<Object> checkDashButton;
    bool isControlPanel = false;   // the first-run panel: opens by itself after a moment
    Color coll{1, 1, 1, 0.6f};     // colour of the button not chosen

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;  // a panel gone with its scene lets the gate go

    // ---- operations (bound to the panel's buttons) ----
    void Setup();
    void SetInputStyleSwipeDash();
    void SetInputStyleButtonDash();
    void ShowPanel();
    void ConfirmInputType();
    // 0 swipe, 1 button.
    int InputStyle() const;

private:
    void Choose(bool swipe);
    Sequence ShowPanelLater();

    bool _holdsGate = false;  // shown, not yet confirmed
};

}  // namespace sq
