#include "presentation/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sq::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// A sine table read with linear interpolation: a few thousand times cheaper
// than std::sin per sample and far below audible error at this size.
const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}

// Phases are 32-bit fixed point, 2^32 to the cycle: they wrap by themselves
// and index the table with a shift, several times cheaper per sample than
// floating-point phases that need a floor.
using Phase = uint32_t;
constexpr double kPhaseUnit = 4294967296.0;  // one cycle
constexpr int kFracBits = 32 - kTableBits;
constexpr float kFracScale = 1.0f / static_cast<float>(1u << kFracBits);

inline Phase ToPhase(double cycles) {
    // Through a signed 64-bit value so negative offsets wrap too.
    return static_cast<Phase>(static_cast<int64_t>(cycles * kPhaseUnit));
}

inline float SineAt(Phase phase) {
    const auto& table = SineTable();
    const Phase k = phase >> kFracBits;
    const float f = static_cast<float>(phase & ((1u << kFracBits) - 1)) * kFracScale;
    return table[k] + (table[k + 1] - table[k]) * f;
}

template <Wave kWave>
inline float Oscillate(Phase phase) {
    if constexpr (kWave == Wave::Sine) return SineAt(phase);
    const float p = static_cast<float>(phase) * static_cast<float>(1.0 / kPhaseUnit);
    if constexpr (kWave == Wave::Triangle) return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    if constexpr (kWave == Wave::Square) return phase < 0x80000000u ? 1.0f : -1.0f;
    return 2.0f * p - 1.0f;
}

// One-pole coefficient for a cut-off: a cheap, monotonic stand-in for
// 1 - exp(-2 pi fc / rate) that stays in (0, 1).
inline float OnePole(float cutoffHz) {
    float w = static_cast<float>(kTwoPi) * std::max(cutoffHz, 1.0f) / kRate;
    return w / (1.0f + w);
}

// Writes sample i of a voice that starts at `first`.
class Writer {
public:
    Writer(Buffer& out, size_t first, bool wrap) : out_(out), first_(first), wrap_(wrap) {}
    // False once a non-wrapping voice has run off the end.
    bool Put(size_t i, float value) {
        size_t at = first_ + i;
        if (at >= out_.size()) {
            if (!wrap_ || out_.empty()) return false;
            at %= out_.size();
        }
        out_[at] += value;
        return true;
    }

private:
    Buffer& out_;
    size_t first_;
    bool wrap_;
};

// Attack ramp and end fade shared by every voice.
inline float Edges(size_t i, size_t n, size_t attack, size_t release) {
    float env = 1.0f;
    if (attack > 0 && i < attack) env = static_cast<float>(i) / static_cast<float>(attack);
    // Reaches exactly zero on the voice's last sample.
    size_t left = n - i;
    if (release > 0 && left <= release) env *= static_cast<float>(left - 1) / static_cast<float>(release);
    return env;
}

}  // namespace

size_t Samples(double seconds) { return seconds > 0 ? static_cast<size_t>(std::llround(seconds * kRate)) : 0; }

Buffer Silence(double seconds) { return Buffer(Samples(seconds), 0.0f); }

float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

namespace {

// The per-sample loop of a tone, one copy per waveform. Everything it reads
// is a local: a float parameter read through a reference would be reloaded
// after every store into the output.
template <Wave kWave>
void RenderTone(Buffer& out, const Tone& tone, bool wrap) {
    const size_t n = Samples(tone.length);
    const size_t attack = Samples(tone.attack);
    const size_t release = Samples(tone.release);
    float* const data = out.data();
    const size_t size = out.size();
    const size_t first = Samples(tone.start);
    const double glide = tone.frequencyEnd > 0 && n > 0
                             ? std::pow(static_cast<double>(tone.frequencyEnd) / tone.frequency, 1.0 / static_cast<double>(n))
                             : 1.0;
    const float decayStep = tone.decay > 0 ? std::exp(-tone.decay / kRate) : 1.0f;
    const float fmDecayStep = tone.fmDecay > 0 ? std::exp(-tone.fmDecay / kRate) : 1.0f;
    const double detuneRatio = tone.detune != 0 ? std::exp2(tone.detune / 1200.0) : 1.0;
    const float attackScale = attack > 0 ? 1.0f / static_cast<float>(attack) : 0.0f;
    const float releaseScale = release > 0 ? 1.0f / static_cast<float>(release) : 0.0f;
    constexpr double kCyclesPerHz = 1.0 / kRate;
    const float volume = tone.volume;
    const float vibratoDepth = tone.vibratoDepth, tremoloDepth = tone.tremoloDepth;
    const Phase vibratoStep = ToPhase(tone.vibratoHz * kCyclesPerHz);
    const Phase tremoloStep = ToPhase(tone.tremoloHz * kCyclesPerHz);
    const double fmRatio = tone.fmRatio;
    const bool vibrato = vibratoDepth > 0, tremolo = tremoloDepth > 0;
    const bool fm = tone.fmIndex > 0, chorus = tone.detune != 0, gliding = glide != 1.0;
    // Below this the voice is inaudible under anything else playing.
    constexpr float kSilent = 1e-3f;
    double cycles = tone.frequency * kCyclesPerHz;  // per sample
    Phase phase = 0, phase2 = 0x40000000u, modPhase = 0, vibratoPhase = 0, tremoloPhase = 0x40000000u;
    Phase inc = ToPhase(cycles), inc2 = ToPhase(cycles * detuneRatio), modInc = ToPhase(cycles * fmRatio);
    float decay = 1.0f, fmIndex = tone.fmIndex / static_cast<float>(kTwoPi);
    for (size_t i = 0; i < n; ++i) {
        size_t at = first + i;
        if (at >= size) {
            if (!wrap || size == 0) break;
            at %= size;
        }
        if (vibrato || gliding) {
            double c = cycles;
            if (vibrato) {
                c *= 1.0 + vibratoDepth * SineAt(vibratoPhase);
                vibratoPhase += vibratoStep;
            }
            inc = ToPhase(c);
            inc2 = ToPhase(c * detuneRatio);
            modInc = ToPhase(c * fmRatio);
            cycles *= glide;
        }
        Phase offset = 0;
        if (fm) {
            offset = ToPhase(fmIndex * SineAt(modPhase));
            modPhase += modInc;
            fmIndex *= fmDecayStep;
        }
        float v = Oscillate<kWave>(phase + offset);
        if (chorus) {
            v = 0.5f * (v + Oscillate<kWave>(phase2 + offset));
            phase2 += inc2;
        }
        phase += inc;
        float env = decay * volume;
        if (i < attack) env *= static_cast<float>(i) * attackScale;
        const size_t left = n - i;
        if (left <= release) env *= static_cast<float>(left - 1) * releaseScale;
        if (tremolo) {
            env *= 1.0f - tremoloDepth * 0.5f * (1.0f - SineAt(tremoloPhase));
            tremoloPhase += tremoloStep;
        }
        data[at] += v * env;
        if (i >= attack) {
            decay *= decayStep;
            if (decay < kSilent) break;
        }
    }
}

}  // namespace

