/*
 * Turns the frame and sprite names the behaviour asks for into sprung motion, in two passes.
 * OnPhysicsStep notices a changed name, makes that frame current and springs the key points toward
 * it, through either NormalUpdate or BendyUpdate. AfterContour, called by the physics' finish
 * event, then turns the eyes' rest places into targets on the new contour, springs toward them and
 * writes the eye transforms. The passes share current_ and the rest places that SetBaseEyes
 * derives from it, so a new frame or skin has to go through SetBaseEyes. OnCreate must have found
 * the components before OnFirstFrame picks the skin and subscribes.
 */
#include "character/CharacterAnimation.h"

#include <algorithm>
#include <cmath>

#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/DrawCharacter.h"
#include "core/Spring.h"
#include "core/StringHelper.h"
#include "core/UtilityFunctions.h"
#include "mechanisms/MovementPause.h"
#include "platform/Engine.h"
#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Preferences.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {

// A bendy frame has arrived when its watched control point is this close.
constexpr float kBendyArrival = 0.2f;  // units
constexpr float kTrySkinDelay = 3.5f;  // seconds into the level
// Effect children are counted from this id: skin 12 uses child 12 - 10 = 2.
constexpr int kFirstEffectSkin = 10;
// Inclusive, so offers are drawn from ids 10 to 16.
constexpr int kLastOfferedSkin = 16;
constexpr int kCircleSkin = 9;
constexpr int kDashBurst = 14;  // particles of each dash system when a dash starts
// Lower skin ids fall back to layout 0, even where the table has an entry for them.
constexpr int kFirstLayoutSkin = 5;
// Blinks: closed this long, every so many seconds (drawn from the look's own source).
constexpr float kBlinkTime = 0.14f;               // seconds
constexpr float kBlinkMin = 2.2f, kBlinkMax = 5.5f;  // seconds between blinks
constexpr float kBlinkClosed = 0.12f;             // height of a closed eye, of its open height
// How far the eye is moved in, at most, to fit inside the body.
constexpr int kFitSteps = 12;
// SetSprite ignores a name that is not among these.
const char* const kSpriteNames[4] = {"GroundedCurved", "Rounded", "GroundedLeft", "GroundedRight"};

}  // namespace

// Missing parts are tolerated: the later methods test these pointers before use, and an eye that
// is not found leaves its weak reference empty and is skipped.
void CharacterAnimation::OnCreate() {
    behaviour_ = GetComponent<CharacterBehaviour>();
    physics_ = GetComponent<Character2DPhysics>();
    CharacterDrawer = GetComponent<DrawCharacter>();
    if (!CharacterDrawer) Log::Warning("CharacterAnimation on " + GetObject().Name() + ": no DrawCharacter to animate");
    const char* names[2] = {"LeftEye", "RightEye"};
    for (size_t i = 0; i < 2; ++i) {
        Transform* t = GetTransform().Find(names[i]);
        if (!t) continue;
        Object& eye = t->GetObject();
        eye.SetCosmetic(true);
        eyes_[i].Transform = &eye;
        // An eye without a sprite keeps the default size from the header, which KeepInsideBody
        // needs to measure it.
        if (auto* sprite = eye.GetComponent<SpriteRenderer>()) eyeSizes_[i] = sprite->size;
    }
    // A fixed seed makes the sequence of random draws the same on every run.
    looks_.Seed(0x5eed0f1005ULL);
}

