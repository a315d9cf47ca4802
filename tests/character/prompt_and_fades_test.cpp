// The dash prompt starts clear and fades in when a level switch sends its
// message; a sprite fade keeps going toward its end colour and stays, a
// text fading out goes once it is all but clear.
#include <gtest/gtest.h>

#include <algorithm>

#include "character/ColorLerpUtility.h"
#include "character/DashingControlPrompt.h"
#include "character/SpriteColorOscillateUtility.h"
#include "core/IMessageReceiver.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {
namespace {

// Drives colour fades and swings frame by frame and reads the colours straight from the renderers.
// Faded builds an object with a fade that waits to be started, either by the prompt's message or
// by a direct StartLerp. Frames then advances time at 60 steps a second, so the frame counts in
// the tests are durations: 30 is half a second.
class PromptAndFades : public ::testing::Test {
protected:
    PromptAndFades() : engine(Options()) {}
    static EngineOptions Options() {
        EngineOptions options;
        options.headless = true;
        options.render = false;
        options.audio = false;
        return options;
    }
    // The text flag chooses the renderer and also TargetTextMesh; the two must agree, or the fade
    // would aim at a renderer the object lacks.
    Object* Faded(const char* name, bool text, Color end) {
        Object* o = engine.GetScene().CreateObject(name);
        if (text) o->AddComponent<TextRenderer>()->text = "Swipe to dash";
        else o->AddComponent<SpriteRenderer>();
        auto* fade = o->AddComponent<ColorLerpUtility>();
        fade->TargetTextMesh = text;
        fade->EndColor = end;
        fade->LerpSpeed = 0.2f;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
    Engine engine;
};

TEST_F(PromptAndFades, ThePromptFadesInOnItsMessage) {
    // Both end colours are opaque, so an alpha of 0 in the early checks means that the prompt
    // cleared them and that no fade has started on its own.
    Object* control = Faded("Control", false, {1, 1, 1, 1});
    Object* result = Faded("Result", false, {1, 0.9f, 0.5f, 1});
    auto* prompt = engine.GetScene().CreateObject("Prompt")->AddComponent<DashingControlPrompt>();
    prompt->ControlPrompt = control;
    prompt->ResultPrompt = result;
    Frames(2);
    EXPECT_EQ(control->GetComponent<SpriteRenderer>()->color.a, 0);
    Frames(30);
    EXPECT_EQ(result->GetComponent<SpriteRenderer>()->color.a, 0) << "nothing shows it before it is asked";
    EXPECT_EQ(IMessageReceiver::Send(prompt->GetObject(), "TriggerPrompt"), 1);
    Frames(30);
    EXPECT_GT(control->GetComponent<SpriteRenderer>()->color.a, 0.99f);
    // Blue ends at 0.5 rather than 1, so this checks that the whole colour arrives and not just
    // the alpha.
    EXPECT_NEAR(result->GetComponent<SpriteRenderer>()->color.b, 0.5f, 0.01f);
    // A sprite fade stays on.
    Frames(60);
    EXPECT_FALSE(control->IsDestroyed());
}

TEST_F(PromptAndFades, ATextFadingOutGoesOnceAllButClear) {
    // An end alpha of 0 is what makes this a fade out, and with it a text that removes itself.
    Object* text = Faded("Hint", true, {1, 1, 1, 0});
    text->GetComponent<ColorLerpUtility>()->StartLerp();
    // Held separately because the text pointer must not be used once the object has gone.
    std::shared_ptr<bool> life = text->Life();
    Frames(5);
    EXPECT_TRUE(*life) << "still fading";
    Frames(30);
    EXPECT_FALSE(*life) << "all but clear, the text is gone";
}

// The brightness is the largest channel, here 0.8. Scaled to 1 the colour is (0.25, 1, 0.75), and
// scaled to 0.4 it is (0.1, 0.4, 0.3); green over blue stays at 4/3 in both.
TEST_F(PromptAndFades, ABrightnessSwingKeepsTheHueAndAFlashLightsTheWholeChainForAMoment) {
    Object* o = engine.GetScene().CreateObject("Beam Glow");
    o->AddComponent<SpriteRenderer>()->color = {0.2f, 0.8f, 0.6f, 1};
    auto* swing = o->AddComponent<SpriteColorOscillateUtility>();
    swing->ValueRange = {0.4f, 1};
    swing->Duration = 0.5f;
    Object* child = engine.GetScene().CreateObject("Inner Glow", o);
    child->AddComponent<SpriteRenderer>()->color = {1, 1, 1, 0.2f};
    auto* inner = child->AddComponent<SpriteColorOscillateUtility>();
    inner->OscilliateAlpha = true;
    inner->AlphaRange = {0.1f, 0.3f};
    // Starts reversed so that the first sample replaces both. The 40 frames cover 0.67 s, longer
    // than the Duration of 0.5, so both ends of the swing are seen.
    float lo = 1, hi = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        const Color c = o->GetComponent<SpriteRenderer>()->color;
        lo = std::min(lo, std::max({c.r, c.g, c.b}));
        hi = std::max(hi, std::max({c.r, c.g, c.b}));
        EXPECT_NEAR(c.g / c.b, 0.8f / 0.6f, 0.01f) << "the hue stays";
        EXPECT_EQ(c.a, 1);
    }
    EXPECT_NEAR(lo, 0.4f, 0.05f);
    EXPECT_NEAR(hi, 1, 0.05f);
    // Called on the parent only, and the child is checked before any step, so the flash must reach
    // it within the call.
    swing->FlashAlpha();
    EXPECT_EQ(child->GetComponent<SpriteRenderer>()->color.a, 1) << "the chain of first children flashes too";
    Frames(60);
    EXPECT_FALSE(inner->CanOscillate()) << "held for two seconds";
    EXPECT_EQ(child->GetComponent<SpriteRenderer>()->color.a, 1);
    // 130 frames since the flash, about 2.17 s, just past the hold; 0.31 is the top of the child's
    // AlphaRange plus a little slack.
    Frames(70);
    EXPECT_TRUE(inner->CanOscillate());
    EXPECT_LE(child->GetComponent<SpriteRenderer>()->color.a, 0.31f) << "swinging again";
}

}  // namespace
}  // namespace sq
