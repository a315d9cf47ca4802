/*
 * Takes the dash from the player while it overlaps a trigger box, and gives it back when it
 * leaves. OnCreate readies the collider and OnFirstFrame builds the visuals; after that the
 * trigger calls do the work, with enter and stay both going through Hold. The dash flag and the
 * glow belong to the player and are shared by overlapping zones, which keep no count of each
 * other. They rely on Hold being repeated at each stay to settle who has the last word.
 */
#include "character/NoDashZoneBehaviour.h"

#include <cmath>

#include "character/CharacterBehaviour.h"
#include "mechanisms/ComponentDisabler.h"
#include "mechanisms/GlowShapes.h"
#include "platform/Collider.h"
#include "platform/MeshShapes.h"
#include "platform/ParticleSystem.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {

namespace {

// Given to the collider as its filter; the trigger handlers still test the tag themselves.
bool MeetsPlayer(const Collider& other) { return other.GetObject().CompareTag("Player"); }

constexpr float kCornerRadius = 22;  // units
constexpr float kRimWidth = 3;       // units
// Motes per second per 10,000 square units of zone.
constexpr float kMoteDensity = 1.6f;

// Size and speed are upper limits, with the lower ends derived from them: size 7 gives 4.2 to 7,
// speed 30 gives 15 to 30. The emitting box is left for the caller to size and place. With lives
// averaging about 2.75 seconds, the cap of 120 begins to bind near 44 motes per second.
ParticleSystem* MakeMotes(Object& parent, const char* name, Color color, float rate, float size, float speed) {
    Object* o = parent.GetScene().CreateObject(name, &parent);
    auto* p = o->AddComponent<ParticleSystem>();
    p->sortingLayer = "Background";
    p->sortingOrder = 5;
    p->Shape = EmitShape::Box;
    p->Rate = rate;
    p->LifeTimeMin = 2;
    p->LifeTimeMax = 3.5f;
    p->SpeedMin = speed * 0.5f;
    p->SpeedMax = speed;
    p->Direction = 90;
    p->Spread = 40;
    p->SizeMin = size * 0.6f;
    p->SizeMax = size;
    p->AlphaOverLife = {0, 0.8f, 0.8f, 0};
    p->StartColor = color;
    p->EndColor = color;
    p->MaxParticles = 120;
    return p;
}

}  // namespace

void NoDashZoneBehaviour::OnCreate() {
    GetObject().SetLayer(Layers::NameToLayer("Trigger"));
    coll = GetComponent<BoxCollider>();
    if (!coll) {
        coll = GetObject().AddComponent<BoxCollider>();
        // A unit box shifted by half spans 0 to 1 on both axes, so the object's scale stretches it
        // from the object's position, the same corner the look is drawn from. A collider that is
        // already there keeps its own size and offset.
        coll->SetSize({1, 1});
        coll->SetOffset({0.5f, 0.5f});
    }
    coll->isTrigger = true;
    coll->meetsOnly = &MeetsPlayer;
    coll->ShapeChanged();
}

void NoDashZoneBehaviour::OnFirstFrame() { BuildLook(); }