// ApplySkin comes first because it chooses the eye layouts. It cannot place the eyes yet, as
// current_ is still null, so SetBaseEyes is called again once the first frame is known.
void CharacterAnimation::OnFirstFrame() {
    const int k = GetEngine().GetPrefs().GetInt(StringHelper::CurrentSkinId, 0);
    ApplySkin(k);
    const auto& frames = BlobKeyFrames();
    // An index outside the table falls back to the first frame, so the table must never be empty.
    // The pointer refers to the table's own entry, not to a copy.
    current_ = index >= 0 && index < static_cast<int>(frames.size()) ? &frames[static_cast<size_t>(index)] : &frames[0];
    SetBaseEyes();
    for (size_t i = 0; i < 2; ++i) {
        // The springs start at their rest values; otherwise the eyes would fly in from the origin
        // and grow from nothing.
        eyes_[i].PositionAnimationPoint.AnimationPosition = _actualStaticPositions[i];
        eyes_[i].ScaleAnimationPoint.AnimationPosition = eyes_[i].ScaleAnimationPoint.StaticPosition;
        targets_[i] = _actualStaticPositions[i];
    }
    // The eyes wait for this event because they are placed on the contour the physics has just
    // finished. The token is kept so that OnDestroy can unsubscribe.
    if (physics_) finishToken_ = physics_->OnFinishUpdateCharacter.Subscribe([this](float dt) { AfterContour(dt); });
    StartSequence(*this, CheckTrySkin(), "trySkin");
}

void CharacterAnimation::OnDestroy() {
    // The subscribed lambda holds a raw this, so it must be removed before the component is gone.
    if (physics_ && finishToken_) physics_->OnFinishUpdateCharacter.Unsubscribe(finishToken_);
    finishToken_ = 0;
}

// ---- skins ----

void CharacterAnimation::ApplySkin(int k) {
    // Wears the skin for good, unlike ShowSkin: the id is kept and the eye layout changes too.
    // Effects are only switched on here, so one that is already active stays active.
    skin_ = k;
    const auto& layouts = BlobEyeLayouts();
    // Skins without a layout of their own wear the plain blob's eyes (our
    // bodies have no eyes painted on, so every skin keeps its pair).
    const EyeControll& layout =
        k >= kFirstLayoutSkin && k < static_cast<int>(layouts.size()) ? layouts[static_cast<size_t>(k)] : layouts[0];
    eyes_[0].Layout = layout.leftEye;
    eyes_[1].Layout = layout.rightEye;
    if (k >= kFirstEffectSkin) {
        if (Object* parent = effectParent.get()) {
            const int child = k - kFirstEffectSkin;
            // Ids beyond the last child show no effect instead of reading past the children.
            if (child < parent->GetTransform().ChildCount())
                parent->GetTransform().GetChild(child)->GetObject().SetActive(true);
        }
    }
    if (k == kCircleSkin)
        if (Object* c = circle.get()) c->SetActive(true);
    // Skins with an effect object of their own go without the blur and the dash effect.
    if ((k == kCircleSkin || k >= kFirstEffectSkin) && behaviour_) {
        behaviour_->StopBlurEffect();
        behaviour_->isShowDashEffect = false;
    }
    // An empty texture name makes SetSprite leave the material alone, which keeps the plain body.
    skinTexture_ = k >= 0 && k < static_cast<int>(listSprite.size()) ? listSprite[static_cast<size_t>(k)] : "";
    for (size_t i = 0; i < spriteNames_.size(); ++i) spriteNames_[i] = kSpriteNames[i];
    // The new layout changes the eyes' rest places, which would otherwise stay as they were until
    // the next frame change.
    if (current_) SetBaseEyes();
}

// Puts on the skin last offered by CheckTrySkin, and does nothing before an offer. Only the effect
// and the texture change: skin_, the eye layout and the preferences keep the stored skin.
void CharacterAnimation::ShowSkin() {
    if (cacheIdSkin < 0) return;
    if (Object* parent = effectParent.get()) {
        Transform& t = parent->GetTransform();
        // All children go off first, so that the effect of the skin worn so far does not play
        // along with the offered one.
        for (int i = 0; i < t.ChildCount(); ++i) t.GetChild(i)->GetObject().SetActive(false);
        const int child = cacheIdSkin - kFirstEffectSkin;
        if (child >= 0 && child < t.ChildCount()) t.GetChild(child)->GetObject().SetActive(true);
    }
    skinTexture_ = cacheIdSkin < static_cast<int>(listSprite.size()) ? listSprite[static_cast<size_t>(cacheIdSkin)] : "";
    // OnPhysicsStep calls SetSprite only when the name changes, so the current name is sent again
    // to get the new texture onto the body.
    if (!askedSprite_.empty()) SetSprite(askedSprite_);
}

