#pragma once
// The audio service: the output device (when one opens), the clip bank, the
// master volume and a software mixer tap.
//
// Playback state lives in the AudioSource components and advances on frame
// time, never on the device's clock, so a run with no device (headless,
// tests, a machine without sound) behaves exactly like one with a device;
// the device only makes it audible.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/SoundBank.h"

namespace sq {

class AudioSource;
class StateDump;

class Audio {
public:
    // Rate of every clip as played and of the mixer tap (samples per second).
    static constexpr int kMixRate = 44100;
    // Clips are played through as many device channels at most; sounds
    // started beyond that are tracked but not heard.
    static constexpr int kChannels = 32;
    // Effects remembered for the state dump.
    static constexpr int kHistory = 16;

    // Opens the device when asked; without one it logs one line and runs silent.
    explicit Audio(bool openDevice);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool HasDevice() const;
    SoundBank& Bank();
    const SoundBank& Bank() const;

    // Master volume (0..1) over every source.
    void SetListenerVolume(float volume);
    float ListenerVolume() const;

    // Pitches are played in steps of 1/100, so a pitch sweep does not fill the
    // cache with near-copies of one clip.
    static float QuantizePitch(float pitch);
    // Samples at kMixRate that `clip` lasts when played at `pitch`.
    static size_t PlayedLength(const AudioClip& clip, float pitch);
    // The clip as played at `pitch`: mono at kMixRate, resampled when needed,
    // cached per clip and pitch step. The span stays valid until the bank changes.
    std::span<const float> Rendered(const AudioClip& clip, float pitch);

    // Mixer tap: the next `frames` mono samples (kMixRate) of everything
    // playing now, from where each sound is, with source and master volumes.
    // Reading it does not move playback on.
    void MixInto(std::vector<float>& out, int frames);

    struct StartedEffect {
        const AudioClip* clip = nullptr;
        uint64_t frame = 0;
    };
    // The last kHistory sounds started, oldest first.
    std::vector<StartedEffect> RecentEffects() const;
    // "audio": master volume, what plays, the recent effects.
    void DumpState(StateDump& root) const;

    // ---- used by AudioSource ----
    void Attach(AudioSource* source);
    void Detach(AudioSource* source);
    // Plays on a free device channel; -1 when silent (no device, none free).
    int StartChannel(const AudioClip& clip, float pitch, bool loop, float volume);
    void SetChannelVolume(int channel, float volume);
    // -1 left .. 1 right, equal power (the middle keeps both sides whole).
    void SetChannelPan(int channel, float pan);
    void StopChannel(int channel);
    void NoteStarted(const AudioClip& clip, uint64_t frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sq
