/*
 * Drives the interface once per frame: Update sorts the canvases, lays them out, routes touches,
 * handles keys and lets scroll views coast. A touch that lands on something becomes a Capture,
 * which ties later moves and the release to the same widget or scroll view until the finger lifts.
 * The modal stack decides which canvases hear input and keeps the input gate closed while it is
 * not empty. Component lists are gathered into shared scratch vectors, so each is valid only until
 * the next gathering.
 */
#include "platform/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/UiCanvas.h"
#include "platform/UiGrid.h"
#include "platform/UiImage.h"
#include "platform/UiRect.h"
#include "platform/UiScrollView.h"
#include "platform/UiSelectable.h"

namespace sq {
namespace {

enum KeySlot { kUp, kDown, kLeft, kRight, kSubmit, kCancel };

// The keys and controller buttons that move the focus, press and go back.
struct KeyBinding {
    const char* keys[2];
    const char* button;
};
// Navigate indexes this table by KeySlot, so the rows must stay in the order of that enum.
constexpr KeyBinding kKeys[] = {
    {{"Up", nullptr}, "dpup"},          {{"Down", nullptr}, "dpdown"},  {{"Left", nullptr}, "dpleft"},
    {{"Right", nullptr}, "dpright"},    {{"Return", "Space"}, "a"},     {{"Escape", nullptr}, "b"},
};
// The stick counts as a d-pad press past this deflection.
constexpr float kStickPress = 0.5f;
// Fling speed is measured over the last moves, blended with this weight
// per frame, so one jittery frame does not decide it.
constexpr float kVelocityBlend = 0.5f;

// Screen y grows downwards and UI y upwards: at height 600, a touch at y 100 becomes 500.
Vec2 ToUi(Vec2 screen, int height) { return {screen.x, static_cast<float>(height) - screen.y}; }

}  // namespace

UiSystem::UiSystem(Input& input, RenderSystem& render) : input_(input), render_(render) {
    captures_.reserve(10);
}

UiSystem::~UiSystem() {
    // Canvases may outlive the system, so their back pointers are cleared.
    for (UiCanvas* c : canvases_) c->system_ = nullptr;
    if (!modals_.empty()) input_.OpenGate();
}

int UiSystem::Width() const { return render_.Width(); }
int UiSystem::Height() const { return render_.Height(); }

void UiSystem::Register(UiCanvas* canvas) {
    // Registering twice is harmless: the list holds a canvas once, as SortCanvases and Update
    // expect.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    canvas->system_ = this;
}

void UiSystem::Unregister(UiCanvas* canvas) {
    std::erase(canvases_, canvas);
    // A modal that goes away (its scene unloads) must not keep the gate shut.
    if (std::find(modals_.begin(), modals_.end(), canvas) != modals_.end()) {
        std::erase(modals_, canvas);
        canvas->modalDepth_ = 0;
        if (modals_.empty()) input_.OpenGate();
    }
    canvas->system_ = nullptr;
}

void UiSystem::OpenModal(UiCanvas& canvas) {
    // Opening a modal that is already open changes nothing, not even its place in the stack.
    if (std::find(modals_.begin(), modals_.end(), &canvas) != modals_.end()) return;
    // The gate closes with the first modal and opens again when the last one leaves; those in
    // between do not touch it.
    if (modals_.empty()) input_.CloseGate();
    modals_.push_back(&canvas);
    canvas.modalDepth_ = static_cast<int>(modals_.size());
    canvas.GetObject().SetActive(true);
    if (canvas.system_ != this) Register(&canvas);
    // Presses that began under the modal end here, without a click.
    for (Capture& c : captures_) {
        if (UiSelectable* s = c.pressed.get()) s->PointerCancel();
        // The capture itself stays in the list, so the finger remains Claimed until it lifts even
        // though it no longer drives anything.
        c.pressed = nullptr;
        c.scroll = nullptr;
    }
    focused_ = nullptr;
}

void UiSystem::CloseModal(UiCanvas& canvas) {
    auto it = std::find(modals_.begin(), modals_.end(), &canvas);
    if (it == modals_.end()) return;
    modals_.erase(it);
    canvas.modalDepth_ = 0;
    // Depths count from 1 at the bottom. Closing the middle one of three moves the one above it
    // from depth 3 to 2.
    for (size_t i = 0; i < modals_.size(); ++i) modals_[i]->modalDepth_ = static_cast<int>(i + 1);
    canvas.GetObject().SetActive(false);
    if (modals_.empty()) input_.OpenGate();
    focused_ = nullptr;
}

UiCanvas* UiSystem::TopModal() const { return modals_.empty() ? nullptr : modals_.back(); }

void UiSystem::Focus(UiSelectable* selectable) { focused_ = selectable; }

bool UiSystem::ShowFocus() const {
    const InputDevice d = input_.LastDevice();
    return d == InputDevice::Keyboard || d == InputDevice::Controller;
}

bool UiSystem::Claimed(int touchId) const {
    return std::any_of(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.touchId == touchId; });
}