// Runs once per level and makes one offer at most. If movement is paused when the delay ends, the
// offer is dropped, not postponed.
Sequence CharacterAnimation::CheckTrySkin() {
    co_await Wait(kTrySkinDelay);
    if (MovementPause* pause = MovementPause::In(GetScene()); pause && pause->IsPauseMovement()) co_return;
    Preferences& prefs = GetEngine().GetPrefs();
    std::vector<int> candidates;
    // A preference of 0, which is also the default for an absent one, means not bought.
    for (int id = kFirstEffectSkin; id <= kLastOfferedSkin; ++id)
        if (prefs.GetInt(StringHelper::SkinBuyPrefix + std::to_string(id), 0) == 0) candidates.push_back(id);
    const std::string& scene = GetScene().Name();
    const bool noOfferHere = scene == "World-1-0" || scene == "StartGame" || scene == "BonusLevel";
    if (noOfferHere || candidates.empty() || prefs.GetInt(StringHelper::BackFromBonus, 0) == 1) {
        // Only a set flag is cleared: a run that never had it writes nothing.
        if (prefs.GetInt(StringHelper::BackFromBonus, 0) != 0) prefs.SetInt(StringHelper::BackFromBonus, 0);
        co_return;
    }
    // The draw is used directly as an index, so it has to stay below the candidate count.
    cacheIdSkin = candidates[static_cast<size_t>(looks_.Range(0, static_cast<int>(candidates.size())))];
    // Raised after cacheIdSkin is set, so a listener may call ShowSkin straight from the event.
    TrySkinOffered.Raise(cacheIdSkin);
}

// The name is remembered before the early returns, so ShowSkin can apply it later even when no
// texture is set yet. All accepted names show the same skin texture.
void CharacterAnimation::SetSprite(const std::string& name) {
    askedSprite_ = name;
    if (skinTexture_.empty() || !CharacterDrawer) return;
    if (std::find(spriteNames_.begin(), spriteNames_.end(), name) == spriteNames_.end()) return;
    if (auto* body = GetComponent<MeshRenderer>()) body->material.SetTexture("_MainTex", skinTexture_);
}

// ---- frames ----

const AnimationKeyFrame* CharacterAnimation::Find(const std::string& name) const {
    // Names are compared exactly and the first match wins. The result points into the shared
    // table.
    for (const AnimationKeyFrame& f : BlobKeyFrames())
        if (f.Name == name) return &f;
    return nullptr;
}

void CharacterAnimation::SetFrame(const std::string& name) {
    const AnimationKeyFrame* f = Find(name);
    // An unknown name leaves the current frame playing, so current_ never becomes null here.
    if (!f) {
        Log::Warning("CharacterAnimation on " + GetObject().Name() + ": no frame named \"" + name + "\"");
        return;
    }
    current_ = f;
    SetBaseEyes();
}

// Plays a frame that gives way to transitionFrame by itself. BendyUpdate watches one control point
// of key 2 to decide when: conditionIndex 1 picks ControlPoint1, any other value ControlPoint2.
void CharacterAnimation::SetBendyFrame(const std::string& bendyFrame, const std::string& transitionFrame,
                                       int conditionIndex) {
    if (CharacterDrawer)
        for (auto& key : CharacterDrawer->AnimationKeyPoints) {
            // The corner's rest position is stored for all three of its points, as the origin from
            // which BendyUpdate measures the arrival target.
            const Vec3 rest = key.Point->StaticPosition;
            key.Point->BendyPosition = key.ControlPoint1->BendyPosition = key.ControlPoint2->BendyPosition = rest;
        }
    SetFrame(bendyFrame);
    update = 1;
    _transitionFrame = transitionFrame;
    _bendyCondition = conditionIndex;
}

// Width and height come from the corners' rest positions, not the animated ones, so the springs'
// wobble does not feed back into the scale. Key 0 is the bottom-left corner, 1 the top-left and 3
// the bottom-right.
Vec2 CharacterAnimation::RestSize() const {
    if (!CharacterDrawer) return ReferenceSize;
    const auto& keys = CharacterDrawer->AnimationKeyPoints;
    return {keys[3].Point->StaticPosition.x - keys[0].Point->StaticPosition.x,
            keys[1].Point->StaticPosition.y - keys[0].Point->StaticPosition.y};
}