void NoDashZoneBehaviour::BuildLook() {
    // The look lives on a child at world scale, so the corners stay round
    // whatever the zone's size.
    const Vec3 s = GetTransform().LossyScale();
    // A zero scale counts as 1, because the child's scale below divides by these. A zone scaled
    // 400 by 200 gets a child scaled 1/400 by 1/200, which cancels out to one.
    const float w = std::fabs(s.x) > 0 ? std::fabs(s.x) : 1, h = std::fabs(s.y) > 0 ? std::fabs(s.y) : 1;
    Object* look = GetScene().CreateObject("Look", &GetObject());
    look->GetTransform().SetLocalScale({1 / w, 1 / h, 1});
    auto* r = look->AddComponent<MeshRenderer>();
    r->sortingLayer = "Background";
    r->sortingOrder = 4;
    const Bounds area{{0, 0}, {w, h}};
    glow::AppendSoftRect(r->mesh, area, kCornerRadius, 10, ZoneColor.WithAlpha(0.16f));
    std::vector<Vec2> rim;
    constexpr int kCorner = 6;
    // Walks the corners counter-clockwise from the upper right, seven points to each quarter
    // circle, 28 in all. In a 400 by 200 zone the first arc runs from (400, 178) to (378, 200) and
    // the next begins at (22, 200), so the straight top edge is simply the gap between two arcs.
    for (int corner = 0; corner < 4; ++corner) {
        const Vec2 c = corner == 0   ? Vec2{w - kCornerRadius, h - kCornerRadius}
                       : corner == 1 ? Vec2{kCornerRadius, h - kCornerRadius}
                       : corner == 2 ? Vec2{kCornerRadius, kCornerRadius}
                                     : Vec2{w - kCornerRadius, kCornerRadius};
        for (int i = 0; i <= kCorner; ++i) {
            const float a = (90.0f * static_cast<float>(corner) + 90.0f * static_cast<float>(i) / kCorner) * kDeg2Rad;
            rim.push_back(c + Vec2{std::cos(a), std::sin(a)} * kCornerRadius);
        }
    }
    MeshShapes::Outline(r->mesh, rim, kRimWidth, true, ZoneColor.WithAlpha(0.55f));
    while (r->mesh.colors.size() < r->mesh.vertices.size()) r->mesh.colors.push_back(Color::White());

    // Two kinds of motes fill the zone's box: small quick ones and large slow ones.
    const float rate = w * h / 10000 * kMoteDensity;
    // A 400 by 200 zone has 80,000 square units, which gives 12.8 small motes and 5.12 large ones
    // per second.
    _particleSystem = MakeMotes(*look, "Motes", ZoneColor.WithAlpha(0.7f), rate, 7, 30);
    _particleSystem1 = MakeMotes(*look, "Large Motes", Color{1, 1, 1, 0.35f}, rate * 0.4f, 14, 14);
    for (ParticleSystem* p : {_particleSystem, _particleSystem1}) {
        p->BoxSize = {w, h};
        // The look's origin is the zone's corner, so the emitters are moved to the middle for
        // their boxes to cover it.
        p->GetTransform().SetLocalPosition({w / 2, h / 2, 0});
    }
    // Off screen the motes stand still.
    if (ComponentDisabler* culler = ComponentDisabler::AddComponent(*look, {_particleSystem, _particleSystem1})) {
        const Vec3 p = GetTransform().Position();
        culler->Watch({{p.x, p.y}, {p.x + w, p.y + h}});
    }
}

void NoDashZoneBehaviour::OnTriggerEnter(Collider& other) { Hold(other); }
// Stay repeats the whole hold, which is what restores it after a neighbouring zone's leave has
// lifted it.
void NoDashZoneBehaviour::OnTriggerStay(Collider& other) { Hold(other); }

void NoDashZoneBehaviour::Hold(Collider& other) {
    if (!other.GetObject().CompareTag("Player")) return;
    CharacterBehaviour* player = CharacterBehaviour::Instance(GetScene());
    if (!player) return;
    // Kept for PlayerInside and the state dump; the dash itself depends on the player's own flag.
    _playerInside = true;
    player->AllowDashing = false;
    player->Glow(true);
}

void NoDashZoneBehaviour::OnTriggerLeave(Collider& other) {
    if (!other.GetObject().CompareTag("Player")) return;
    CharacterBehaviour* player = CharacterBehaviour::Instance(GetScene());
    if (!player) return;
    _playerInside = false;
    // Another zone the blob is still in takes the dash away again at its next stay.
    player->Glow(false);
    player->AllowDashing = true;
}

void NoDashZoneBehaviour::DumpState(StateDump& root) const {
    StateDump entry = root.Append("mechanisms");
    entry.Set("name", GetObject().Name());
    entry.Set("kind", "NoDashZone");
    entry.Set("position", GetTransform().Position());
    // A zone has no motion of its own, so its velocity is reported as zero.
    entry.Set("velocity", Vec3{});
    entry.Set("state", _playerInside ? "holding" : "empty");
}

static const auto kNoDashZoneBehaviourRegistration =
    ComponentType<NoDashZoneBehaviour>("NoDashZoneBehaviour").Field("ZoneColor", &NoDashZoneBehaviour::ZoneColor);

}  // namespace sq
