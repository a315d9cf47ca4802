/*
 * Leaves fading copies of the parent's mesh behind it as it moves. OnFirstFrame builds the pool of
 * copies, OnFrame decides when one is due, and Spawn refreshes a hidden one. An enabled renderer
 * is what marks a copy as in use: FadeDestroyUtility enables it when a fade starts and disables it
 * when the fade ends, which returns the copy to the pool.
 */
#include "dressing/EffectMotionBlurObject.h"

#include "character/Character2DPhysics.h"
#include "character/DrawCharacter.h"
#include "dressing/FadeDestroyUtility.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

void EffectMotionBlurObject::OnCreate() { GetObject().SetCosmetic(true); }

void EffectMotionBlurObject::OnFirstFrame() {
    curTime = blurUpdate;
    _blurObject = GetObject().Parent();
    // Without a parent no copies are made, and OnFrame and OnPhysicsStep return early on the same
    // null pointer.
    if (!_blurObject) return;
    body_ = _blurObject->GetComponent<MeshRenderer>();
    if (const auto* draw = _blurObject->GetComponent<DrawCharacter>()) BlurNodeColor = draw->MainColor;
    lastPos = _blurObject->GetTransform().Position();
    for (int i = 0; i < blurNo; ++i) {
        Object* o = GetScene().CreateObject("Blur");
        o->SetTag("Blurs");
        o->SetCosmetic(true);
        Copy c;
        c.object = o;
        c.renderer = o->AddComponent<MeshRenderer>();
        if (body_) {
            c.renderer->sortingLayer = body_->sortingLayer;
            c.renderer->sortingOrder = body_->sortingOrder + PositionInLayer;
        }
        c.renderer->SetEnabled(false);
        c.fade = o->AddComponent<FadeDestroyUtility>();
        // copies_ holds raw pointers that are used again and again, so the fade must hide the
        // object and not destroy it.
        c.fade->DestroyWhenFaded = false;
        c.fade->SetupTime(alphaDecTime);
        // An offset of 1 means alpha 1 - 1 = 0, at which the fade disables the renderer.
        c.fade->SetupAlphaOffset(1, BlurNodeColor);  // hidden until used
        copies_.push_back(c);
    }
}

int EffectMotionBlurObject::ShownCopies() const {
    int n = 0;
    for (const Copy& c : copies_) n += c.renderer->Enabled() ? 1 : 0;
    return n;
}

void EffectMotionBlurObject::Spawn() {
    for (Copy& c : copies_) {
        // Takes the first copy that is hidden. When all are still fading the loop runs out and
        // this turn is skipped, so the trail never grows past blurNo copies.
        if (c.renderer->Enabled()) continue;
        const Transform& player = _blurObject->GetTransform();
        c.object->GetTransform().SetPosition(player.Position());
        c.object->GetTransform().SetRotation(player.Rotation());
        const Vec3 s = player.LocalScale();
        c.object->GetTransform().SetLocalScale(MustReflectParent ? -s : s);
        // The body as drawn now (same sizes each time: the copy reuses its storage).
        c.renderer->mesh.vertices.assign(body_->mesh.vertices.begin(), body_->mesh.vertices.end());
        c.renderer->mesh.triangles.assign(body_->mesh.triangles.begin(), body_->mesh.triangles.end());
        c.renderer->mesh.colors.assign(body_->mesh.colors.begin(), body_->mesh.colors.end());
        // The time goes first, because SetupAlphaOffset restarts the countdown from FadeTime. With
        // startAlpha 0.55 the copy begins at alpha 0.45, which also enables it.
        c.fade->SetupTime(alphaDecTime);
        c.fade->SetupAlphaOffset(startAlpha, BlurNodeColor);
        return;
    }
}

void EffectMotionBlurObject::OnFrame() {
    if (!_blurObject || !body_) return;
    const Vec3 at = _blurObject->GetTransform().Position();
    // The wait runs down even while the parent stands still, so the first movement after a long
    // enough rest leaves a copy at once.
    if (curTime > 0) {
        curTime -= DeltaTime();
    } else if (at != lastPos) {
        curTime = blurUpdate;
        Spawn();
    }
    // Updated on every frame, so the test above asks whether the parent moved since the last
    // frame, not since the last copy.
    lastPos = at;
}

void EffectMotionBlurObject::OnPhysicsStep() {
    if (!matchObjectSpeed || !_blurObject) return;
    const auto* physics = _blurObject->GetComponent<Character2DPhysics>();
    if (!physics) return;
    // Shown copies are carried along with the character: at an x velocity of 100 and a speedDiff
    // of 20, v.x is 80.
    const Vec3 v{physics->Velocity.x - speedDiff, physics->Velocity.y, 0};
    for (Copy& c : copies_)
        if (c.renderer->Enabled()) c.object->GetTransform().Translate(v * DeltaTime());
}

namespace {
const bool kMotionBlurRegistration = [] {
    ComponentType<EffectMotionBlurObject>("EffectMotionBlurObject")
        .Field("blurNo", &EffectMotionBlurObject::blurNo)
        .Field("blurUpdate", &EffectMotionBlurObject::blurUpdate)
        .Field("alphaDecTime", &EffectMotionBlurObject::alphaDecTime)
        .Field("startAlpha", &EffectMotionBlurObject::startAlpha)
        .Field("MustReflectParent", &EffectMotionBlurObject::MustReflectParent)
        .Field("PositionInLayer", &EffectMotionBlurObject::PositionInLayer)
        .Field("BlurNodeColor", &EffectMotionBlurObject::BlurNodeColor)
        .Field("matchObjectSpeed", &EffectMotionBlurObject::matchObjectSpeed)
        .Field("speedDiff", &EffectMotionBlurObject::speedDiff);
    return true;
}();
}  // namespace

}  // namespace sq