Vec2 CharacterAnimation::ShapeScale() const {
    // Offsets are made for the normal shape; the tall and flat ones take
    // them in proportion to their own size.
    const Vec2 size = RestSize();
    // With the default reference of 72 by 48, a shape of 36 by 96 gives (0.5, 2). A reference side
    // of zero gives 1 instead of a division by zero.
    return {ReferenceSize.x > 0 ? size.x / ReferenceSize.x : 1, ReferenceSize.y > 0 ? size.y / ReferenceSize.y : 1};
}

// Combines frame, skin layout and shape into the eyes' rest places and sizes. The result holds
// until the next frame or skin change; the springs carry the eyes over to it gradually.
void CharacterAnimation::SetBaseEyes() {
    if (!current_) return;
    const Vec2 s = ShapeScale();
    const Vec2 size = RestSize();
    if (Object* c = circle.get(); c && circlePos.size() >= 3) {
        // The shape is told from its height ratio: 96 / 48 = 2 picks entry 1, 0.5 picks entry 2,
        // and anything from 0.85 to 1.2 picks entry 0.
        const size_t shape = s.y > 1.2f ? 1 : (s.y < 0.85f ? 2 : 0);
        c->GetTransform().SetLocalPosition(circlePos[shape]);
    }
    const Vec3 positions[2] = {current_->LeftEyePosition, current_->RightEyePosition};
    const Vec3 scales[2] = {current_->LeftEyeScale, current_->RightEyeScale};
    for (size_t i = 0; i < 2; ++i) {
        const EyeLayout& layout = eyes_[i].Layout;
        // Layout positions are fractions of the body: 0.5 across a body 72 wide is 36 units.
        const Vec3 base{layout.BasePosition.x * size.x, layout.BasePosition.y * size.y, 0};
        eyes_[i].PositionAnimationPoint.StaticPosition = Vec3{positions[i].x * s.x, positions[i].y * s.y, 0} + base;
        // A hidden eye (scale zero) stays hidden whatever the frame does.
        const Vec3 scale = layout.BaseScale;
        // Both axes take the width ratio, so a tall shape does not stretch the frame's eye offsets
        // upward.
        eyes_[i].ScaleAnimationPoint.StaticPosition =
            scale.x == 0 && scale.y == 0 ? Vec3{}
                                         : Vec3{scales[i].x * s.x, scales[i].y * s.x, scales[i].y * s.x} + scale;
        // PlaceOnContour reads these as contour coordinates: x is the distance walked along the
        // bottom, y the height above it.
        _actualStaticPositions[i] = eyes_[i].PositionAnimationPoint.StaticPosition;
    }
}

void CharacterAnimation::OnPhysicsStep() {
    if (!CharacterDrawer) return;
    // The behaviour names the frame and the sprite it wants; a change is
    // played at once, the bendy ones with their follow-up.
    if (behaviour_) {
        const std::string_view frame = behaviour_->CurrentFrame();
        if (frame != askedFrame_) {
            // Recorded even when no such frame exists, so the warning appears once per request and
            // not on every step.
            askedFrame_ = frame;
            const AnimationKeyFrame* f = Find(askedFrame_);
            if (f && !f->Then.empty()) SetBendyFrame(askedFrame_, f->Then, f->Watch);
            else {
                // Cancels a bendy frame still under way, whose follow-up would otherwise replace
                // the frame just asked for.
                update = 0;
                SetFrame(askedFrame_);
            }
            // Matches any name that begins with "Dash", and only on the step where the name
            // changes, so a held dash frame bursts once.
            if (askedFrame_.rfind("Dash", 0) == 0) BurstDashParticles();
        }
        const std::string_view sprite = behaviour_->CurrentSprite();
        if (sprite != askedSprite_) SetSprite(std::string(sprite));
    }
    if (!current_) return;
    const float dt = DeltaTime();
    life_ += dt;
    if (update == 1) BendyUpdate(dt);
    else NormalUpdate(dt);
}

