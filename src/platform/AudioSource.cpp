/*
 * Keeps a list of voices for one component and decides from their tracked time when each starts,
 * loops and ends; the device channel merely follows. Play and PlayDelayed replace the single main
 * voice, while PlayOneShot adds voices beside it. Both start sounds through StartVoice, which asks
 * the Audio service for a channel, and a voice goes through EndVoice before removal so that the
 * channel is given back. Advance must run each frame to move time on, and it also passes volume
 * changes to the device.
 */
#include "platform/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace sq {
namespace {

// One-shots beyond this on one source push out the oldest: a buzzing
// trigger must not pile up sounds without end.
constexpr size_t kMaxVoices = 16;

// The same 0..128 scale as DeviceVolume in Audio.cpp, used here only to notice when a volume
// change would reach the device.
int ToDevice(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 128.0f)); }

// Runs during static initialisation; the quoted names are how the registry knows the fields.
const auto kRegistration = ComponentType<AudioSource>("AudioSource")
                               .Field("Clip", &AudioSource::ClipName)
                               .Field("Volume", &AudioSource::Volume)
                               .Field("Pitch", &AudioSource::Pitch)
                               .Field("Loop", &AudioSource::Loop)
                               .Field("PlayOnEnable", &AudioSource::PlayOnEnable);

}  // namespace

// Channels are returned while the service pointer is still set. After OnDestroy, or once the
// service has gone, there is nothing left to do here.
AudioSource::~AudioSource() {
    for (Voice& voice : voices_) EndVoice(voice);
    if (audio_) audio_->Detach(this);
}

void AudioSource::OnCreate() {
    created_ = true;
    voices_.reserve(4);
    // Resolving now makes a wrong clip name show up in the log at creation, not at the first Play.
    MainClip();
}

