/*
 * Rewrites a renderer's or text's colour each frame so that its alpha or brightness follows a
 * wave. _canOscillate decides whether the swing runs; the show, hide and flash operations clear it
 * and set an alpha directly, and OnFrame or the flash sequence sets it again. The colour is read
 * back from the drawing each time instead of being stored, so a tint written from outside is kept.
 * Public operations that change the colour run SetUp first and may come before the first frame.
 */
#include "character/SpriteColorOscillateUtility.h"

#include <algorithm>
#include <cmath>

#include "core/UtilityFunctions.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {

// Hue, saturation and value of a colour, each 0..1.
struct Hsv {
    float h = 0, s = 0, v = 0;
};

Hsv ToHsv(Color c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    Hsv out;
    out.v = mx;
    out.s = mx > 0 ? d / mx : 0;
    if (d > 0) {
        // Adding 6 before the remainder keeps the hue from going negative when blue exceeds green:
        // (1, 0, 0.5) gives 5.5, not -0.5.
        if (mx == c.r) out.h = std::fmod((c.g - c.b) / d + 6, 6.0f);
        else if (mx == c.g) out.h = (c.b - c.r) / d + 2;
        else out.h = (c.r - c.g) / d + 4;
        out.h /= 6;
    }
    return out;
}

Color FromHsv(Hsv in) {
    const float h = std::fmod(in.h, 1.0f) * 6, c = in.v * in.s;
    const float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1)), m = in.v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {r + m, g + m, b + m, 1};
}

}  // namespace

void SpriteColorOscillateUtility::OnFirstFrame() { SetUp(); }

void SpriteColorOscillateUtility::SetUp() {
    if (_setUp) return;
    _setUp = true;
    if (OscillateTextMesh) _text = GetComponent<TextRenderer>();
    else _render = GetComponent<Renderer>();
    // Each pulsing thing starts at its own point of the swing. Drawn from a
    // stream of its own, so a glow in the level shifts none of the game's draws.
    Random own;
    // Seeding from the object's id gives the same object id the same offset each time.
    own.Seed(GetObject().Id() * 0x9E3779B97F4A7C15ull + 1);
    _offset = own.Value();
}

Color SpriteColorOscillateUtility::ReadColor() const {
    // With neither text nor renderer, reads give white and writes are dropped.
    if (_text) return _text->color;
    return _render ? _render->color : Color::White();
}

void SpriteColorOscillateUtility::WriteColor(Color c) {
    if (_text) _text->color = c;
    else if (_render) _render->color = c;
}

float SpriteColorOscillateUtility::Alpha() const { return ReadColor().a; }

void SpriteColorOscillateUtility::OnFrame() {
    if (_canOscillate) {
        Color c = ReadColor();
        if (OscilliateAlpha) {
            c.a = UtilityFunctions::BobWave(GetTime(), AlphaRange.x, AlphaRange.y, Duration, _offset);
        } else {
            Hsv hsv = ToHsv(c);
            // The next frame starts from the colour written here, so ValueRange must stay above 0:
            // at black, hue and saturation could not be recovered.
            hsv.v = UtilityFunctions::BobWave(GetTime(), ValueRange.x, ValueRange.y, Duration, _offset);
            c = FromHsv(hsv);
        }
        WriteColor(c);
    } else if (_lerpingIn && std::fabs(ReadColor().a) > 0.99f * _goalAlpha) {
        // Shown (the goal is zero then): the swing takes over. Held clear,
        // the alpha never passes its goal, so it stays hidden.
        _canOscillate = true;
    }
}

// Sets the alpha at once and leaves the goal at the opposite end for OnFrame to compare. With
// AlphaRange.y 0.8, showing gives alpha 0.8 against goal 0, so the swing resumes; hiding gives 0
// against 0.792, so it does not.
void SpriteColorOscillateUtility::InterpolateAlphaIn(bool lerpUp, float /*speed*/) {
    SetUp();
    WriteColor(ReadColor().WithAlpha(lerpUp ? 0 : AlphaRange.y));
    _canOscillate = false;
    _lerpingIn = true;
    _goalAlpha = lerpUp ? AlphaRange.y : 0;
}

void SpriteColorOscillateUtility::SetToTransparent() {
    SetUp();
    WriteColor(ReadColor().WithAlpha(0));
    _canOscillate = false;
}

void SpriteColorOscillateUtility::FlashAlpha() {
    for (SpriteColorOscillateUtility* o = this; o;) {
        o->SetUp();
        o->_canOscillate = false;
        StartSequence(*o, o->ResumeAfterFlash(), "flash");
        o->WriteColor(o->ReadColor().WithAlpha(1));
        Transform& t = o->GetTransform();
        // Follows just the first child at each level and stops where there is none or it lacks
        // this component.
        o = t.ChildCount() > 0 ? t.GetChild(0)->GetObject().GetComponent<SpriteColorOscillateUtility>() : nullptr;
    }
}

Sequence SpriteColorOscillateUtility::ResumeAfterFlash() {
    co_await Wait(kFlashHold);
    _canOscillate = true;
}

static const auto kSpriteColorOscillateUtilityRegistration =
    ComponentType<SpriteColorOscillateUtility>("SpriteColorOscillateUtility")
        .Field("ValueRange", &SpriteColorOscillateUtility::ValueRange)
        .Field("Duration", &SpriteColorOscillateUtility::Duration)
        .Field("OscilliateAlpha", &SpriteColorOscillateUtility::OscilliateAlpha)
        .Field("AlphaRange", &SpriteColorOscillateUtility::AlphaRange)
        .Field("OscillateTextMesh", &SpriteColorOscillateUtility::OscillateTextMesh);

}  // namespace sq
