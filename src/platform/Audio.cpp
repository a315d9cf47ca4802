/*
 * Turns clips into audible sound for the attached AudioSource components and holds what they
 * share: the bank, the master volume, the device channels and a ring of recently started sounds. A
 * clip is first rendered to mono float at kMixRate for its pitch, then converted to the device's
 * rate, format and channel count as a chunk that SDL_mixer plays. MixInto takes the same rendered
 * samples but places them by each voice's tracked time, so it works without a device. Both caches
 * are keyed by clip address and pitch step, and are emptied together once the bank's version
 * changes.
 */
#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/StateDump.h"

namespace sq {
namespace {

constexpr float kMinPitch = 0.05f;  // slower than this a clip would last minutes
constexpr float kMaxPitch = 4.0f;
constexpr int kPitchSteps = 100;     // cache steps per unit of pitch
constexpr int kDeviceBufferFrames = 1024;  // ~23 ms at 44.1 kHz: low latency without underruns

// Linear interpolation; reading past the end gives silence, so a sped-up or
// slowed clip ends cleanly on its padded last frame.
void Resample(std::span<const float> in, double step, std::vector<float>& out, size_t outLength) {
    out.assign(outLength, 0.0f);
    const size_t n = in.size();
    for (size_t i = 0; i < outLength; ++i) {
        // The position is multiplied out afresh for each sample, so rounding does not build up
        // over a long clip. With the input {0, 1}, step 0.5 and length 4 the output is 0, 0.5, 1,
        // 0.5: the last value fades towards the silence past the end.
        double x = static_cast<double>(i) * step;
        size_t k = static_cast<size_t>(x);
        if (k >= n) break;
        float f = static_cast<float>(x - static_cast<double>(k));
        float a = in[k];
        float b = k + 1 < n ? in[k + 1] : 0.0f;
        out[i] = a + (b - a) * f;
    }
}

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64; values outside the range are clamped.
int DeviceVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct Audio::Impl {
    using Key = std::pair<const AudioClip*, int>;

    // Set only once the device is open and its format accepted. Channel calls check it first,
    // since SDL_mixer must not be used without an open device.
    bool device = false;
    int deviceRate = kMixRate;
    Uint16 deviceFormat = AUDIO_F32SYS;
    int deviceChannels = 2;
    float master = 1.0f;
    SoundBank bank;
    uint64_t cachedBankVersion = 0;
    // Two stages of the same sound: rendered is mono float at kMixRate, chunks is that data in the
    // device's layout. The chunks are owned here and must go through Mix_FreeChunk.
    std::map<Key, std::vector<float>> rendered;
    std::map<Key, Mix_Chunk*> chunks;
    // Set by StartChannel and cleared only by StopChannel. A channel whose sound has run out
    // therefore stays reserved until its source ends the voice, and no other voice can take it
    // over in between.
    std::array<bool, kChannels> channelTaken{};
    // Not owned. A source must detach before it dies, or the loops over this list would follow a
    // dangling pointer.
    std::vector<AudioSource*> sources;
    std::array<StartedEffect, kHistory> history{};
    // The slot written next; once historyCount has reached kHistory it is also the oldest entry.
    int historyNext = 0;
    int historyCount = 0;

    // The pitch step as a whole number, exact enough for a map key: 1.234 becomes 1.23 and then
    // 123. Rounding matters because the float product may fall just below the whole number.
    static int Bucket(float pitch) { return static_cast<int>(std::lround(QuantizePitch(pitch) * kPitchSteps)); }

    void FreeChunks() {
        // Channels read straight from the chunk buffers, so all of them (-1) are halted before
        // anything is freed.
        if (device) Mix_HaltChannel(-1);
        for (auto& [key, chunk] : chunks) Mix_FreeChunk(chunk);
        chunks.clear();
    }

    // A clip replaced in the bank must not keep playing from stale copies.
    void CheckBank() {
        if (cachedBankVersion == bank.Version()) return;
        FreeChunks();
        // This ends the life of spans handed out by Rendered for resampled clips, so none may be
        // kept across a bank change.
        rendered.clear();
        cachedBankVersion = bank.Version();
    }

    // Builds a chunk from samples at kMixRate, or returns null for an empty clip, one too large,
    // or a failed allocation. The memory comes from SDL_malloc because Mix_FreeChunk releases it
    // with SDL's own allocator.
    Mix_Chunk* MakeChunk(std::span<const float> mono) {
        std::vector<float> atRate;
        std::span<const float> source = mono;
        if (deviceRate != kMixRate) {
            // For a 48000 Hz device the step is 44100 / 48000 = 0.91875, so 44100 input samples
            // become about 48000 frames.
            double step = static_cast<double>(kMixRate) / deviceRate;
            size_t length = static_cast<size_t>(std::ceil(static_cast<double>(mono.size()) / step));
            Resample(mono, step, atRate, length);
            source = atRate;
        }
        const size_t frames = source.size();
        // The constructor accepts only 16-bit integer and 32-bit float output, so whatever is not
        // the first takes 4 bytes.
        const size_t bytesPerSample = deviceFormat == AUDIO_S16SYS ? 2 : 4;
        const size_t bytes = frames * static_cast<size_t>(deviceChannels) * bytesPerSample;
        // The bound keeps the byte count within a positive 32-bit integer, so the cast to Uint32
        // for alen loses nothing.
        if (frames == 0 || bytes > 0x7fffffffu) return nullptr;
        auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes));
        if (!buffer) return nullptr;
        for (size_t i = 0; i < frames; ++i) {
            // Without the clamp, a sample above 1 would overflow the 16-bit conversion below.
            float v = std::clamp(source[i], -1.0f, 1.0f);
            for (int c = 0; c < deviceChannels; ++c) {
                // Samples are interleaved and the mono value is repeated for each channel. In
                // stereo float, frame 3 of channel 1 sits at byte (3 * 2 + 1) * 4 = 28.
                size_t at = (i * static_cast<size_t>(deviceChannels) + static_cast<size_t>(c)) * bytesPerSample;
                if (deviceFormat == AUDIO_S16SYS) {
                    auto s = static_cast<Sint16>(std::lround(v * 32767.0f));
                    std::memcpy(buffer + at, &s, 2);
                } else {
                    std::memcpy(buffer + at, &v, 4);
                }
            }
        }
        auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
        if (!chunk) {
            SDL_free(buffer);
            return nullptr;
        }
        // allocated = 1: Mix_FreeChunk frees the buffer with the chunk.
        chunk->allocated = 1;
        chunk->abuf = buffer;
        chunk->alen = static_cast<Uint32>(bytes);
        // Voices with the same clip and pitch share one chunk, so loudness is set on the channel
        // and the chunk stays at full volume.
        chunk->volume = MIX_MAX_VOLUME;
        return chunk;
    }
};