void CharacterAnimation::NormalUpdate(float dt) {
    const Vec2 s = ShapeScale();
    // Idle breathes: the top rises and falls a little.
    const float breath = current_->Name == "Idle" && BreathPeriod > 0
                             ? BreathDepth * std::sin(2 * kPi * life_ / BreathPeriod)
                             : 0.0f;
    auto& keys = CharacterDrawer->AnimationKeyPoints;
    for (size_t k = 0; k < 4; ++k) {
        const BezeirPoint& f = current_->KeyPoints[k];
        // Keys 1 and 2 are the top corners. Their control points get the same lift, so the curve
        // there rises without changing its form.
        const float lift = (k == 1 || k == 2) ? breath : 0.0f;
        const Vec3 offsets[3] = {f.Point, f.ControlPoint1, f.ControlPoint2};
        AnimationPoint* points[3] = {keys[k].Point.get(), keys[k].ControlPoint1.get(), keys[k].ControlPoint2.get()};
        for (size_t p = 0; p < 3; ++p) {
            // Targets are built from the rest position each step, never from the animated one, so
            // offsets do not pile up.
            const Vec3 target = Vec3{offsets[p].x * s.x, offsets[p].y * s.y + lift, 0} + points[p]->StaticPosition;
            Spring::SpringAnimationPoint(*points[p], target, KeySpringZeta, KeySpringOmega, dt);
        }
    }
}

// Keeps springing like NormalUpdate until the watched control point is near its target, then
// switches to the follow-up frame.
void CharacterAnimation::BendyUpdate(float dt) {
    const Vec2 s = ShapeScale();
    AnimationBezeirPoint& key = CharacterDrawer->AnimationKeyPoints[2];
    const AnimationPoint& c = _bendyCondition == 1 ? *key.ControlPoint1 : *key.ControlPoint2;
    const Vec3 framed = _bendyCondition == 1 ? current_->KeyPoints[2].ControlPoint1 : current_->KeyPoints[2].ControlPoint2;
    const Vec3 target = Vec3{framed.x * s.x, framed.y * s.y, 0} + c.BendyPosition;
    // Only distance counts, not speed, so a point swinging through its target has arrived too. On
    // the arriving step no spring runs; the follow-up frame starts pulling on the next one.
    if (Vec3::Distance(c.AnimationPosition, target) > kBendyArrival) {
        NormalUpdate(dt);
        return;
    }
    // Cleared before the switch, so the bendy phase ends even if the follow-up name is unknown.
    update = 0;
    SetFrame(_transitionFrame);
}

// Relies on the caller, OnPhysicsStep, having checked the drawer; either particle object may be
// missing.
void CharacterAnimation::BurstDashParticles() {
    // A puff of the body's colours where the dash starts.
    for (Object* o : {CharacterDrawer->MainDashParticleSystem.get(), CharacterDrawer->AccentDashParticleSystem.get()})
        if (auto* particles = o ? o->GetComponent<ParticleSystem>() : nullptr) particles->Emit(kDashBurst);
}

// ---- eyes ----

bool CharacterAnimation::PlaceOnContour(Vec3& p, Vec3 normal, std::span<const CharacterColliderPoint> points) const {
    // The ring holds the same number of points per side. With 80 points a is 20, and the bottom
    // runs 0, 79, 78, ..., 60. Fewer than 4 points make no side, and p is left unchanged whenever
    // the result is false.
    const int count = static_cast<int>(points.size());
    const int a = count / 4;
    if (a < 1) return false;
    // The bottom from the bottom-left corner rightward: 0, L - 1, ..., 3a.
    float walked = 0;
    int from = 0;
    for (int to = count - 1; to >= 3 * a; --to) {
        const Vec2 start = points[static_cast<size_t>(from)].ContourPoint;
        const Vec2 end = points[static_cast<size_t>(to)].ContourPoint;
        const float length = Vec2::Distance(start, end);
        // With segments 6 long and p.x = 20, three are passed (18), then 18 + 6 > 20 stops in the
        // fourth at t = 2 / 6.
        if (walked + length > p.x) {
            const float t = length > 0 ? (p.x - walked) / length : 0.0f;
            const Vec2 on = Vec2::Lerp(start, end, t);
            // The height is measured along the blob's up, not across the segment, so small dents
            // tilt neither eye.
            const Vec2 up = Vec2{normal.x, normal.y}.Normalized();
            p = Vec3{on.x + up.x * p.y, on.y + up.y * p.y, 0} + CharacterDrawer->AdditionalOffset;
            return true;
        }
        walked += length;
        from = to;
    }
    return false;
}

