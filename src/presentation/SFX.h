#pragma once
// Effects at a place in the level, each on its own short-lived source object
// that removes itself once the sound is surely over (twice the clip's length
// after it starts). One per scene; the last one created is its scene's
// Instance.
//
// The volume forms take float literals (1.0f): a double would be ambiguous
// between the loop and the pitch forms.
#include <span>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class AudioSource;
struct AudioClip;

class SFX : public Component {
public:
    // ---- designer fields ----
    // An object whose AudioSource settings every one-shot source starts from;
    // empty: a plain source.
    Weak<Object> OneShotAudioTemplate;

    // ---- engine calls ----
    void OnCreate() override;
    void OnDestroy() override;

    // The scene's SFX; null in a scene without one (callers then stay silent).
    static SFX* Instance(Scene& scene);

    // ---- operations ----
    // Each makes a source at (x, y, 0), plays `clip` on it and returns the
    // source (null for a null clip). The "Sound" setting off mutes them.
    AudioSource* PlayAt(const AudioClip* clip, Vec2 position, float volume, bool loop);
    AudioSource* PlayAt(const AudioClip* clip, Vec2 position, float volume, float pitch);
    // Starts after `delay` seconds; the source lives until twice the clip's
    // length after the sound starts, so a long delay is still heard.
    AudioSource* PlayAt(const AudioClip* clip, Vec2 position, float volume, float pitch, float delay);
    // A uniformly random clip of the list, with the pitch form.
    AudioSource* PlayRandomSound(std::span<const AudioClip* const> clips, Vec2 position, float volume, float pitch);
    // A random clip whose name differs from that of clips[lastPlayIndex]
    // (any clip when the index is out of range or every name is the same);
    // its index goes into `lastPlayIndex`.
    AudioSource* PlayNextRandomSound(std::span<const AudioClip* const> clips, int& lastPlayIndex, Vec2 position,
                                     float volume, float pitch);

    // The same by bank name ("sfx/jump"); an unknown name logs and plays nothing.
    AudioSource* PlayAt(const std::string& clipName, Vec2 position, float volume, bool loop);
    AudioSource* PlayAt(const std::string& clipName, Vec2 position, float volume, float pitch);
    AudioSource* PlayAt(const std::string& clipName, Vec2 position, float volume, float pitch, float delay);

    // Clips by bank name, for designer lists of names; unknown names log and
    // are left out (the result keeps the list's order).
    std::vector<const AudioClip*> Clips(std::span<const std::string> names) const;

    // The stereo place of a sound at `position`: -1 the view's left edge .. 1 its right, times kPanReach.
    float PanAt(Vec2 position) const;
    static constexpr float kPanReach = 0.8f;

private:
    AudioSource* Make(const AudioClip* clip, Vec2 position, float volume, float pitch, bool loop, float delay);
    const AudioClip* Lookup(const std::string& clipName) const;
};

}  // namespace sq
