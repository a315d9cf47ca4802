/*
 * Draws a platform as a four-cornered mesh whose corners are knocked inward by a strike and sprung
 * back frame by frame. OnCreate prepares the corners and the mesh, BounceEffect filters strikes
 * and passes them to BouncePlatform, and OnFrame moves the corners home. They all share _corners,
 * and UpdateMeshVerts has to follow each change for it to be seen.
 */
#include "mechanisms/BouncyPlatform.h"

#include <cmath>

#include "core/IPassenger.h"
#include "core/ISoundPlayer.h"
#include "core/Spring.h"
#include "core/UtilityFunctions.h"
#include "mechanisms/BouncingFields.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {

namespace {
// Order matters: 0 and 1 are the left edge, 1 and 2 the top, 2 and 3 the right, 0 and 3 the
// bottom. BouncePlatform relies on these indices.
constexpr Vec3 kSquare[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
}  // namespace

void BouncyPlatform::OnCreate() {
    BouncingPlatform::OnCreate();
    SetUpPlatform();
}

void BouncyPlatform::SetUpPlatform() {
    if (auto* sprite = GetComponentInParent<SpriteRenderer>()) sprite->SetEnabled(false);
    for (size_t i = 0; i < _corners.size(); ++i) _corners[i] = AnimationPoint(kSquare[i]);
    // The collider keeps the square; only the drawing dents.
    MakeUnitQuad();
    _meshRenderer = GetComponent<MeshRenderer>();
    _meshRenderer->color = PlatformColor;
    CreateMesh();
}

void BouncyPlatform::CreateMesh() {
    // The unit quad's corners are ours, in the same order: only their
    // positions change from here on.
    UpdateMeshVerts();
}

void BouncyPlatform::OnFrame() {
    MoveWithVelocity();
    // Worked out once per frame for all corners, so changed spring settings act from the next
    // frame.
    const SpringParameters spring = Spring::Parameters(Frequency, PercentageDecay, TimeDecay);
    const float dt = DeltaTime();
    for (AnimationPoint& c : _corners)
        Spring::SpringAnimationPoint(c, c.OriginalPosition, spring.zeta, spring.omega, dt);
    UpdateMeshVerts();
}

void BouncyPlatform::UpdateMeshVerts() {
    // Until the renderer is set, or if the mesh has another number of vertices, nothing is
    // written, which keeps the index in range.
    if (!_meshRenderer || _meshRenderer->mesh.vertices.size() != _corners.size()) return;
    for (size_t i = 0; i < _corners.size(); ++i) _meshRenderer->mesh.vertices[i] = _corners[i].AnimationPosition;
}

void BouncyPlatform::BounceEffect(COLLISIONSIDE blobSide, bool dashed, const IPassenger& blob) {
    const Vec3 v = blob.GetVelocity();
    const bool sideways = blobSide == COLLISIONSIDE::LEFT || blobSide == COLLISIONSIDE::RIGHT;
    const bool vertical = blobSide == COLLISIONSIDE::TOP || blobSide == COLLISIONSIDE::BOTTOM;
    // A touch with no speed along the contact is no strike.
    if ((sideways && v.x == 0) || (vertical && v.y == 0) || (!sideways && !vertical)) return;
    // The side given is the blob's, while the dent belongs to the face it met: a blob landing on
    // its BOTTOM dents the platform's TOP, so corners 1 and 2 move down.
    BouncePlatform(UtilityFunctions::GetOppositeCollisionSide(blobSide), dashed);
    PlaySound();
}

void BouncyPlatform::BouncePlatform(COLLISIONSIDE side, bool dashedInto) {
    const float a = dashedInto ? kDashDent : kTouchDent;
    // Adds to the present position, so a second strike before the corners settle deepens the dent.
    // Offsets are in the unit square, not world units.
    auto push = [&](int i, Vec3 by) { _corners[static_cast<size_t>(i)].AnimationPosition += by; };
    switch (side) {
        case COLLISIONSIDE::LEFT:
            push(0, {a, 0, 0});
            push(1, {a, 0, 0});
            break;
        case COLLISIONSIDE::RIGHT:
            push(2, {-a, 0, 0});
            push(3, {-a, 0, 0});
            break;
        case COLLISIONSIDE::TOP:
            push(1, {0, -a, 0});
            push(2, {0, -a, 0});
            break;
        case COLLISIONSIDE::BOTTOM:
            push(0, {0, a, 0});
            push(3, {0, a, 0});
            break;
        default:
            // An unknown side leaves before the count and the mesh update.
            return;
    }
    ++_bounces;
    UpdateMeshVerts();
}

void BouncyPlatform::Reset() {
    for (AnimationPoint& c : _corners) {
        c.AnimationPosition = c.OriginalPosition;
        // The speed must go as well as the offset, or the next frame would carry the corner away
        // from rest again.
        c.SpringVelocity = {};
    }
    UpdateMeshVerts();
}

void BouncyPlatform::PlaySound() {
    if (BounceSound.empty()) return;
    if (ISoundPlayer* player = GetScene().Single<ISoundPlayer>()) player->PlaySound(BounceSound, kBounceVolume);
}

void BouncyPlatform::DumpState(StateDump& root) const {
    StateDump entry = root.Append("mechanisms");
    entry.Set("name", GetObject().Name());
    entry.Set("kind", "BouncyPlatform");
    entry.Set("position", GetTransform().Position());
    entry.Set("velocity", Velocity);
    // The corner furthest from home decides the state: offsets of 0 and 0.2 report "springing",
    // while a largest offset of 0.005 counts as "still".
    float dent = 0;
    for (const AnimationPoint& c : _corners)
        dent = std::max(dent, Vec3::Distance(c.AnimationPosition, c.OriginalPosition));
    entry.Set("state", dent > 0.01f ? "springing" : "still");
    entry.Set("bounces", _bounces);
}

static const bool kBouncyPlatformRegistration = [] {
    ComponentType<BouncyPlatform> type("BouncyPlatform");
    BouncingFields(type)
        .Field("PercentageDecay", &BouncyPlatform::PercentageDecay)
        .Field("TimeDecay", &BouncyPlatform::TimeDecay)
        .Field("Frequency", &BouncyPlatform::Frequency)
        .Field("BounceSound", &BouncyPlatform::BounceSound)
        .Field("PlatformColor", &BouncyPlatform::PlatformColor);
    return true;
}();

}  // namespace sq
