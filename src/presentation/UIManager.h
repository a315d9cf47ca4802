#pragma once
// The heads-up display of a level scene: the level caption, the row of
// essence icons with their pulses and the celebration when every essence is
// in, the pause button, the video-hint button, the touch-control layout
// choice and the special-level gate's place. The "HUD" prefab carries it;
// every level places one.
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Easing.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "progression/ILevelHud.h"

namespace sq {

class GameManager;
class UiButton;
class UiImage;
class UiLabel;
class UiRect;

// What the hint button asks of the video-hint player when pressed.
struct VideoHintRequest {
    std::string clip;
    int checkpoint = 0;
    bool isFree = false;  // the free face was showing (no rewarded video first)
};

// The special-level gate under the HUD's gate parent (its controller comes
// with the bonus levels).
class ISpecialLevelGate {
public:
    virtual ~ISpecialLevelGate() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void GetPlayer() = 0;  // the gate swallows the blob
};

class UIManager : public Singleton<UIManager>, public ILevelHud {
public:
    // ---- designer fields ----
    int currentCheckpointID = 0;                  // set by the checkpoints: whose hint is offered
    Weak<Object> PanelParent;                     // parent of the essence icons
    std::string UICollectible = "HudEssence";     // prefab of one icon
    std::vector<std::string> NotCollectedSprite;  // icon textures by drawn index; empty: the drawn orb
    std::vector<std::string> CollectedSprite;
    Color NotCollectedColor{1, 1, 1, 0.3f};
    Color CollectedColor{1, 0.8f, 0.3f, 1};
    bool DoEndLevelCelebration = true;
    float CelebrationDelay = 1;  // seconds before the celebration's pulses
    Weak<Object> iconPlate;      // the soft plate behind the icon row
    Weak<Object> levelName;      // the caption's label
    Weak<Object> pauseButton;
    Weak<Object> buttonHint, freeVideo, rewardVideo;
    Weak<Object> animParent;  // holds the special-level gate

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;
    void DumpState(StateDump& root) const override;

    // ---- the essence icons ----
    void SetupCollectibleUI(int noCollectibles) override;
    void UpdateLevelCollectiblesUI(const Level& level) override;
    void CelebratePulseUINodes() override;
    int IconCount() const { return static_cast<int>(_collectibleSprites.size()); }
    bool HasUISprite(int pos) const;
    // Where icon `pos` is in the world (z 0): where a collected essence flies.
    Vec3 GetWorldSpaceTarget(int pos) const;
    void PulseUINode(int pos, float scale, float time, EaseType ease, bool update);
    void PulseUINodeColor(int pos);
    void ReturnScaleUINode(int pos);
    void OscillateUINode(int pos);
    // Fades the icons out (pause) or back in over 0.8 s of real time.
    void OnPause(bool pause) { Hide(pause); }
    void Hide(bool pause);

    // ---- controls and buttons ----
    // Swipe-dash layout (true) or the dash button (false) on the touch controls.
    void ShowInput(bool isSwipeDash);
    // The pause button's press: the game manager pauses (or resumes) the game.
    void PauseGame();
    Event<> PauseRequested;

    // ---- the video hint ----
    void SetupVideo(const std::string& clip, bool isFree, int checkpoint);
    void SwitchToFree();
    void HideButtonHint();
    void PlayVideo();
    // The rewarded video before a hint was watched through.
    void OnHintRewarded();
    Event<const VideoHintRequest&> VideoHintRequested;

    // ---- the special-level gate ----
    void OpenAnim();
    void CloseAnim();
    void CloseGate();
    void GetPlayer();

    // "Level W.L" for a level scene ("World-W-L"), else the scene's own name.
    static std::string Caption(const std::string& sceneName);
    int Celebrations() const { return celebrations_; }

private:
    struct Icon {
        Weak<Object> object;
        UiRect* rect = nullptr;
        UiImage* image = nullptr;
        int pulses = 0;
        bool collected = false;
    };
    Sequence Celebrate();
    Sequence Pulse(int pos, float scale, float time, EaseType ease, bool update);
    Sequence PulseColor(int pos);
    Sequence ReturnScale(int pos);
    Sequence FadeIcons(float alpha);
    void DrawIcon(int pos, bool collected);
    ISpecialLevelGate* Gate() const;
    static void Show(const Weak<Object>& object, bool show);

    std::vector<int> _chosenSpritePositions;
    std::vector<Icon> _collectibleSprites;
    SequenceHandle _pulseTween;
    std::vector<std::string> pulseKinds_;  // "pulse0", "pulse1" ... made once per row
    std::string hintClip_;
    bool hintFree_ = false;
    bool hidden_ = false;
    int celebrations_ = 0;
    Event<>::Token pauseToken_ = 0;
    Weak<GameManager> game_;
    Event<bool>::Token gamePauseToken_ = 0;
};

}  // namespace sq
