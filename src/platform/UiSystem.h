#pragma once
// The interface toolkit's frame: lays out the canvases, routes touches and
// the mouse to the widgets under them, moves the keyboard / controller focus
// and runs the modal stack. One per engine; the engine runs it before the
// frame calls, so a press is handled in the frame it lands.
//
// Touches that land on a widget or a blocking panel are claimed: game
// controls ask Claimed(touchId) and leave them alone. While a modal is open
// only it (and canvases above it) take input, and the engine's input gate is
// closed; closing the last modal opens it again.
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class Input;
class RenderSystem;
class Renderer;
class UiCanvas;
class UiGrid;
class UiImage;
class UiSelectable;
class UiScrollView;

// Safe-area insets in output pixels (a phone's notch and rounded corners).
struct UiInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class UiSystem {
public:
    UiSystem(Input& input, RenderSystem& render);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Once per frame, before the frame calls; `seconds` is unscaled, so
    // menus work while the game is paused.
    void Update(float seconds);

    // ---- modal stack ----
    void OpenModal(UiCanvas& canvas);   // activates it above everything
    void CloseModal(UiCanvas& canvas);  // deactivates it
    UiCanvas* TopModal() const;
    int ModalCount() const { return static_cast<int>(modals_.size()); }

    // ---- focus ----
    UiSelectable* Focused() const { return focused_.get(); }
    void Focus(UiSelectable* selectable);
    // Whether focus should be drawn: the last input came from keys or a controller.
    bool ShowFocus() const;

    // ---- pointer ----
    bool Claimed(int touchId) const;

    // ---- screen ----
    void SetSafeArea(UiInsets insets) { safeArea_ = insets; }
    UiInsets SafeArea() const { return safeArea_; }
    int Width() const;
    int Height() const;

    // Raised with a widget's sound name when it is pressed; the game plays it.
    Event<const std::string&> Sound;
    // Escape / controller B: the game closes its top panel or opens the pause.
    Event<> Back;

    // Used by the canvases.
    void Register(UiCanvas* canvas);
    void Unregister(UiCanvas* canvas);
    Input& GetInput() const { return input_; }

private:
    struct Capture {
        int touchId = -1;
        Weak<UiSelectable> pressed;
        Weak<UiScrollView> scroll;
        Vec2 start, last;
        Vec2 velocity;  // UI units per second, while dragging
        bool dragging = false;
    };
    void SortCanvases();
    void Layout();
    void RoutePointer(float seconds);
    void Navigate();
    bool TakesInput(const UiCanvas& canvas) const;
    void PointerDown(int touchId, Vec2 ui);
    Capture* FindCapture(int touchId);
    bool KeyEdge(int slot, bool held);

    Input& input_;
    RenderSystem& render_;
    std::vector<UiCanvas*> canvases_;     // sorted top first by Update
    std::vector<UiCanvas*> modals_;
    std::vector<Capture> captures_;
    std::vector<UiSelectable*> scratchSelectables_;
    std::vector<UiScrollView*> scratchScrolls_;
    std::vector<UiGrid*> scratchGrids_;
    std::vector<UiImage*> scratchImages_;
    std::vector<Renderer*> scratchRenderers_;
    Weak<UiSelectable> focused_;
    UiInsets safeArea_;
    static constexpr int kKeySlots = 6;  // up down left right submit cancel
    bool keyHeld_[kKeySlots] = {};
};

}  // namespace sq
