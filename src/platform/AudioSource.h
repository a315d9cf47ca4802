#pragma once
// A sound emitter on an object: one main clip (Play, PlayDelayed, Stop) and
// any number of overlapping one-shots. Play state and time advance on frame
// time, with or without an audio device.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Object.h"

namespace sq {

class AudioSource : public Component {
public:
    std::string ClipName;       // bank name of the main clip ("music/world1"); designer field "Clip"
    float Volume = 1.0f;        // 0..1
    float Pitch = 1.0f;         // playback speed: 2 is an octave up and half as long
    bool Loop = false;
    bool PlayOnEnable = false;  // start the main clip whenever the source is enabled
    float PanStereo = 0;        // -1 all left .. 1 all right (equal power); read when a clip starts
    // The main clip; set from ClipName through the bank, or directly by code.
    const AudioClip* clip = nullptr;

    AudioSource() = default;
    ~AudioSource() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;

    // Starts (or restarts) the main clip from its beginning.
    void Play();
    // Starts the main clip after `seconds` of frame time.
    void PlayDelayed(float seconds);
    // Plays `oneShot` over whatever plays, at Volume × volumeScale.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void Stop();
    // True while the main clip is waiting or playing, or any one-shot plays.
    bool IsPlaying() const;
    // Position of the main clip in clip seconds; 0 when it is not playing.
    float Time() const;

    // Moves playback on by `seconds`; OnFrame passes each frame's time.
    void Advance(float seconds);
    // The mixer this source plays through. A source on an object uses its
    // engine's on first use; a source made on its own is silent until given one.
    void UseAudio(Audio& audio);

    struct Voice {
        const AudioClip* clip = nullptr;
        float volumeScale = 1.0f;
        float pitch = 1.0f;    // quantised
        bool loop = false;
        bool main = false;     // the Play clip, as opposed to a one-shot
        double delay = 0;      // seconds left before it starts
        double elapsed = 0;    // seconds played
        double duration = 0;   // seconds one pass lasts at this pitch
        int channel = -1;      // device channel, -1 when silent
        int lastVolume = -1;   // what the device channel was last given, in 1/128
        bool started = false;
    };
    // What plays, for the mixer tap and the state dump.
    const std::vector<Voice>& Voices() const { return voices_; }
    float EffectiveVolume(const Voice& voice) const;
    // The owning object's name; empty before the source is created on one.
    std::string ObjectName() const;

private:
    friend class Audio;
    Audio* Service();
    const AudioClip* MainClip();
    void StartVoice(Voice& voice);
    void EndVoice(Voice& voice);
    void RefreshVolumes();

    Audio* audio_ = nullptr;
    std::string resolvedName_;
    bool missingClipLogged_ = false;
    bool created_ = false;
    std::vector<Voice> voices_;
};

}  // namespace sq
