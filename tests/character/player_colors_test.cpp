// The blob's colours reach its effects: the reform pulse's particles wear
// the body's and the dash accent's colours, and a world's palette recolours
// the body, the eye glows and the no-dash glow at once.
#include <gtest/gtest.h>

#include "PlayerScenario.h"
#include "character/DrawCharacter.h"
#include "core/WorldPalette.h"
#include "platform/ParticleSystem.h"
#include "terrain/ReformPulseBehaviour.h"

namespace sq::testing {
namespace {

using PlayerColors = PlayerScenario;

TEST_F(PlayerColors, ThePulsesParticlesAndAWorldsPaletteTakeTheBlobsColours) {
    Load("flat", {300, kFloor + 2, 0});
    Scene& scene = engine->GetScene();
    Object* pulse = scene.CreateObject("Reform Pulse");
    pulse->AddComponent<ReformPulseBehaviour>();
    ParticleSystem* parts[3];
    for (int i = 0; i < 3; ++i)
        parts[i] = scene.CreateObject("Pulse Particles " + std::to_string(i), pulse)->AddComponent<ParticleSystem>();
    DrawCharacter* draw = player->GetDrawCharacter();
    draw->SetupColors();
    EXPECT_EQ(parts[0]->material.GetColor("_StartColor", Color::Clear()), draw->MainColor);
    EXPECT_EQ(parts[1]->material.GetColor("_StartColor", Color::Clear()), draw->AccentDashParticleColor);
    EXPECT_EQ(parts[2]->material.GetColor("_StartColor", Color::Clear()), draw->MainColor);

    const WorldPalette& snow = PaletteOf(WorldTheme::Snow);
    draw->SetupColors(snow);
    EXPECT_EQ(draw->MainColor, snow.MainColor);
    EXPECT_EQ(draw->PlayerColor(), snow.MainColor);
    EXPECT_EQ(draw->AccentDashParticleColor, snow.AccentDashParticleColor);
    EXPECT_EQ(parts[1]->material.GetColor("_StartColor", Color::Clear()), snow.AccentDashParticleColor);
}

}  // namespace
}  // namespace sq::testing