void Add(Buffer& out, const Tone& tone, bool wrap) {
    switch (tone.wave) {
        case Wave::Sine: RenderTone<Wave::Sine>(out, tone, wrap); break;
        case Wave::Triangle: RenderTone<Wave::Triangle>(out, tone, wrap); break;
        case Wave::Square: RenderTone<Wave::Square>(out, tone, wrap); break;
        case Wave::Saw: RenderTone<Wave::Saw>(out, tone, wrap); break;
    }
}

void Add(Buffer& out, const Noise& noise, Random& random, bool wrap) {
    const size_t n = Samples(noise.length);
    const size_t attack = Samples(noise.attack);
    const size_t release = Samples(noise.release);
    Writer writer(out, Samples(noise.start), wrap);
    const bool sweep = noise.lowpassEnd > 0 && n > 0;
    const double sweepStep = sweep ? std::pow(static_cast<double>(noise.lowpassEnd) / noise.lowpass, 1.0 / static_cast<double>(n)) : 1.0;
    const float decayStep = noise.decay > 0 ? std::exp(-noise.decay / kRate) : 1.0f;
    const float high = noise.highpass > 0 ? OnePole(noise.highpass) : 0.0f;
    double cutoff = noise.lowpass;
    float low = OnePole(noise.lowpass);
    float lp = 0, hpState = 0, decay = 1.0f;
    for (size_t i = 0; i < n; ++i) {
        float x = random.Value() * 2.0f - 1.0f;
        if (sweep) {
            low = OnePole(static_cast<float>(cutoff));
            cutoff *= sweepStep;
        }
        lp += low * (x - lp);
        float y = lp;
        if (high > 0) {
            hpState += high * (y - hpState);
            y -= hpState;
        }
        if (!writer.Put(i, y * Edges(i, n, attack, release) * decay * noise.volume)) break;
        if (i >= attack) decay *= decayStep;
    }
}

void Add(Buffer& out, const Pluck& pluck, Random& random, bool wrap) {
    // A plucked string (a delay line of noise, averaged as it goes round):
    // the noise burst is tuned by the line's length and mellows as it rings.
    const size_t n = Samples(pluck.length);
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / std::max(pluck.frequency, 20.0f))));
    Buffer line(period);
    const float smooth = 0.1f + 0.9f * std::clamp(pluck.brightness, 0.0f, 1.0f);
    float state = 0;
    for (float& s : line) {
        state += smooth * ((random.Value() * 2.0f - 1.0f) - state);
        s = state;
    }
    // The burst is lop-sided after filtering; a DC offset would thump.
    float mean = 0;
    for (float s : line) mean += s;
    mean /= static_cast<float>(period);
    for (float& s : line) s -= mean;

    const size_t attack = Samples(0.002);
    const size_t release = Samples(pluck.release);
    Writer writer(out, Samples(pluck.start), wrap);
    size_t p = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t next = p + 1 == period ? 0 : p + 1;
        float y = line[p];
        line[p] = pluck.sustain * 0.5f * (line[p] + line[next]);
        p = next;
        if (!writer.Put(i, y * Edges(i, n, attack, release) * pluck.volume)) break;
    }
}

void Mix(Buffer& out, const Buffer& source, size_t offsetSamples, float gain) {
    const size_t n = out.size();
    if (n == 0) return;
    size_t at = offsetSamples % n;
    for (size_t i = 0; i < source.size();) {
        // Runs up to the end of `out`, then round to its start.
        const size_t run = std::min(source.size() - i, n - at);
        for (size_t k = 0; k < run; ++k) out[at + k] += source[i + k] * gain;
        i += run;
        at = 0;
    }
}

void LowPass(Buffer& buffer, float cutoffHz, bool circular) {
    const float a = OnePole(cutoffHz);
    float y = 0;
    if (circular)
        for (float x : buffer) y += a * (x - y);
    for (float& x : buffer) {
        y += a * (x - y);
        x = y;
    }
}

void Normalize(Buffer& buffer, float peak) {
    float loudest = 0;
    for (float s : buffer) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const float gain = peak / loudest;
    for (float& s : buffer) s *= gain;
}

void FadeEdges(Buffer& buffer, double seconds) {
    const size_t n = std::min(Samples(seconds), buffer.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        buffer[i] *= g;
        buffer[buffer.size() - 1 - i] *= g;
    }
}

}  // namespace sq::synth