// Each failure undoes what was opened so far and returns with device still false, which leaves a
// working silent service.
Audio::Audio(bool openDevice) : impl_(std::make_unique<Impl>()) {
    impl_->cachedBankVersion = impl_->bank.Version();
    if (!openDevice) {
        Log::Info("audio: no device (not requested), running silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no device (") + SDL_GetError() + "), running silent");
        return;
    }
    // The mixer works in float; SDL converts to whatever the hardware takes.
    if (Mix_OpenAudioDevice(kMixRate, AUDIO_F32SYS, 2, kDeviceBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        Log::Warning(std::string("audio: no device (") + Mix_GetError() + "), running silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The open flags allow another rate and channel count than requested, so the real values are
    // read back for MakeChunk.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate <= 0 || channels <= 0 || (format != AUDIO_F32SYS && format != AUDIO_S16SYS)) {
        Log::Warning("audio: no device (unusable output format), running silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    impl_->device = true;
    impl_->deviceRate = rate;
    impl_->deviceFormat = format;
    impl_->deviceChannels = channels;
    // The mixer starts with fewer channels; this makes the indices 0..31 valid, matching
    // channelTaken.
    Mix_AllocateChannels(kChannels);
}

// Sources may outlive the service, so their pointer and channels are cleared first; otherwise
// their own cleanup would call into a destroyed object. The chunks are freed while the mixer is
// still open.
Audio::~Audio() {
    for (AudioSource* source : impl_->sources) {
        source->audio_ = nullptr;
        for (auto& voice : source->voices_) voice.channel = -1;
    }
    impl_->sources.clear();
    if (impl_->device) {
        impl_->FreeChunks();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool Audio::HasDevice() const { return impl_->device; }
SoundBank& Audio::Bank() { return impl_->bank; }
const SoundBank& Audio::Bank() const { return impl_->bank; }

void Audio::SetListenerVolume(float volume) {
    // A NaN or infinite volume becomes silence. The refresh then carries the new master to
    // channels already playing.
    impl_->master = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    for (AudioSource* source : impl_->sources) source->RefreshVolumes();
}

float Audio::ListenerVolume() const { return impl_->master; }

// Zero and negative pitches are raised to 0.05, so the step is at least 5 and the lengths computed
// from it never divide by zero. A non-finite pitch plays as normal speed.
float Audio::QuantizePitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    float p = std::clamp(pitch, kMinPitch, kMaxPitch);
    return static_cast<float>(std::lround(p * kPitchSteps)) / kPitchSteps;
}

size_t Audio::PlayedLength(const AudioClip& clip, float pitch) {
    const int bucket = Impl::Bucket(pitch);
    if (clip.sampleRate <= 0) return 0;
    if (clip.sampleRate == kMixRate && bucket == kPitchSteps) return clip.samples.size();
    // Input samples used per output sample: a 22050 Hz clip at pitch 1 gives 0.5, so 1000 samples
    // last 2000. The small subtraction below stops rounding noise from pushing an exact result up
    // by one.
    double speed = static_cast<double>(clip.sampleRate) * bucket / (static_cast<double>(kMixRate) * kPitchSteps);
    return static_cast<size_t>(std::ceil(static_cast<double>(clip.samples.size()) / speed - 1e-9));
}

std::span<const float> Audio::Rendered(const AudioClip& clip, float pitch) {
    impl_->CheckBank();
    const int bucket = Impl::Bucket(pitch);
    // Nothing to resample, so the span points at the clip's own samples and no copy is cached.
    if (clip.sampleRate == kMixRate && bucket == kPitchSteps) return clip.samples;
    if (clip.sampleRate <= 0) return {};
    Impl::Key key{&clip, bucket};
    auto it = impl_->rendered.find(key);
    if (it == impl_->rendered.end()) {
        std::vector<float> out;
        // Must stay the same formula as the speed in PlayedLength; if they differed, the clip
        // would be cut short or padded with silence.
        double step = static_cast<double>(clip.sampleRate) * bucket / (static_cast<double>(kMixRate) * kPitchSteps);
        Resample(clip.samples, step, out, PlayedLength(clip, pitch));
        it = impl_->rendered.emplace(key, std::move(out)).first;
    }
    // Map entries do not move when others are added, so earlier spans survive rendering more
    // clips.
    return it->second;
}

void Audio::MixInto(std::vector<float>& out, int frames) {
    out.assign(static_cast<size_t>(std::max(frames, 0)), 0.0f);
    for (AudioSource* source : impl_->sources) {
        for (const AudioSource::Voice& voice : source->Voices()) {
            // Voices still waiting out a delay add nothing.
            if (!voice.started || !voice.clip) continue;
            std::span<const float> samples = Rendered(*voice.clip, voice.pitch);
            if (samples.empty()) continue;
            const float gain = source->EffectiveVolume(voice);
            // Tracked seconds become a sample index: 0.5 s is sample 22050. It is a local copy, so
            // reading ahead leaves the voice where it was.
            size_t at = static_cast<size_t>(voice.elapsed * kMixRate);
            for (size_t i = 0; i < out.size(); ++i, ++at) {
                if (at >= samples.size()) {
                    if (!voice.loop) break;
                    at %= samples.size();
                }
                out[i] += samples[at] * gain;
            }
        }
    }
}

std::vector<Audio::StartedEffect> Audio::RecentEffects() const {
    std::vector<StartedEffect> out;
    out.reserve(static_cast<size_t>(impl_->historyCount));
    // Adding kHistory keeps the value from going negative before the remainder: next 3 and count 3
    // give 0, next 3 and count 16 give 3.
    int first = (impl_->historyNext - impl_->historyCount + kHistory) % kHistory;
    for (int i = 0; i < impl_->historyCount; ++i) out.push_back(impl_->history[static_cast<size_t>((first + i) % kHistory)]);
    return out;
}

void Audio::DumpState(StateDump& root) const {
    // Nothing here depends on whether a device is open: a headless run and
    // a run with sound must dump the same document.
    StateDump audio = root.Child("audio");
    audio.Set("listenerVolume", impl_->master);
    for (const AudioSource* source : impl_->sources) {
        for (const AudioSource::Voice& voice : source->Voices()) {
            if (!voice.clip) continue;
            StateDump entry = audio.Append("playing");
            entry.Set("clip", voice.clip->name);
            entry.Set("object", source->ObjectName());
            // Position within the clip rather than time since the start: 2 s at pitch 1.5 reads 3.
            entry.Set("time", voice.started ? voice.elapsed * voice.pitch : 0.0);
            entry.Set("volume", source->EffectiveVolume(voice));
            entry.Set("loop", voice.loop);
            if (!voice.started) entry.Set("delay", voice.delay);
        }
    }
    for (const StartedEffect& effect : RecentEffects()) {
        StateDump entry = audio.Append("recentEffects");
        entry.Set("name", effect.clip ? effect.clip->name : std::string());
        entry.Set("frame", effect.frame);
    }
}

void Audio::Attach(AudioSource* source) {
    if (std::find(impl_->sources.begin(), impl_->sources.end(), source) == impl_->sources.end())
        impl_->sources.push_back(source);
}

void Audio::Detach(AudioSource* source) {
    auto& s = impl_->sources;
    s.erase(std::remove(s.begin(), s.end(), source), s.end());
}

// Takes the lowest free channel and reuses the cached chunk or builds it. The channel is marked
// taken only after playback has begun, so a failed start does not use one up.
int Audio::StartChannel(const AudioClip& clip, float pitch, bool loop, float volume) {
    if (!impl_->device) return -1;
    impl_->CheckBank();
    int channel = -1;
    for (int c = 0; c < kChannels; ++c)
        if (!impl_->channelTaken[static_cast<size_t>(c)]) {
            channel = c;
            break;
        }
    if (channel < 0) return -1;
    Impl::Key key{&clip, Impl::Bucket(pitch)};
    auto it = impl_->chunks.find(key);
    if (it == impl_->chunks.end()) {
        Mix_Chunk* chunk = impl_->MakeChunk(Rendered(clip, pitch));
        if (!chunk) return -1;
        it = impl_->chunks.emplace(key, chunk).first;
    }
    // Set before playing, so the sound does not begin at the level left by the channel's previous
    // user.
    Mix_Volume(channel, DeviceVolume(volume));
    if (Mix_PlayChannel(channel, it->second, loop ? -1 : 0) < 0) return -1;
    impl_->channelTaken[static_cast<size_t>(channel)] = true;
    return channel;
}

void Audio::SetChannelVolume(int channel, float volume) {
    if (!impl_->device || channel < 0 || channel >= kChannels) return;
    Mix_Volume(channel, DeviceVolume(volume));
}

void Audio::SetChannelPan(int channel, float pan) {
    // Callers may pass on the -1 of a silent start; it is ignored here.
    if (!impl_->device || channel < 0 || channel >= kChannels) return;
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Maps -1..1 to 0..90 degrees, with cosine for left and sine for right. The factor of root 2
    // brings the middle (0.707 each) to 255 on both sides; at pan 0.5 the left is about 138 and
    // the right is capped at 255.
    const float angle = (p + 1) * 0.25f * 3.14159265f;
    const auto side = [](float g) { return static_cast<Uint8>(std::lround(255 * std::clamp(g * 1.41421356f, 0.0f, 1.0f))); };
    Mix_SetPanning(channel, side(std::cos(angle)), side(std::sin(angle)));
}

// Clears the reservation even when the sound has already run out, which is what makes the channel
// available again.
void Audio::StopChannel(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    if (impl_->device && impl_->channelTaken[static_cast<size_t>(channel)]) Mix_HaltChannel(channel);
    impl_->channelTaken[static_cast<size_t>(channel)] = false;
}

// Overwrites the oldest entry once the ring is full.
void Audio::NoteStarted(const AudioClip& clip, uint64_t frame) {
    impl_->history[static_cast<size_t>(impl_->historyNext)] = {&clip, frame};
    impl_->historyNext = (impl_->historyNext + 1) % kHistory;
    impl_->historyCount = std::min(impl_->historyCount + 1, kHistory);
}

}  // namespace sq
