/*
 * Varies a piece of scenery by chance: its rotation, sprite, layer and brightness. OnCreate takes
 * the random source and the sprite, and OnFirstFrame applies the enabled choices once.
 * OnTriggerEnter may later override the layers when the piece meets an object whose name contains
 * "Tree". Brightness depends on sortingOrder, so AdjustBrightness has to follow a change of order.
 */
#include "dressing/LevelDressingRandomiser.h"

#include <algorithm>
#include <cmath>

#include "core/UtilityFunctions.h"
#include "dressing/DressingRandom.h"
#include "platform/Collider.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {

constexpr float kDimValue = 180.0f / 255.0f;
constexpr float kBrightValue = 220.0f / 255.0f;

// The colour with its HSV value set to v (hue and saturation kept).
Color WithValue(Color c, float v) {
    const float max = std::max({c.r, c.g, c.b});
    // Black has no ratio between its channels to keep and would divide by zero, so it becomes a
    // grey of value v.
    if (max <= 0) return {v, v, v, c.a};
    // One factor for all channels keeps their ratios: (0.5, 0.25, 0) with v = 0.8 gives k = 1.6
    // and (0.8, 0.4, 0).
    const float k = v / max;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

void LevelDressingRandomiser::OnCreate() {
    GetObject().SetCosmetic(true);
    random_ = DressingRandom(GetObject(), 6);
    // Zero counts as no seed set. This draw also moves random_ on, which shifts the later choices
    // when SetSeed is off.
    if (RandomSeed == 0) RandomSeed = random_.Range(-200, 200);
    sprite_ = GetComponent<SpriteRenderer>();
}

void LevelDressingRandomiser::AdjustBrightness() {
    if (!sprite_) return;
    // A negative order is dim whatever Darker says; at 0 or above the piece is dim only with
    // Darker.
    const float v = sprite_->sortingOrder < 0 ? kDimValue : (Darker ? kDimValue : kBrightValue);
    sprite_->color = WithValue(sprite_->color, v);
}

void LevelDressingRandomiser::OnFirstFrame() {
    if (auto* polygon = GetComponent<PolygonCollider>()) GetScene().Destroy(polygon);
    // The dressing's own source: seeding it never touches the scene's.
    Random random = SetSeed ? Random(static_cast<uint64_t>(static_cast<int64_t>(RandomSeed))) : random_;
    // The choices below share one source in a fixed order, so switching one of them on or off
    // changes what the later ones draw for the same seed.
    if (AffectRotation) GetTransform().SetLocalRotation(random.Range(RotationRange.x, RotationRange.y));
    if (ApplyRandomSprite && sprite_ && !SpriteOptions.empty())
        sprite_->texture = SpriteOptions[static_cast<size_t>(random.Range(0, static_cast<int>(SpriteOptions.size())))];
    if (RandomiseLayer && sprite_) {
        const bool front = UtilityFunctions::Chance(random, 25);
        sprite_->sortingLayer = front ? "Foreground" : "Default";
        sprite_->sortingOrder = front ? 4 : -2;
        AdjustBrightness();
    }
    // Separate from RandomiseLayer, so a Darker piece is dimmed even when its layer stays as
    // placed. A second call does no harm: the value is set, not multiplied.
    if (Darker) AdjustBrightness();
    if (ChangeCollider) {
        auto* box = GetObject().AddComponent<BoxCollider>();
        // The box takes the sprite's size, or 40 by 40 when there is no sprite.
        box->SetSize(sprite_ ? sprite_->size : Vec2{40, 40});
        box->isTrigger = true;
    }
}

void LevelDressingRandomiser::OnTriggerEnter(Collider& other) {
    if (!SetLayerOnCollision || other.GetObject().Name().find("Tree") == std::string::npos || !sprite_) return;
    sprite_->sortingLayer = "Foreground";
    sprite_->sortingOrder = 4;
    AdjustBrightness();
    if (auto* theirs = other.GetObject().GetComponent<SpriteRenderer>()) {
        theirs->sortingLayer = "Background";
        theirs->sortingOrder = -2;
        // Comes after the other's order is set to -2, which AdjustBrightness reads and answers
        // with the dim value. An object without this component keeps its colour.
        if (auto* r = other.GetObject().GetComponent<LevelDressingRandomiser>()) r->AdjustBrightness();
    }
}

namespace {
const bool kRandomiserRegistration = [] {
    ComponentType<LevelDressingRandomiser>("LevelDressingRandomiser")
        .Field("SetSeed", &LevelDressingRandomiser::SetSeed)
        .Field("RandomSeed", &LevelDressingRandomiser::RandomSeed)
        .Field("SeedVariance", &LevelDressingRandomiser::SeedVariance)
        .Field("AffectRotation", &LevelDressingRandomiser::AffectRotation)
        .Field("RotationRange", &LevelDressingRandomiser::RotationRange)
        .Field("ApplyRandomSprite", &LevelDressingRandomiser::ApplyRandomSprite)
        .Field("SpriteOptions", &LevelDressingRandomiser::SpriteOptions)
        .Field("ChangeCollider", &LevelDressingRandomiser::ChangeCollider)
        .Field("RandomiseLayer", &LevelDressingRandomiser::RandomiseLayer)
        .Field("SetLayerOnCollision", &LevelDressingRandomiser::SetLayerOnCollision)
        .Field("Darker", &LevelDressingRandomiser::Darker);
    return true;
}();
}  // namespace

}  // namespace sq