void AudioSource::OnEnable() {
    if (PlayOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnFrame() {
    // Frame time without the time scale: the device plays at real speed
    // whatever the game's time scale, and the tracked time must match what
    // is heard (music goes on under a paused game).
    Advance(GetTime().unscaledDeltaTime);
}

void AudioSource::OnDestroy() {
    Stop();
    if (audio_) audio_->Detach(this);
    audio_ = nullptr;
}

// A source used without an object has no name to ask for, so created_ guards the call.
std::string AudioSource::ObjectName() const { return created_ ? GetObject().Name() : std::string(); }

void AudioSource::UseAudio(Audio& audio) {
    if (audio_ == &audio) return;
    if (audio_) audio_->Detach(this);
    audio_ = &audio;
    audio_->Attach(this);
}

// Finds the engine's service on first need. Returns null for a source on no object that was never
// given one, so callers check.
Audio* AudioSource::Service() {
    if (!audio_ && OnObject()) UseAudio(GetEngine().GetAudio());
    return audio_;
}

const AudioClip* AudioSource::MainClip() {
    // Looks a name up only when it has changed. It is remembered even when the lookup fails, so a
    // missing clip does not search and warn on every Play.
    if (!ClipName.empty() && ClipName != resolvedName_) {
        resolvedName_ = ClipName;
        Audio* audio = Service();
        const AudioClip* found = audio ? audio->Bank().Find(ClipName) : nullptr;
        if (found) {
            clip = found;
        } else {
            Log::Warning("AudioSource on \"" + ObjectName() + "\": no clip named \"" + ClipName + "\"");
            missingClipLogged_ = true;
        }
    }
    return clip;
}

float AudioSource::EffectiveVolume(const Voice& voice) const {
    float master = audio_ ? audio_->ListenerVolume() : 1.0f;
    // For example, Volume 0.5, scale 1.5 and master 0.8 give 0.6. The scale may exceed 1; the
    // product is clamped afterwards, and a non-finite one is silent.
    float v = std::clamp(Volume, 0.0f, 1.0f) * std::max(voice.volumeScale, 0.0f) * master;
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Needs a voice with a clip. The start is noted in the history even when no channel was available,
// so silent runs record the same effects.
void AudioSource::StartVoice(Voice& voice) {
    voice.started = true;
    voice.delay = 0;
    if (Audio* audio = Service()) {
        float volume = EffectiveVolume(voice);
        voice.channel = audio->StartChannel(*voice.clip, voice.pitch, voice.loop, volume);
        audio->SetChannelPan(voice.channel, PanStereo);
        voice.lastVolume = ToDevice(volume);
        audio->NoteStarted(*voice.clip, OnObject() ? GetTime().frameCount : 0);
    }
}

void AudioSource::EndVoice(Voice& voice) {
    if (audio_ && voice.channel >= 0) audio_->StopChannel(voice.channel);
    // Makes a second call harmless: the channel may by then belong to another voice.
    voice.channel = -1;
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds) {
    // At most one voice is main, so the search stops at the first. A delayed one still waiting is
    // replaced as well.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].main) {
            EndVoice(voices_[i]);
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    const AudioClip* main = MainClip();
    if (!main) {
        if (!missingClipLogged_)
            Log::Warning("AudioSource on \"" + ObjectName() + "\": Play without a clip");
        missingClipLogged_ = true;
        return;
    }
    Voice voice;
    voice.clip = main;
    voice.pitch = Audio::QuantizePitch(Pitch);
    voice.loop = Loop;
    voice.main = true;
    // Seconds of real time with pitch included: a 2 s clip at pitch 2 lasts 1 s.
    voice.duration = static_cast<double>(Audio::PlayedLength(*main, voice.pitch)) / Audio::kMixRate;
    // An empty clip gets no voice; a looping one would make Advance take a remainder by zero.
    if (voice.duration <= 0) return;
    voices_.push_back(voice);
    // A waiting voice holds no channel until its delay is over. StartVoice gets the stored
    // element, since it writes the channel into it.
    if (std::isfinite(seconds) && seconds > 0) voices_.back().delay = seconds;
    else StartVoice(voices_.back());
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on \"" + ObjectName() + "\": PlayOneShot without a clip");
        return;
    }
    Voice voice;
    voice.clip = oneShot;
    voice.volumeScale = std::isfinite(volumeScale) ? volumeScale : 0.0f;
    voice.pitch = Audio::QuantizePitch(Pitch);
    voice.duration = static_cast<double>(Audio::PlayedLength(*oneShot, voice.pitch)) / Audio::kMixRate;
    if (voice.duration <= 0) return;
    if (voices_.size() >= kMaxVoices) {
        // Voices are appended in order, so the first that is not main is the oldest one-shot. The
        // main voice is never pushed out.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.main; });
        if (oldest != voices_.end()) {
            EndVoice(*oldest);
            voices_.erase(oldest);
        }
    }
    voices_.push_back(voice);
    StartVoice(voices_.back());
}

void AudioSource::Stop() {
    for (Voice& voice : voices_) EndVoice(voice);
    voices_.clear();
}

// A delayed voice that has not yet sounded counts as playing.
bool AudioSource::IsPlaying() const { return !voices_.empty(); }

float AudioSource::Time() const {
    for (const Voice& voice : voices_)
        if (voice.main) return voice.started ? static_cast<float>(voice.elapsed * voice.pitch) : 0.0f;
    return 0.0f;
}

void AudioSource::Advance(float seconds) {
    if (std::isfinite(seconds) && seconds > 0) {
        for (size_t i = 0; i < voices_.size();) {
            Voice& voice = voices_[i];
            if (!voice.started) {
                voice.delay -= seconds;
                if (voice.delay > 0) {
                    ++i;
                    continue;
                }
                // The time by which the frame overshot the delay: 0.02 s left and a 0.05 s frame
                // put the voice 0.03 s in. It is read before StartVoice, which resets the delay.
                double late = -voice.delay;
                StartVoice(voice);
                voice.elapsed = late;
            } else {
                voice.elapsed += seconds;
            }
            if (voice.elapsed >= voice.duration) {
                if (voice.loop) {
                    // Keeps the overshoot, even over several loops: 2.3 s of a 1 s clip continues
                    // at 0.3 s.
                    voice.elapsed = std::fmod(voice.elapsed, voice.duration);
                } else {
                    EndVoice(voice);
                    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
                    // Erasing moves the next voice into slot i, so the index stays.
                    continue;
                }
            }
            ++i;
        }
    }
    // Runs even when no time passed, so a changed Volume is still heard.
    RefreshVolumes();
}

void AudioSource::RefreshVolumes() {
    if (!audio_) return;
    for (Voice& voice : voices_) {
        if (voice.channel < 0) continue;
        // Compared in device steps, so a tiny change such as 0.500 to 0.502, both 64, makes no
        // mixer call.
        int device = ToDevice(EffectiveVolume(voice));
        if (device != voice.lastVolume) {
            audio_->SetChannelVolume(voice.channel, EffectiveVolume(voice));
            voice.lastVolume = device;
        }
    }
}

}  // namespace sq