// Equality lets the top modal itself through. A canvas ordered above it also still takes input,
// while those below are shut out.
bool UiSystem::TakesInput(const UiCanvas& canvas) const {
    if (!canvas.IsActiveAndEnabled()) return false;
    const UiCanvas* top = TopModal();
    return !top || canvas.EffectiveOrder() >= top->EffectiveOrder();
}

void UiSystem::SortCanvases() {
    // Top first; ties keep their order. Every frame, and nearly always in
    // order already: an insertion sort, stable as std::stable_sort is but
    // without the buffer that one allocates each call.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        // Orders 1, 3, 2 become 3, 1, 2 and then 3, 2, 1. The strict comparison below is what
        // keeps equal canvases in place.
        UiCanvas* canvas = canvases_[i];
        size_t j = i;
        for (; j > 0 && canvases_[j - 1]->EffectiveOrder() < canvas->EffectiveOrder(); --j)
            canvases_[j] = canvases_[j - 1];
        canvases_[j] = canvas;
    }
}

void UiSystem::Update(float seconds) {
    // The order of these steps matters. Routing and navigation walk the canvases top first, and
    // they test rects that the grids have just arranged. Scroll views step last, so a fling
    // released in this frame starts coasting at once.
    SortCanvases();
    Layout();
    RoutePointer(seconds);
    Navigate();
    for (UiCanvas* canvas : canvases_) {
        if (!canvas->IsActiveAndEnabled()) continue;
        scratchScrolls_.clear();
        canvas->GetObject().GetComponentsInChildren(scratchScrolls_);
        for (UiScrollView* s : scratchScrolls_) s->Step(seconds);
    }
}

void UiSystem::Layout() {
    // Cleared and refilled rather than created anew, so the capacity is kept from frame to frame.
    std::vector<UiGrid*>& grids = scratchGrids_;
    for (UiCanvas* canvas : canvases_) {
        if (!canvas->IsActiveAndEnabled()) continue;
        grids.clear();
        canvas->GetObject().GetComponentsInChildren(grids);
        for (UiGrid* g : grids) g->Arrange();
        // Canvases draw in their order: their renderers sort by it.
        scratchRenderers_.clear();
        canvas->GetObject().GetComponentsInChildren(scratchRenderers_);
        for (Renderer* r : scratchRenderers_) r->sortingOrder = canvas->EffectiveOrder();
    }
}

UiSystem::Capture* UiSystem::FindCapture(int touchId) {
    for (Capture& c : captures_)
        if (c.touchId == touchId) return &c;
    return nullptr;
}