// Sets only the targets; AfterContour springs the eyes toward them. The right eye lies further
// along the bottom, so it gets the more careful fallback.
void CharacterAnimation::ContourOffsetEyes(Vec3 normal, std::span<const CharacterColliderPoint> colliderPoints) {
    if (!CharacterDrawer) return;
    Vec3 left = _actualStaticPositions[0];
    if (PlaceOnContour(left, normal, colliderPoints)) targets_[0] = left;
    else targets_[0] = _actualStaticPositions[0];
    Vec3 right = _actualStaticPositions[1];
    if (PlaceOnContour(right, normal, colliderPoints)) {
        targets_[1] = right;
    } else {
        // Past the bottom's end: the rest place, turned with the surface.
        const Vec2 n{normal.x, normal.y};
        // Angle has no sign, so the cross product supplies it: a normal leaning left, such as (-1,
        // 0), turns the eye counter-clockwise, one leaning right clockwise.
        const float angle = Vec2::Angle({0, 1}, n) * (Vec2::Cross({0, 1}, n) >= 0 ? 1.0f : -1.0f);
        const Vec2 turned = UtilityFunctions::RotateVector(angle, {right.x, right.y});
        targets_[1] = Vec3{turned.x, turned.y, 0} + CharacterDrawer->AdditionalOffset;
    }
}

float CharacterAnimation::BlinkFactor() const {
    // Negative until the first blink.
    if (blinkStart_ < 0) return 1;
    const float t = (eyeTime_ - blinkStart_) / kBlinkTime;
    if (t < 0 || t > 1) return 1;
    // Down and up again, a closed eye a thin line.
    return 1 - (1 - kBlinkClosed) * (1 - std::fabs(2 * t - 1));
}

void CharacterAnimation::KeepInsideBody(Vec3& p, Vec3& scale, size_t eye) const {
    const std::span<const Vec2> body = CharacterDrawer->DrawnOutline();
    if (body.size() < 3) return;
    // A 6 by 11 eye at scale 1 with a margin of 1 gives a half size of 4 by 6.5.
    const Vec2 half{0.5f * eyeSizes_[eye].x * std::fabs(scale.x) + EyeMargin,
                    0.5f * eyeSizes_[eye].y * std::fabs(scale.y) + EyeMargin};
    // Tests the corners of the eye's box, margin included; size shrinks the margin along with the
    // eye.
    const auto fits = [&](Vec2 c, float size) {
        const Vec2 h = half * size;
        for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
            if (!geom::PointInPolygon(body, c + corner)) return false;
        return true;
    };
    const Vec2 at{p.x, p.y};
    if (fits(at, 1)) return;
    Vec2 centre;
    for (Vec2 v : body) centre += v;
    // The mean of the outline's points, which leans toward places where they are dense.
    centre = centre * (1.0f / static_cast<float>(body.size()));
    // A body squeezed thinner than the eye: the eye shrinks to fit its middle.
    float size = 1;
    if (!fits(centre, 1)) {
        // Bisection: lo is the largest size known to fit, hi one that does not. Twelve halvings
        // narrow it to 1/4096 of the eye's size.
        float lo = 0, hi = 1;
        for (int step = 0; step < kFitSteps; ++step) {
            const float mid = 0.5f * (lo + hi);
            (fits(centre, mid) ? lo : hi) = mid;
        }
        size = lo;
    }
    // The same search along the line from the centre (0) to the wanted place (1), with the size
    // already settled. Taking lo keeps the last place that passed the test.
    float lo = 0, hi = 1;
    for (int step = 0; step < kFitSteps; ++step) {
        const float mid = 0.5f * (lo + hi);
        (fits(Vec2::Lerp(centre, at, mid), size) ? lo : hi) = mid;
    }
    const Vec2 fitted = Vec2::Lerp(centre, at, lo);
    p = {fitted.x, fitted.y, p.z};
    scale = {scale.x * size, scale.y * size, scale.z};
}

