/*
 * Builds a mesh of two soft discs once, then shows or hides it through the renderer's enabled flag
 * and the alpha of its colour, with _isOn filtering out repeated requests. Glow and SetColor both
 * run SetUp first, so either may be called before the first frame. The pulse is left to the
 * oscillator, which writes to the renderer's colour too; without one the glow is steady.
 */
#include "character/NoDashGlowControl.h"

#include "character/CharacterBehaviour.h"
#include "character/SpriteColorOscillateUtility.h"
#include "mechanisms/GlowShapes.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {
// The halo: bright close to the body, fading to clear at the radius.
constexpr float kInnerShare = 0.45f;
}  // namespace

void NoDashGlowControl::OnFirstFrame() { SetUp(); }

void NoDashGlowControl::SetUp() {
    if (_setUp) return;
    _setUp = true;
    _oscillate = GetComponent<SpriteColorOscillateUtility>();
    _renderer = GetComponent<MeshRenderer>();
    // The oscillator looks for its renderer just once, so one has to exist before SetToTransparent
    // is called below.
    if (!_renderer) _renderer = GetObject().AddComponent<MeshRenderer>();
    BuildGlow();
    _renderer->color = GlowColor.WithAlpha(0);
    if (_oscillate) _oscillate->SetToTransparent();
    // Hidden, it is not drawn at all.
    _renderer->SetEnabled(false);
}

void NoDashGlowControl::BuildGlow() {
    Mesh& m = _renderer->mesh;
    m.Clear();
    // Drawn in world units whatever the player's scale.
    glow::AppendDisc(m, {0, 0}, Radius, Color{1, 1, 1, 0.9f}, Color{1, 1, 1, 0});
    // A second, smaller disc brightens the middle: with Radius 70 it reaches 31.5 units.
    glow::AppendDisc(m, {0, 0}, Radius * kInnerShare, Color{1, 1, 1, 0.5f}, Color{1, 1, 1, 0});
}

void NoDashGlowControl::Glow(bool turnOn) {
    SetUp();
    if (turnOn && !_isOn) {
        // False is the showing case here: it sets the shown alpha at once and lets the swing
        // resume.
        if (_oscillate) _oscillate->InterpolateAlphaIn(false, 2);
        else _renderer->color = GlowColor;
        _renderer->SetEnabled(true);
        _isOn = true;
    } else if (!turnOn && _isOn) {
        if (_oscillate) _oscillate->InterpolateAlphaIn(true, 2);
        else _renderer->color = GlowColor.WithAlpha(0);
        _renderer->SetEnabled(false);
        _isOn = false;
    }
    // Runs on every call, changed or not, so repeated Glow(true) calls keep the halo on the blob.
    if (CharacterBehaviour* player = CharacterBehaviour::Instance(GetScene()))
        GetTransform().SetPosition(player->PlayerCenter());
}

void NoDashGlowControl::SetColor(Color c) {
    SetUp();
    GlowColor = c;
    _renderer->color = c.WithAlpha(0);
    if (_oscillate) _oscillate->SetToTransparent();
}

static const auto kNoDashGlowControlRegistration = ComponentType<NoDashGlowControl>("NoDashGlowControl")
                                                       .Field("GlowColor", &NoDashGlowControl::GlowColor)
                                                       .Field("Radius", &NoDashGlowControl::Radius);

}  // namespace sq
