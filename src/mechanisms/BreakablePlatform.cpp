/*
 * Draws a brittle block, decides which blows break it, and carries out the shudder, crumble,
 * shatter and reset. WillBreak only judges a contact; the caller then chooses between
 * BreakPlatform and the lighter StartShudder and StartCrumble. BreakPlatform adds the effects, the
 * sound and the save around Break, which does the plain hiding and can also be called alone for a
 * stored break. IsDestroyed is the live state, while Breakable->Destroyed is the record that gets
 * saved, and Reset clears both.
 */
#include "mechanisms/BreakablePlatform.h"

#include <cmath>

#include "core/IPassenger.h"
#include "mechanisms/ElementHelpers.h"
#include "mechanisms/PlatformFields.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/MeshShapes.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/Tween.h"

namespace sq {

namespace {

constexpr float kCorner = 8;        // units of corner rounding
constexpr float kCrackWidth = 2.5f;  // units
constexpr float kRimShade = 0.78f;   // the body's lower part is this much darker
constexpr float kTopLight = 0.2f;    // its top band this much lighter

bool IsSide(COLLISIONSIDE s) { return s == COLLISIONSIDE::LEFT || s == COLLISIONSIDE::RIGHT; }
// UNKNOWN is neither a side nor vertical, so code that tests both helpers leaves such a contact
// alone.
bool IsVertical(COLLISIONSIDE s) { return s == COLLISIONSIDE::TOP || s == COLLISIONSIDE::BOTTOM; }

Color Shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

void Play(const Weak<Object>& effect, Color start) {
    Object* o = effect.get();
    if (!o) return;
    if (auto* particles = o->GetComponent<ParticleSystem>()) {
        // Set before Play so the first particles already have the colour.
        particles->SetStartColor(start);
        particles->Play();
    }
}

}  // namespace

void BreakablePlatform::OnCreate() {
    Type = PlatformType::BREAKABLE;
    Platform::OnCreate();
    auto* collider = GetComponent<PolygonCollider>();
    if (!collider) collider = GetObject().AddComponent<PolygonCollider>();
    // The collider is the unit square and takes its real size from the platform's scale. Points
    // set on an existing PolygonCollider are replaced.
    const Vec2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    collider->SetPoints(std::span<const Vec2>(square));
    _collider = collider;
}

void BreakablePlatform::OnFirstFrame() {
    Type = PlatformType::BREAKABLE;
    Platform::OnFirstFrame();
    BuildBody();
}

// Finds or creates the "Body" child and fills its mesh from the platform's size. It runs once, on
// the first frame, so a later change of scale stretches the drawing instead of rebuilding it.
void BreakablePlatform::BuildBody() {
    Object* body = Body.get();
    if (!body) {
        for (Object* child : GetObject().Children())
            if (child->Name() == "Body") body = child;
        if (!body) body = GetScene().CreateObject("Body", &GetObject());
        Body = Weak<Object>(body);
    }
    // The body is drawn in units: undo the platform's scale (its size).
    const Vec3 size = GetTransform().LossyScale();
    // Absolute values keep the sizes positive on a mirrored platform. At 200 by 50 the body's
    // scale becomes 1/200 by 1/50, so one mesh unit is one world unit; a zero size falls back to 1
    // to avoid dividing by zero.
    const float w = std::fabs(size.x), h = std::fabs(size.y);
    body->GetTransform().SetLocalScale({w > 0 ? 1 / w : 1, h > 0 ? 1 / h : 1, 1});
    _bodyRenderer = body->GetComponent<MeshRenderer>();
    if (!_bodyRenderer) _bodyRenderer = body->AddComponent<MeshRenderer>();
    if (_bodyRenderer->sortingLayer == "Default") _bodyRenderer->sortingLayer = "Platform";
    Mesh& m = _bodyRenderer->mesh;
    m.Clear();
    // Half the shorter side is the largest radius that fits: a block 10 high gets corners of 5,
    // not 8.
    const float corner = std::min(kCorner, 0.5f * std::min(w, h));
    MeshShapes::FillRoundedRect(m, Bounds{{0, 0}, {w, h}}, corner, Shade(BodyColor, kRimShade));
    // The darker shape stays visible as a rim this wide: 4 units on a block 50 high, 3 on one 20
    // high.
    const float inset = std::min(4.0f, 0.15f * std::min(w, h));
    MeshShapes::FillRoundedRect(m, Bounds{{inset, inset}, {w - inset, h - inset}}, corner * 0.7f, BodyColor);
    const float band = std::min(10.0f, 0.25f * h);
    MeshShapes::FillRoundedRect(m, Bounds{{inset, h - inset - band}, {w - inset, h - inset}}, corner * 0.5f,
                                Color::Lerp(BodyColor, Color(1, 1, 1, BodyColor.a), kTopLight));
    // Cracks: zigzags across the longer side, the same for the same size.
    const Color crack = Shade(BodyColor, 0.55f);
    const bool tall = h > w;
    const float length = tall ? h : w, across = tall ? w : h;
    // One crack per full 70 units, and at least one. A length of 200 gives 2, centred at 50 and
    // 150.
    const int cracks = std::max(1, static_cast<int>(length / 70));
    for (int c = 0; c < cracks; ++c) {
        const float at = (static_cast<float>(c) + 0.5f) * length / static_cast<float>(cracks);
        Vec2 zig[4];
        for (int k = 0; k < 4; ++k) {
            const float t = 0.2f + 0.2f * static_cast<float>(k);
            // The sign flips with each point and again with each crack, so neighbours mirror each
            // other. On a 200 by 50 block the first crack runs (40,10), (60,20), (40,30), (60,40).
            const float swing = ((k + c) % 2 == 0 ? -1.0f : 1.0f) * std::min(10.0f, 0.12f * length);
            zig[k] = tall ? Vec2{t * across, at + swing} : Vec2{at + swing, t * across};
        }
        MeshShapes::Outline(m, zig, 4, kCrackWidth, false, crack);
    }
    // The shades are already in the mesh, so the renderer adds no tint.
    _bodyRenderer->color = Color::White();
}

bool BreakablePlatform::WillBreak(const Collider& collider) {
    // Without SizeBasedBreaking any contact passes, dashing or not; a caller that wants a dash
    // must test for it.
    if (!SizeBasedBreaking) return true;
    IPassenger* player = IPassenger::Of(&collider);
    if (!player || !player->IsDashing()) return false;
    const COLLISIONSIDE side = GetCollisionSide(collider);
    const Vec3 scale = GetTransform().LocalScale();
    // A tall one gives way to a flat blob, though never from below; a wide one to a tall blob.
    if (scale.y > scale.x) return side != COLLISIONSIDE::BOTTOM && player->CurrentShape() == SHAPE::Flat;
    // A square block also lands here, since only a height greater than the width counts as tall.
    return player->CurrentShape() == SHAPE::Long;
}

void BreakablePlatform::BreakPlatform(IPassenger& player, COLLISIONSIDE side, bool applySpeedReduction) {
    // A second blow in the same contact must not replay the burst, save again or raise OnBreak
    // again.
    if (IsDestroyed) return;
    if (SetPlayerState) player.EndDash();
    if (applySpeedReduction) ApplySpeedReduction(player, side);
    // The pieces fly from the whole body, whatever its size.
    if (Object* burst = DestroyEffect.get()) {
        // Position and box are set before Play: a 200 by 50 platform emits from a 200 by 50 box
        // around its centre, (0.5, 0.5) in local space.
        const Vec3 size = GetTransform().LossyScale();
        burst->GetTransform().SetPosition(GetTransform().TransformPoint({0.5f, 0.5f, 0}));
        if (auto* particles = burst->GetComponent<ParticleSystem>()) particles->BoxSize = {std::fabs(size.x), std::fabs(size.y)};
    }
    Play(DestroyEffect, ShatterMain);
    if (Object* burst = DestroyEffect.get())
        for (Object* child : burst->Children())
            if (auto* minor = child->GetComponent<ParticleSystem>()) {
                minor->SetStartColor(ShatterMinor);
                minor->Play();
            }
    elements::PlaySound(GetScene(), breakableSound);
    IsDestroyed = true;
    Break();
    // The record changes before the save, or the block would be stored as whole.
    if (Breakable) Breakable->Destroyed = true;
    elements::SaveProgress(GetScene());
}

// Hides the block and turns off its collider without effects, record or save. It has no guard of
// its own: each call raises OnBreak.
void BreakablePlatform::Break() {
    IsDestroyed = true;
    StopSequences(*this);
    // A stopped Shudder never reaches its last lines, so the flag is cleared by hand; left set, it
    // would block every later shudder.
    _shuddering = false;
    if (auto* own = GetComponent<MeshRenderer>()) own->SetEnabled(false);
    if (_collider) _collider->SetEnabled(false);
    if (Object* body = Body.get()) body->SetActive(false);
    OnBreak.Raise();
}

void BreakablePlatform::Reset() {
    IsDestroyed = false;
    StopSequences(*this);
    _shuddering = false;
    if (Object* body = Body.get()) {
        body->SetActive(true);
        // A shudder stopped midway leaves the body displaced, so it is put back on the platform's
        // origin.
        body->GetTransform().SetLocalPosition({});
    }
    if (_collider) _collider->SetEnabled(true);
    // Whole again, and so recorded: the next save keeps it whole.
    if (Breakable) Breakable->Destroyed = false;
}

void BreakablePlatform::StartShudder(Vec2 offset, float duration) {
    // A shudder in progress is left to finish. Starting another would take a shaken position as
    // its rest position.
    if (_shuddering || IsDestroyed) return;
    StartSequence(*this, Shudder(offset, duration), "shudder");
}

Sequence BreakablePlatform::Shudder(Vec2 offset, float duration) {
    Object* body = Body.get();
    if (!body) co_return;
    _shuddering = true;
    Transform& shaken = body->GetTransform();
    const Vec3 rest = shaken.LocalPosition();
    Random& random = GetEngine().GetRandom();
    // Offsets are in the platform's local space, hence shares of its size. With an offset of 0.1
    // on a block 200 wide, the shake reaches 20 units at the start and 10 halfway through, where m
    // is 0.5.
    co_await Tween(duration, EaseType::Linear, [&shaken, &random, rest, offset](float k) {
        const float m = 1 - k;
        shaken.SetLocalPosition(rest + Vec3{random.Range(-offset.x, offset.x) * m, random.Range(-offset.y, offset.y) * m, 0});
    });
    shaken.SetLocalPosition(rest);
    _shuddering = false;
}

// Places the effect just at the blob's edge on the given side, counting from the anchor as its
// lower left corner. For an anchor at (100, 40) and a size of 30 by 50, RIGHT gives (128, 65).
void BreakablePlatform::StartCrumble(COLLISIONSIDE side, const IPassenger& player) {
    const Vec3 p = player.AnchorPosition();
    const Vec2 size = player.ShapeSize();
    const float w = size.x, h = size.y;
    Vec3 at{};
    switch (side) {
        case COLLISIONSIDE::LEFT: at = {p.x + 1, p.y + h / 2, 0}; break;
        case COLLISIONSIDE::RIGHT: at = {p.x + w - 2, p.y + h / 2, 0}; break;
        case COLLISIONSIDE::TOP: at = {p.x + w / 2, p.y + h - 5, 0}; break;
        case COLLISIONSIDE::BOTTOM: at = {p.x + w / 2, p.y - 1, 0}; break;
        default: break;
    }
    ++_crumbles;
    if (Object* effect = CrumbleEffect.get()) effect->GetTransform().SetPosition(at);
    Play(CrumbleEffect, ShatterMain);
}

// Scales only the speed along the contact's axis: with HorizontalSpeedHit at 0.5, a side hit turns
// 300 into 150 and leaves v.y as it was. The default of 1 keeps the full speed.
void BreakablePlatform::ApplySpeedReduction(IPassenger& player, COLLISIONSIDE side) {
    Vec3 v = player.GetVelocity();
    if (IsVertical(side)) v.y *= VerticalSpeedHit;
    else if (IsSide(side)) v.x *= HorizontalSpeedHit;
    player.SetVelocity(v);
}

// Compares magnitudes, so direction does not matter. The test is strict: a limit of 0 passes any
// movement but not standing still. With NeededCollisionSide left UNKNOWN it is false.
bool BreakablePlatform::CheckSpeedPasses(Vec3 speed) const {
    if (IsVertical(NeededCollisionSide)) return std::fabs(speed.y) > VerticalBreakSpeed;
    if (IsSide(NeededCollisionSide)) return std::fabs(speed.x) > HorizontalBreakSpeed;
    return false;
}

BreakablePlatform::BreakableState BreakablePlatform::State() const {
    if (IsDestroyed) return BreakableState::Broken;
    return _shuddering ? BreakableState::Shuddering : BreakableState::Whole;
}

void BreakablePlatform::DumpState(StateDump& root) const {
    StateDump entry = elements::DumpEntry(root, *this, "BreakablePlatform");
    const BreakableState state = State();
    entry.Set("state", state == BreakableState::Broken ? "broken" : state == BreakableState::Shuddering ? "shuddering" : "whole");
    entry.Set("crumbles", _crumbles);
    entry.Set("destroyed", Breakable && Breakable->Destroyed);
}

// The lambda runs during static initialisation, adding the shared platform fields and then this
// type's own; the bool exists only to trigger it.
static const bool kBreakablePlatformRegistration = [] {
    ComponentType<BreakablePlatform> type("BreakablePlatform");
    PlatformFields(type)
        .Field("SizeBasedBreaking", &BreakablePlatform::SizeBasedBreaking)
        .Field("SetPlayerState", &BreakablePlatform::SetPlayerState)
        .EnumField("NeededCollisionSide", &BreakablePlatform::NeededCollisionSide, CollisionSideNames())
        .Field("HorizontalBreakSpeed", &BreakablePlatform::HorizontalBreakSpeed)
        .Field("VerticalBreakSpeed", &BreakablePlatform::VerticalBreakSpeed)
        .Field("HorizontalSpeedHit", &BreakablePlatform::HorizontalSpeedHit)
        .Field("VerticalSpeedHit", &BreakablePlatform::VerticalSpeedHit)
        .Field("ShakeCamera", &BreakablePlatform::ShakeCamera)
        .Field("DestroyEffect", &BreakablePlatform::DestroyEffect)
        .Field("CrumbleEffect", &BreakablePlatform::CrumbleEffect)
        .Field("Body", &BreakablePlatform::Body)
        .Field("ShatterMain", &BreakablePlatform::ShatterMain)
        .Field("ShatterMinor", &BreakablePlatform::ShatterMinor)
        .Field("BodyColor", &BreakablePlatform::BodyColor)
        .Field("breakableSound", &BreakablePlatform::breakableSound);
    return true;
}();

}  // namespace sq
