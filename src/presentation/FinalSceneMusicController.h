#pragma once
// The final world's music mood: standard, tense (a chase) or narrative.
// Once tense or narrative only GoToStandard changes it back. The mood is
// kept for the scene's music; nothing is played from it yet.
#include "core/IChaseMusic.h"
#include "platform/Object.h"

namespace sq {

enum class FinalMusicState : int { Standard = 0, Tension = 1, Narrative = 2 };

class FinalSceneMusicController : public Component, public IChaseMusic {
public:
    // ---- designer fields (kept for scenes that set them; nothing reads them) ----
    bool PlayStandard = false;
    bool PlayTension = false;
    bool PlayNarrative = false;

    // ---- engine calls ----
    void DumpState(StateDump& root) const override;  // "audio.finalMusicState"

    // The scene's controller; null in scenes without one.
    static FinalSceneMusicController* InScene(Scene& scene);

    // ---- operations ----
    void GoToStandard() override;
    // Only from Standard.
    void GoToTension() override;
    void GoToNarrative();
    // Applies a state with the rules above.
    void GoTo(FinalMusicState state);
    FinalMusicState CurrentState() const { return _currentState; }

private:
    FinalMusicState _currentState = FinalMusicState::Standard;
};

}  // namespace sq