// The first canvas from the top with something under the finger takes the press, and the search
// ends there. If none has, no capture is made and the touch is left unclaimed.
void UiSystem::PointerDown(int touchId, Vec2 ui) {
    for (UiCanvas* canvas : canvases_) {
        if (!TakesInput(*canvas)) continue;
        const bool modal = canvas == TopModal();
        // The topmost widget under the finger: the last one in drawing order.
        scratchSelectables_.clear();
        canvas->GetObject().GetComponentsInChildren(scratchSelectables_);
        UiSelectable* hit = nullptr;
        for (auto it = scratchSelectables_.rbegin(); it != scratchSelectables_.rend() && !hit; ++it)
            if ((*it)->Rect() && (*it)->Rect()->Hit(ui)) hit = *it;
        scratchScrolls_.clear();
        canvas->GetObject().GetComponentsInChildren(scratchScrolls_);
        UiScrollView* scroll = nullptr;
        for (auto it = scratchScrolls_.rbegin(); it != scratchScrolls_.rend() && !scroll; ++it) {
            const UiRect* r = (*it)->GetComponent<UiRect>();
            if (r && r->Hit(ui)) scroll = *it;
        }
        // A modal takes presses on its empty space too, so they never fall through to canvases
        // beneath it. On other canvases only an image with BlocksPointer does this.
        bool blocked = modal;
        if (!hit && !scroll && !blocked) {
            scratchImages_.clear();
            canvas->GetObject().GetComponentsInChildren(scratchImages_);
            for (const UiImage* image : scratchImages_) {
                const UiRect* r = image->GetComponent<UiRect>();
                if (image->BlocksPointer && r && r->Hit(ui)) blocked = true;
            }
        }
        if (!hit && !scroll && !blocked) continue;
        Capture c;
        c.touchId = touchId;
        c.start = c.last = ui;
        // A disabled widget still makes a capture, so the press does not reach what lies behind
        // it, but it is not told about it.
        if (hit && hit->IsInteractable()) {
            c.pressed = hit;
            hit->PointerDown(ui);
        }
        c.scroll = scroll;
        captures_.push_back(c);
        return;
    }
}

void UiSystem::RoutePointer(float seconds) {
    const int height = Height();
    for (const Touch& t : input_.Touches()) {
        const Vec2 ui = ToUi(t.position, height);
        if (t.phase == TouchPhase::Began) {
            PointerDown(t.id, ui);
        }
        // Looked up after PointerDown, which may have grown captures_ and moved its elements.
        Capture* c = FindCapture(t.id);
        if (!c) continue;
        const Vec2 delta = ui - c->last;
        // A release is handled as a move first, so the last bit of travel still reaches the scroll
        // view or widget.
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended) {
            UiScrollView* scroll = c->scroll.get();
            if (scroll && !c->dragging) {
                const UiRect* r = scroll->GetComponent<UiRect>();
                const UiCanvas* canvas = r ? r->Canvas() : nullptr;
                const float threshold = scroll->DragThreshold * (canvas ? canvas->Scale() : 1);
                // Measured from where the press began, not from the last frame, so slow movement
                // adds up. A DragThreshold of 12 at canvas scale 2 means 24 pixels.
                if ((ui - c->start).Length() > threshold) {
                    c->dragging = true;
                    // From here the touch belongs to the scroll view; the widget gets a cancel in
                    // place of PointerUp, so scrolling does not count as a tap.
                    if (UiSelectable* s = c->pressed.get()) s->PointerCancel();
                    c->pressed = nullptr;
                    scroll->BeginDrag();
                    c->velocity = {};
                }
            }
            if (c->dragging && scroll) {
                // Only this frame's movement is passed on, so the content does not jump by the
                // distance spent reaching the threshold.
                scroll->Drag(delta);
                // A steady 1000 pixels per second reads as 500 after one frame and 750 after two.
                // A frame of zero length is skipped, as it would divide by zero.
                if (seconds > 0) c->velocity = Vec2::Lerp(c->velocity, delta / seconds, kVelocityBlend);
            } else if (UiSelectable* s = c->pressed.get()) {
                s->PointerDrag(ui);
            }
        }
        // A finger resting on the content halves the speed each frame, 800 to 400 to 200, so
        // letting go after a pause does not fling it.
        if (t.phase == TouchPhase::Stationary && c->dragging) c->velocity = Vec2::Lerp(c->velocity, {}, kVelocityBlend);
        c->last = ui;
        if (t.phase == TouchPhase::Ended) {
            if (c->dragging) {
                if (UiScrollView* scroll = c->scroll.get()) scroll->EndDrag(c->velocity);
            } else if (UiSelectable* s = c->pressed.get()) {
                // Whether the lift counts as inside is tested afresh, clipping included, so
                // sliding off and back on again is still a tap.
                s->PointerUp(ui, s->Rect() && s->Rect()->Hit(ui));
            }
            const int id = t.id;
            // Removed by id rather than through c, so it does not matter what the widget's
            // callback did to captures_.
            std::erase_if(captures_, [id](const Capture& k) { return k.touchId == id; });
        }
    }
}