void CharacterAnimation::AfterContour(float dt) {
    if (!CharacterDrawer || !current_ || !physics_) return;
    eyeTime_ += dt;
    // The next blink is counted from this one's start, and the shortest gap of 2.2 s far exceeds
    // the 0.14 s of a blink, so blinks never overlap.
    if (eyeTime_ >= nextBlink_) {
        blinkStart_ = eyeTime_;
        nextBlink_ = eyeTime_ + looks_.Range(kBlinkMin, kBlinkMax);
    }
    ContourOffsetEyes(physics_->ContourUp(), physics_->ColliderPoints());
    // Checked after the targets and the blink clock, which therefore stay current while the eyes
    // are held still.
    if (!CharacterDrawer->CanAnimateEyes) return;
    const SpringParameters spring = Spring::Parameters(FreqEyes, PercDecayEyes, TimeDecayEyes);
    const float blink = BlinkFactor();
    for (size_t i = 0; i < 2; ++i) {
        Object* eye = eyes_[i].Transform.get();
        if (!eye) continue;
        Eye& e = eyes_[i];
        const Vec3 place = Spring::SpringAnimationPoint(e.PositionAnimationPoint, targets_[i], spring.zeta, spring.omega, dt);
        const Vec3 size = Spring::SpringAnimationPoint(e.ScaleAnimationPoint, e.ScaleAnimationPoint.StaticPosition,
                                                       spring.zeta, spring.omega, dt);
        // The spring can overshoot below zero, which would mirror the eye, hence the clamp. The
        // blink multiplies only this drawn copy, so the spring never reacts to it.
        Vec3 scale{std::max(size.x, 0.0f), std::max(size.y, 0.0f) * blink, 1};
        Transform& t = eye->GetTransform();
        Vec3 inside{place.x, place.y, t.LocalPosition().z};
        // Works on copies as well: the spring keeps its own place and size, and the eye returns
        // smoothly when the body widens again.
        KeepInsideBody(inside, scale, i);
        // The eyes are the player's children, or somewhere under it.
        const Vec3 world = GetTransform().TransformPoint(inside);
        // Only x and y follow the body; the eye keeps its world depth, and with it its drawing
        // order.
        t.SetPosition({world.x, world.y, t.Position().z});
        t.SetLocalScale(scale);
    }
}

// ---- registration ----

namespace {

// Initialising this constant runs the registration at static initialisation. The strings are the
// names under which the fields are set, so they must stay as they are even if a member is renamed.
const bool kCharacterAnimationRegistration = [] {
    ComponentType<CharacterAnimation>("CharacterAnimation")
        .Field("PercDecayEyes", &CharacterAnimation::PercDecayEyes)
        .Field("FreqEyes", &CharacterAnimation::FreqEyes)
        .Field("TimeDecayEyes", &CharacterAnimation::TimeDecayEyes)
        .Field("index", &CharacterAnimation::index)
        .Field("ReferenceSize", &CharacterAnimation::ReferenceSize)
        .Field("BreathDepth", &CharacterAnimation::BreathDepth)
        .Field("BreathPeriod", &CharacterAnimation::BreathPeriod)
        .Field("EyeMargin", &CharacterAnimation::EyeMargin)
        .Field("KeySpringZeta", &CharacterAnimation::KeySpringZeta)
        .Field("KeySpringOmega", &CharacterAnimation::KeySpringOmega)
        .Field("listSprite", &CharacterAnimation::listSprite)
        .Field("circlePos", &CharacterAnimation::circlePos)
        .Field("circle", &CharacterAnimation::circle)
        .Field("effectParent", &CharacterAnimation::effectParent);
    return true;
}();

}  // namespace

}  // namespace sq
