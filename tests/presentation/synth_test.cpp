#include "presentation/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sq::synth {
namespace {

// What makes the music loop: a voice that runs past the end of a wrapping
// buffer sounds at its start exactly as it would have carried on, i.e. the
// wrapped buffer is a longer rendering folded onto one loop length.
TEST(SynthTest, WrappedVoicesFoldOntoTheLoop) {
    const double loop = 0.5;
    Tone tone;
    tone.start = 0.4;
    tone.length = 0.3;
    tone.frequency = 330;
    tone.frequencyEnd = 500;
    tone.fmRatio = 2;
    tone.fmIndex = 2;
    tone.detune = 7;
    Pluck pluck;
    pluck.start = 0.3;
    pluck.length = 0.45;
    Noise noise;
    noise.start = 0.45;
    noise.length = 0.2;
    noise.lowpass = 3000;
    noise.lowpassEnd = 800;

    Buffer wrapped = Silence(loop), longer = Silence(2 * loop);
    Random a(7), b(7);
    Add(wrapped, tone, true);
    Add(wrapped, pluck, a, true);
    Add(wrapped, noise, a, true);
    Add(longer, tone);
    Add(longer, pluck, b);
    Add(longer, noise, b);
    const size_t n = wrapped.size();
    ASSERT_EQ(longer.size(), 2 * n);
    float carried = 0;
    for (size_t i = 0; i < n; ++i) {
        ASSERT_NEAR(wrapped[i], longer[i] + longer[i + n], 1e-6f) << "sample " << i;
        carried = std::max(carried, std::abs(longer[i + n]));
    }
    EXPECT_GT(carried, 0.05f) << "the case must really carry sound past the end";

    // Mixing a rendered note in wraps the same way.
    Buffer note = Silence(0.3);
    Add(note, Tone{});
    Buffer mixed = Silence(loop), flat = Silence(2 * loop);
    Mix(mixed, note, Samples(0.4), 0.5f);
    Mix(flat, note, Samples(0.4), 0.5f);
    for (size_t i = 0; i < n; ++i) ASSERT_NEAR(mixed[i], flat[i] + flat[i + n], 1e-6f);

    // Without wrap the tail is simply dropped.
    Buffer cut = Silence(loop);
    Add(cut, tone);
    for (size_t i = 0; i < Samples(0.4); ++i) ASSERT_EQ(cut[i], 0.0f);
}

// A circular filter starts from the state it ends in, so a filtered loop has
// no seam; a plain one starts from rest and would click at every repeat.
TEST(SynthTest, CircularLowPassHasNoSeam) {
    Buffer square = Silence(0.1);
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 0.8f : -0.8f;
    square.back() = 0.8f;  // the loop ends high and starts low: the filter must carry the state over
    Buffer circular = square;
    LowPass(circular, 500, true);
    float largestStep = 0;
    for (size_t i = 0; i + 1 < circular.size(); ++i)
        largestStep = std::max(largestStep, std::abs(circular[i + 1] - circular[i]));
    EXPECT_LE(std::abs(circular.front() - circular.back()), largestStep);
}

TEST(SynthTest, EnvelopesStartAndEndAtRest) {
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
        Tone t;
        t.length = 0.1;
        t.wave = wave;
        t.volume = 1;
        Buffer b = Silence(0.1);
        Add(b, t);
        EXPECT_EQ(b.front(), 0.0f);
        EXPECT_LT(std::abs(b.back()), 1e-3f);
        float peak = 0;
        for (float s : b) peak = std::max(peak, std::abs(s));
        EXPECT_NEAR(peak, 1.0f, 0.02f);
    }
    EXPECT_NEAR(MidiToHz(69), 440.0f, 1e-3f);
    EXPECT_NEAR(MidiToHz(81), 880.0f, 1e-2f);
}

}  // namespace
}  // namespace sq::synth