// True only in the frame a key goes down. It has to run for each slot every frame, or keyHeld_
// would go stale.
bool UiSystem::KeyEdge(int slot, bool held) {
    const bool pressed = held && !keyHeld_[slot];
    keyHeld_[slot] = held;
    return pressed;
}

void UiSystem::Navigate() {
    bool edges[kKeySlots];
    const Vec2 stick = input_.Stick();
    // Edges are gathered before any early return, so a key already held when a menu opens is not
    // taken for a new press.
    for (int slot = 0; slot < kKeySlots; ++slot) {
        const KeyBinding& k = kKeys[slot];
        bool held = input_.ButtonHeld(k.button);
        for (const char* key : k.keys)
            if (key && input_.KeyHeld(key)) held = true;
        if (slot == kUp) held = held || stick.y > kStickPress;
        if (slot == kDown) held = held || stick.y < -kStickPress;
        if (slot == kLeft) held = held || stick.x < -kStickPress;
        if (slot == kRight) held = held || stick.x > kStickPress;
        edges[slot] = KeyEdge(slot, held);
    }
    // Only menus and modals listen to the keys; in play they steer the game.
    UiCanvas* target = TopModal();
    if (!target)
        for (UiCanvas* c : canvases_)
            if (c->IsActiveAndEnabled() && c->KeyboardNavigation) {
                target = c;
                break;
            }
    if (edges[kCancel]) {
        // Raised even when no canvas listens to the keys, and ahead of any other key in the same
        // frame.
        Back.Raise();
        return;
    }
    if (!target) return;
    scratchSelectables_.clear();
    target->GetObject().GetComponentsInChildren(scratchSelectables_);
    std::erase_if(scratchSelectables_, [](const UiSelectable* s) { return !s->IsInteractable() || !s->Rect(); });
    if (scratchSelectables_.empty()) return;
    UiSelectable* focused = focused_.get();
    // Focus is dropped when its widget was disabled or belongs to a canvas that is no longer the
    // target. It is compared only against the filtered list.
    if (focused && std::find(scratchSelectables_.begin(), scratchSelectables_.end(), focused) == scratchSelectables_.end())
        focused = nullptr;

    Vec2 direction;
    // One direction per frame; when several keys go down together, up wins, then down, then left.
    if (edges[kUp]) direction = {0, 1};
    else if (edges[kDown]) direction = {0, -1};
    else if (edges[kLeft]) direction = {-1, 0};
    else if (edges[kRight]) direction = {1, 0};

    if (!focused) {
        // The first key press only shows where the focus is.
        if (direction != Vec2{} || edges[kSubmit]) focused_ = scratchSelectables_.front();
        return;
    }
    if (edges[kSubmit]) {
        focused->Submit();
        return;
    }
    // The widget gets the arrow first: a slider uses left and right and keeps the focus, while up
    // and down move on.
    if (direction == Vec2{} || focused->Move(direction)) return;
    // The nearest widget that way, preferring ones straight ahead.
    const Vec2 from = focused->Rect()->Rect().Center();
    UiSelectable* best = nullptr;
    float bestScore = 1e30f;
    for (UiSelectable* s : scratchSelectables_) {
        if (s == focused) continue;
        const Vec2 d = s->Rect()->Rect().Center() - from;
        const float along = Vec2::Dot(d, direction);
        // Skips widgets behind or level with the focused one in that direction.
        if (along <= 1e-3f) continue;
        const float across = std::fabs(Vec2::Cross(direction, d));
        // Sideways distance counts double. Going right, a widget 100 straight ahead scores 100 and
        // beats one 60 ahead but 40 off to the side, which scores 140.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    // With nothing that way the focus stays put; it does not wrap around.
    if (best) focused_ = best;
}

}  // namespace sq
