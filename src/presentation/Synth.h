#pragma once
// A small deterministic synthesiser: oscillators, plucked strings, FM bells
// and filtered noise, rendered into sample buffers. The game's sounds and
// music are generated with it at start-up instead of being shipped as files.
//
// Every voice is added into its buffer. With `wrap` a voice that runs past
// the end carries on at the start, so a buffer of exactly one loop's length
// is a seamless loop by construction (its end joins its start as smoothly as
// any two neighbouring samples inside it).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Random.h"

namespace sq::synth {

constexpr int kRate = 44100;  // samples per second

using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

// One oscillator note. Times in seconds, frequencies in Hz.
struct Tone {
    double start = 0;
    double length = 0.2;
    float frequency = 440;
    float frequencyEnd = 0;   // glide target (exponential); 0 = no glide
    float volume = 0.5f;
    Wave wave = Wave::Sine;
    float attack = 0.005f;    // linear rise from silence
    float decay = 0;          // exponential fall-off per second after the attack; 0 = none
    float release = 0.02f;    // linear fade to silence at the end
    float vibratoHz = 0;
    float vibratoDepth = 0;   // fraction of the frequency
    float tremoloHz = 0;
    float tremoloDepth = 0;   // 0..1
    // Frequency modulation, for bells and glass: the modulator runs at
    // frequency × fmRatio; its index falls off with fmDecay per second.
    float fmRatio = 0;
    float fmIndex = 0;
    float fmDecay = 0;
    float detune = 0;         // a second oscillator this many cents sharp (chorus); 0 = none
};

struct Noise {
    double start = 0;
    double length = 0.2;
    float volume = 0.5f;
    float attack = 0.002f;
    float decay = 0;          // exponential fall-off per second
    float release = 0.02f;
    float lowpass = 20000;    // cut-off at the start (Hz)
    float lowpassEnd = 0;     // cut-off at the end (exponential sweep); 0 = fixed
    float highpass = 0;       // Hz; 0 = none
};

struct Pluck {
    double start = 0;
    double length = 0.8;
    float frequency = 220;
    float volume = 0.5f;
    float brightness = 0.5f;  // 0 = dull thump, 1 = bright twang
    float sustain = 0.996f;   // string energy kept per pass (closer to 1 rings longer)
    float release = 0.05f;
};

// Seconds of an empty buffer.
Buffer Silence(double seconds);
size_t Samples(double seconds);

// Renders into `out` (added to what is there). Without wrap, samples past the
// end are dropped.
void Add(Buffer& out, const Tone& tone, bool wrap = false);
void Add(Buffer& out, const Noise& noise, Random& random, bool wrap = false);
void Add(Buffer& out, const Pluck& pluck, Random& random, bool wrap = false);
// `source` added at `offsetSamples` × `gain` (wrapping around `out`).
void Mix(Buffer& out, const Buffer& source, size_t offsetSamples, float gain);

// One-pole low-pass. With `circular` the filter is run over the buffer twice
// so that its state at the start is the state at the end (loops stay seamless).
void LowPass(Buffer& buffer, float cutoffHz, bool circular = false);
// Scales so the loudest sample is `peak`; silence stays silence.
void Normalize(Buffer& buffer, float peak);
// Linear fades over the first and last `seconds`, so a clip starts and ends at rest.
void FadeEdges(Buffer& buffer, double seconds);

// Equal-tempered pitch: MIDI note 69 is A4 = 440 Hz.
float MidiToHz(float note);

}  // namespace sq::synth
