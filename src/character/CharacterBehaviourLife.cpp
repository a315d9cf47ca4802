// The player's death and its return: the death counts, the crystallising
// and shattering, the level reset, and ResetPlayer.
#include "character/CharacterBehaviour.h"

#include <cmath>
#include <string>

#include "character/Character2DPhysics.h"
#include "character/CharacterInput.h"
#include "character/DrawCharacter.h"
#include "character/Joystick.h"
#include "core/ISceneFlow.h"
#include "core/ISoundPlayer.h"
#include "core/StringHelper.h"
#include "platform/CameraShake.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace sq {

namespace {

// Death: the colour fades over this long, then the blob shatters, and the
// level resets a moment later.
constexpr float kCrystalizeTime = 0.5f;  // seconds
constexpr float kResetDelay = 0.3f;      // seconds
constexpr int kDeadEyesOrder = 7000;     // the eyes stay above the black overlay
// The "die ten times" achievement comes with the tenth death.
constexpr int kDieAchievementCount = 9;

}  // namespace

// ---- life ----

void CharacterBehaviour::Die(Color crystalizeColor) {
    // The dead flag is set at once: a second death in the same frame (a
    // laser and a reset field) must not count, reset or advertise twice.
    if (_isDead) return;
    _isDead = true;
    if (Joystick* joystick = _joystick.get()) {
        joystick->canUseButtonMove = false;
        joystick->ResetInputVector();
    }
    Preferences& prefs = GetEngine().GetPrefs();
    prefs.SetInt(StringHelper::DieCountInLevel, prefs.GetInt(StringHelper::DieCountInLevel) + 1);
    if (prefs.GetInt(StringHelper::AcmDie10) == 0) {
        const int count = prefs.GetInt(StringHelper::DieCount) + 1;
        prefs.SetInt(StringHelper::DieCount, count);
        if (count > kDieAchievementCount) prefs.SetInt(StringHelper::AcmDie10, 1);
    }
    if (_physics) _physics->SetEnabled(false);
    StartSequence(*this, DieRoutine(crystalizeColor), "die");
    // The interstitial request goes to the advertising bridge, when the game has one.
}

Sequence CharacterBehaviour::DieRoutine(Color crystalizeColor) {
    KillMovement(false);
    if (_input) _input->StopWalkingSounds();
    if (_drawCharacter) _drawCharacter->CanAnimateEyes = false;
    if (ISoundPlayer* sounds = GetScene().Single<ISoundPlayer>()) sounds->PlayDieSound();

    const Color from = _drawCharacter ? _drawCharacter->PlayerColor() : crystalizeColor;
    // Any smooth ease will do for the crystallising blob.
    co_await TweenValue(from, crystalizeColor, kCrystalizeTime, EaseType::QuadOut, [this](Color c) {
        if (_drawCharacter) _drawCharacter->SetPlayerColor(c);
    });

    if (!ShatteredParticles.empty())
        if (Object* shards = GetEngine().Instantiate(ShatteredParticles, PlayerCenter())) {
            for (const auto& comp : shards->Components())
                if (auto* r = dynamic_cast<Renderer*>(comp.get())) r->material.SetColor("_StartColor", crystalizeColor);
            RemoveEffectLater(shards);
        }
    if (CameraShake* shake = CameraShake::Main(GetScene())) shake->Shake(0.02f, {0, 5}, 16, 0, 0, {0, 0, 10}, 0.165f);
    SetBodyVisible(false);
    if (_drawCharacter) {
        _drawCharacter->SetEyeSortingLayer(SpriteProperties("UI", kDeadEyesOrder));
        if (Layers::NameToLayer("BlackOverlay") >= 0) _drawCharacter->SetEyeLayer("BlackOverlay");
    }
    co_await Wait(kResetDelay);
    Respawn();
}

void CharacterBehaviour::Respawn() {
    // With no checkpoint to go back to the level starts again: through the
    // game manager's fades, or at once in a scene that has none.
    if (ISceneFlow* flow = GetScene().Single<ISceneFlow>()) {
        flow->ReloadScene();
        return;
    }
    Engine& engine = GetEngine();
    const std::string& path = engine.CurrentScenePath();
    engine.LoadScene(path.empty() ? GetScene().Name() : path);
}

void CharacterBehaviour::ResetPlayer() {
    // A checkpoint may bring the blob back while it still crystallises: the
    // rest of the death (colour, hiding, the level reset) must not follow.
    StopSequence(*this, "die");
    SetBodyVisible(true);
    if (_input) _input->SetEnabled(true);
    if (_physics) _physics->SetEnabled(true);
    if (_collider) _collider->SetEnabled(true);
    EnableMovement(true);
    if (_drawCharacter) {
        _drawCharacter->PlayEyeParticles();
        _drawCharacter->CanAnimateEyes = true;
        _drawCharacter->ResetColor();
        _drawCharacter->SetEyeLayer("Player");
        _drawCharacter->SetEyeSortingLayer(_drawCharacter->SpriteProps);
    }
    if (_physics) _physics->Velocity = {};
    if (_input) {
        _input->PlayerHMoveSpeed = 0;
        _input->PlayerHExternalSpeed = 0;
    }
    ResetDashStates();
    ChangeMovementState(MOVEMENTSTATE::NORMAL);
    _isDead = false;
}

}  // namespace sq
