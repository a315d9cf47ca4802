// Dash zones: inside a no-dash zone a dash does nothing and the glow around
// the blob shows and pulses; leaving gives the dash back at once (also from
// the overlap of two zones, the other taking it again at its next step); a
// dash switch with ToggleOnExit turns the dash off inside and on outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "character/NoDashGlowControl.h"
#include "character/NoDashZoneBehaviour.h"
#include "character/SpriteColorOscillateUtility.h"
#include "mechanisms/MechanismScenario.h"
#include "platform/Render.h"

namespace sq::testing {
namespace {

class DashZonesTest : public MechanismScenario {
protected:
    NoDashGlowControl* GlowControl() const { return player->GetComponentInChildren<NoDashGlowControl>(true); }
    float GlowAlpha() const { return GlowControl()->GetComponent<MeshRenderer>()->color.a; }
    // Dashes right from a standstill; how far the anchor went in 20 frames.
    float DashRight() {
        const float before = Anchor().x;
        Drive(DashToward(Action::Right, 0, 3));
        Frames(20);
        return Anchor().x - before;
    }
};

TEST_F(DashZonesTest, ADashInsideANoDashZoneDoesNothingAndTheGlowPulsesUntilTheBlobLeaves) {
    LoadLevel("no_dash_zone", {450, 100, 0});
    Settle();
    ASSERT_NE(GlowControl(), nullptr) << "the player has no no-dash glow";
    EXPECT_FALSE(player->AllowDashing);
    EXPECT_TRUE(GlowControl()->IsOn());
    // No dash: the blob does not move (a walk would need the arrow held longer).
    EXPECT_LT(DashRight(), 20);
    EXPECT_NE(player->CurrentMovementState(), MOVEMENTSTATE::DASHING);

    // The glow is shown and swings its alpha inside the designer's range.
    auto* oscillator = GlowControl()->GetComponent<SpriteColorOscillateUtility>();
    ASSERT_NE(oscillator, nullptr);
    float lo = 1, hi = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        lo = std::min(lo, GlowAlpha());
        hi = std::max(hi, GlowAlpha());
    }
    EXPECT_GT(hi - lo, 0.3f) << "the glow does not pulse";
    EXPECT_GE(lo, oscillator->AlphaRange.x - 0.01f);
    EXPECT_LE(hi, oscillator->AlphaRange.y + 0.01f);
    // It sits around the blob.
    const Vec3 centre = player->PlayerCenter();
    EXPECT_LT(Vec3::Distance(GlowControl()->GetTransform().Position(), centre), 30);

    // Walk out to the left: the glow goes, the dash comes back.
    Drive(Hold(Action::Left, 0, 40));
    Frames(60);
    ASSERT_LT(Anchor().x, 400 - 40) << "the blob never left the zone";
    EXPECT_TRUE(player->AllowDashing);
    EXPECT_FALSE(GlowControl()->IsOn());
    EXPECT_EQ(GlowAlpha(), 0);
    Frames(30);
    EXPECT_EQ(GlowAlpha(), 0) << "hidden, the glow stays hidden";
    EXPECT_GT(DashRight(), 150) << "outside, the dash works again";
}

TEST_F(DashZonesTest, LeavingOneOfTwoOverlappingZonesKeepsTheDashOff) {
    LoadLevel("no_dash_zone", {740, 100, 0});
    Settle();
    ASSERT_FALSE(player->AllowDashing);
    // Walk right out of the first zone (ends at 800) into the second only (to 1000).
    Drive(Hold(Action::Right, 0, 18));
    Frames(30);
    ASSERT_GT(Anchor().x, 800 + 40) << "still touching the first zone";
    ASSERT_LT(Anchor().x, 960);
    EXPECT_FALSE(player->AllowDashing) << "the second zone takes the dash at its next step";
    EXPECT_TRUE(GlowControl()->IsOn());
}

TEST_F(DashZonesTest, ADashSwitchTurnsTheDashOffInsideAndOnAgainOutside) {
    LoadLevel("no_dash_zone", {1600, 100, 0});
    Settle();
    EXPECT_FALSE(player->AllowDashing);
    EXPECT_FALSE(GlowControl()->IsOn()) << "a switch is no zone: no glow";
    Drive(Hold(Action::Right, 0, 60));
    Frames(80);
    ASSERT_GT(Anchor().x, 1740);
    EXPECT_TRUE(player->AllowDashing);
}

TEST_F(DashZonesTest, AGlowRecolouredWhileOnStaysHiddenUntilTurnedOffAndOnAgain) {
    LoadLevel("no_dash_zone", {1200, 100, 0});
    Settle();
    NoDashGlowControl* glow = GlowControl();
    glow->Glow(true);
    Frames(2);
    EXPECT_GT(GlowAlpha(), 0);
    glow->SetColor({0.5f, 1, 0.5f, 1});
    Frames(2);
    EXPECT_EQ(GlowAlpha(), 0);
    glow->Glow(true);
    Frames(2);
    EXPECT_EQ(GlowAlpha(), 0) << "still counted as on: a second Glow(true) only moves it";
    glow->Glow(false);
    glow->Glow(true);
    Frames(2);
    EXPECT_GT(GlowAlpha(), 0);
}

}  // namespace
}  // namespace sq::testing
