/*
 * Synthesises the game's effects and music from recipes of tones, noise and plucked strings.
 * Generate is the hub: it seeds a Random from the clip's name, looks the name up among the effects
 * and then the music styles, and either calls the recipe function or has a Track compose an
 * eight-bar loop. Fill and Provide connect it to a SoundBank, the first making clips at once and
 * the second on demand. All draws for a clip come from its one Random, so their order is part of
 * the sound.
 */
#include "presentation/SoundLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>

#include "presentation/Synth.h"

namespace sq {
namespace {

using synth::Buffer;
using synth::Noise;
using synth::Pluck;
using synth::Tone;
using synth::Wave;

constexpr float kEffectPeak = 0.85f;  // headroom so overlapping effects rarely clip
constexpr float kMusicPeak = 0.7f;    // music sits under the effects
constexpr double kEdgeFade = 0.002;   // seconds: keeps every effect free of start/end clicks

// Each clip has its own noise stream, seeded from its name, so adding or
// reordering clips never changes another clip's sound.
uint64_t SeedFor(std::string_view name) {
    // Xor before multiply makes the seed depend on the order of the characters as well as on which
    // they are, and unsigned overflow simply wraps. Changing anything here reseeds every clip, so
    // the melodies change too.
    uint64_t h = 1469598103934665603ull;
    for (char c : name) {
        // The cast gives the same seed whether the platform's char is signed or unsigned.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Builds a tone that glides from one frequency to another. The fields not set here keep Tone's
// defaults until the caller changes them.
Tone Sweep(double start, double length, float from, float to, float volume, Wave wave = Wave::Sine) {
    Tone t;
    t.start = start;
    t.length = length;
    t.frequency = from;
    t.frequencyEnd = to;
    t.volume = volume;
    t.wave = wave;
    return t;
}

// Shared by several effects and by the music's Bell instrument, so a change here is heard in both.
// The modulation decays a little faster than the note (5 against 4), so the glassy overtones thin
// out first.
Tone Bell(double start, double length, float frequency, float volume) {
    Tone t;
    t.start = start;
    t.length = length;
    t.frequency = frequency;
    t.volume = volume;
    t.fmRatio = 2.0f;  // harmonic partials: a glassy but in-tune bell
    t.fmIndex = 2.5f;
    t.fmDecay = 5.0f;
    t.decay = 4.0f;
    t.attack = 0.002f;
    t.release = 0.05f;
    return t;
}

// ---------------------------------------------------------------- effects

Buffer JumpSound(Random&) {
    // Silence fixes the clip's whole length in seconds, and the voices are then added into it. The
    // recipes below work the same way, with start and length chosen so that each voice ends within
    // the buffer.
    Buffer b = synth::Silence(0.22);
    Tone body = Sweep(0, 0.22, 320, 760, 0.7f);
    body.decay = 7;
    body.vibratoHz = 30;
    body.vibratoDepth = 0.02f;
    synth::Add(b, body);
    // Exactly an octave above the body at both ends (320 to 640, 760 to 1520), but quieter and
    // faster to decay, so it brightens mainly the take-off.
    Tone edge = Sweep(0, 0.16, 640, 1520, 0.15f, Wave::Triangle);
    edge.decay = 14;
    synth::Add(b, edge);
    return b;
}

Buffer LandSound(Random& random) {
    Buffer b = synth::Silence(0.16);
    Tone thud = Sweep(0, 0.16, 150, 55, 0.9f);
    thud.decay = 18;
    thud.attack = 0.002f;
    synth::Add(b, thud);
    Noise puff;
    puff.length = 0.09;
    puff.lowpass = 900;
    puff.decay = 35;
    puff.volume = 0.7f;
    synth::Add(b, puff, random);
    return b;
}

Buffer DashSound(Random& random) {
    Buffer b = synth::Silence(0.32);
    Noise whoosh;
    whoosh.length = 0.32;
    whoosh.attack = 0.03f;
    whoosh.lowpass = 700;
    whoosh.lowpassEnd = 5000;
    whoosh.highpass = 250;
    whoosh.decay = 5;
    whoosh.release = 0.12f;
    whoosh.volume = 1.0f;
    synth::Add(b, whoosh, random);
    // The saw tone gets its own buffer so that the 1500 Hz low-pass dulls only it; filtering b
    // would also take the top off the whoosh, which opens up to 5000.
    Buffer zip = synth::Silence(0.32);
    Tone tail = Sweep(0, 0.2, 260, 130, 0.25f, Wave::Saw);
    tail.decay = 10;
    synth::Add(zip, tail);
    synth::LowPass(zip, 1500);
    synth::Mix(b, zip, 0, 1.0f);
    return b;
}

// A springy "boing": a low tone that leaps up and wobbles as it dies.
Buffer BounceSound(Random& random) {
    Buffer b = synth::Silence(0.34);
    Tone boing = Sweep(0, 0.34, 150, 420, 0.75f);
    boing.vibratoHz = 11;
    boing.vibratoDepth = 0.12f;
    boing.decay = 7;
    synth::Add(b, boing);
    Noise pluck;
    pluck.length = 0.03;
    pluck.lowpass = 1800;
    pluck.decay = 60;
    pluck.volume = 0.35f;
    synth::Add(b, pluck, random);
    return b;
}

Buffer SquashSound(Random& random) {
    Buffer b = synth::Silence(0.28);
    Tone squish = Sweep(0, 0.28, 230, 110, 0.7f);
    squish.vibratoHz = 18;
    squish.vibratoDepth = 0.15f;
    squish.decay = 6;
    synth::Add(b, squish);
    Noise wet;
    wet.length = 0.14;
    wet.lowpass = 500;
    wet.decay = 18;
    wet.volume = 0.5f;
    synth::Add(b, wet, random);
    return b;
}

Buffer DentSound(Random& random) {
    Buffer b = synth::Silence(0.38);
    Tone thump = Sweep(0, 0.38, 110, 42, 1.0f);
    thump.decay = 9;
    thump.attack = 0.002f;
    synth::Add(b, thump);
    Noise crunch;
    crunch.length = 0.22;
    crunch.lowpass = 2000;
    crunch.lowpassEnd = 300;
    crunch.decay = 14;
    crunch.volume = 0.7f;
    synth::Add(b, crunch, random);
    // Kept apart for the same reason as in DashSound: the 900 Hz filter softens the square wave
    // without touching the crunch.
    Buffer grit = synth::Silence(0.38);
    Tone buzz = Sweep(0, 0.2, 75, 60, 0.25f, Wave::Square);
    buzz.decay = 16;
    synth::Add(grit, buzz);
    synth::LowPass(grit, 900);
    synth::Mix(b, grit, 0, 1.0f);
    return b;
}

Buffer ReformSound(Random&) {
    Buffer b = synth::Silence(0.65);
    Tone rise = Sweep(0, 0.55, 220, 880, 0.5f);
    rise.attack = 0.05f;
    rise.tremoloHz = 14;
    rise.tremoloDepth = 0.5f;
    rise.release = 0.1f;
    synth::Add(b, rise);
    Tone shimmer = Sweep(0, 0.55, 330, 1320, 0.2f, Wave::Triangle);
    shimmer.attack = 0.08f;
    shimmer.detune = 9;
    shimmer.release = 0.1f;
    synth::Add(b, shimmer);
    // Enters over the last 0.1 s of the two rising tones and ends with the buffer at 0.65, so the
    // rise resolves into a chime.
    synth::Add(b, Bell(0.45, 0.2, 1760, 0.25f));
    return b;
}

Buffer BeamSound(Random&) {
    Buffer b = synth::Silence(0.8);
    Tone hum;
    hum.length = 0.8;
    hum.frequency = 110;
    hum.wave = Wave::Saw;
    hum.detune = 12;
    hum.volume = 0.5f;
    hum.attack = 0.05f;
    hum.release = 0.25f;
    hum.tremoloHz = 9;
    hum.tremoloDepth = 0.4f;
    synth::Add(b, hum);
    // Copied after hum is complete, so both layers share attack, release and tremolo and pulse
    // together. Later changes to hum's envelope carry over to this one.
    Tone octave = hum;
    octave.wave = Wave::Sine;
    octave.frequency = 220;
    octave.volume = 0.35f;
    octave.detune = 0;
    synth::Add(b, octave);
    synth::LowPass(b, 1800);
    return b;
}

Buffer DeathSound(Random& random) {
    Buffer b = synth::Silence(0.85);
    Tone fall = Sweep(0, 0.7, 700, 90, 0.5f);
    fall.decay = 2.5f;
    fall.vibratoHz = 7;
    fall.vibratoDepth = 0.03f;
    synth::Add(b, fall);
    // Three bells, each lower than the last and 0.06 s later, fall along with the sweep.
    synth::Add(b, Bell(0.0, 0.5, 1760, 0.3f));
    synth::Add(b, Bell(0.06, 0.5, 1318.5f, 0.25f));
    synth::Add(b, Bell(0.12, 0.6, 987.8f, 0.2f));
    Noise shatter;
    shatter.length = 0.4;
    shatter.highpass = 3000;
    shatter.decay = 9;
    shatter.volume = 0.5f;
    synth::Add(b, shatter, random);
    return b;
}

Buffer ImpactSound(Random& random) {
    Buffer b = synth::Silence(0.12);
    Tone thunk = Sweep(0, 0.12, 130, 60, 0.9f);
    thunk.decay = 30;
    thunk.attack = 0.001f;
    synth::Add(b, thunk);
    Noise knock;
    knock.length = 0.05;
    knock.lowpass = 2500;
    knock.decay = 60;
    knock.volume = 0.6f;
    synth::Add(b, knock, random);
    return b;
}

Buffer EssenceSound(Random&) {
    Buffer b = synth::Silence(0.8);
    const float notes[] = {1318.5f, 1661.2f, 1975.5f, 2637.0f};  // E6 G#6 B6 E7: a rising major chord
    // Each note starts 0.07 s after the one before and is shortened by as much, so all four end
    // together at 0.8. The last, for example, starts at 0.21 and lasts 0.59, at volume 0.23.
    for (int i = 0; i < 4; ++i) synth::Add(b, Bell(0.07 * i, 0.8 - 0.07 * i, notes[i], 0.35f - 0.04f * i));
    Tone sparkle;
    sparkle.start = 0.2;
    sparkle.length = 0.55;
    sparkle.frequency = 3951;
    sparkle.volume = 0.06f;
    sparkle.tremoloHz = 22;
    sparkle.tremoloDepth = 1.0f;
    sparkle.decay = 4;
    synth::Add(b, sparkle);
    return b;
}

Buffer CoinSound(Random&) {
    Buffer b = synth::Silence(0.34);
    Tone first;
    first.length = 0.075;
    first.frequency = 987.77f;  // B5 then E6: the classic up-a-fourth chime
    first.wave = Wave::Square;
    first.volume = 0.3f;
    first.release = 0.005f;
    synth::Add(b, first);
    Tone second = first;
    // Starts 5 ms before the first note ends at 0.075, so there is no gap between them, and ends
    // with the buffer at 0.07 + 0.27 = 0.34.
    second.start = 0.07;
    second.length = 0.27;
    second.frequency = 1318.5f;
    second.decay = 9;
    second.release = 0.04f;
    synth::Add(b, second);
    synth::LowPass(b, 6000);
    return b;
}

Buffer ButtonSound(Random& random) {
    Buffer b = synth::Silence(0.16);
    Noise click;
    click.length = 0.012;
    click.lowpass = 6000;
    click.volume = 0.6f;
    click.release = 0.006f;
    synth::Add(b, click, random);
    Tone low;
    low.length = 0.09;
    low.frequency = 660;
    low.decay = 35;
    low.volume = 0.5f;
    synth::Add(b, low);
    // A fifth above the low tone (990 / 660 = 1.5). It overlaps that tone and ends with the buffer
    // at 0.16.
    Tone high = low;
    high.start = 0.05;
    high.length = 0.11;
    high.frequency = 990;
    synth::Add(b, high);
    return b;
}

Buffer DoorSound(Random& random) {
    Buffer b = synth::Silence(1.0);
    // The grinding saw is filtered in a buffer of its own, so the 400 Hz limit does not reach the
    // scrape or the final thud.
    Buffer rumble = synth::Silence(1.0);
    Tone grind;
    grind.length = 0.85;
    grind.frequency = 55;
    grind.wave = Wave::Saw;
    grind.detune = 15;
    grind.volume = 0.6f;
    grind.attack = 0.08f;
    grind.release = 0.2f;
    grind.vibratoHz = 5;
    grind.vibratoDepth = 0.04f;
    synth::Add(rumble, grind);
    synth::LowPass(rumble, 400);
    synth::Mix(b, rumble, 0, 1.0f);
    Noise scrape;
    scrape.length = 0.85;
    scrape.lowpass = 350;
    scrape.attack = 0.1f;
    scrape.release = 0.2f;
    scrape.volume = 0.6f;
    synth::Add(b, scrape, random);
    // The thud comes in at 0.82, just before the grinding ends at 0.85, so the door seems to stop
    // against something.
    Tone stop = Sweep(0.82, 0.18, 95, 50, 0.8f);
    stop.decay = 20;
    synth::Add(b, stop);
    return b;
}

Buffer BreakableSound(Random& random) {
    Buffer b = synth::Silence(0.45);
    Tone thump = Sweep(0, 0.2, 120, 55, 0.7f);
    thump.decay = 18;
    synth::Add(b, thump);
    // A burst of cracks at seeded moments: pieces breaking off.
    for (int i = 0; i < 7; ++i) {
        Noise crack;
        // The latest crack starts at 0.25 and lasts at most 0.12, so it is over by 0.37 of the
        // 0.45 s. Each draw is its own statement, which fixes the order of the draws; moving one
        // changes the sound.
        crack.start = random.Range(0.0f, 0.25f);
        crack.length = random.Range(0.03f, 0.12f);
        crack.lowpass = random.Range(1500.0f, 5000.0f);
        crack.decay = 40;
        crack.volume = random.Range(0.3f, 0.7f);
        synth::Add(b, crack, random);
        Tone chip = Sweep(crack.start, 0.04, random.Range(500.0f, 1200.0f), 200, 0.12f, Wave::Triangle);
        chip.decay = 50;
        synth::Add(b, chip);
    }
    return b;
}

Buffer WaterSplashSound(Random& random) {
    Buffer b = synth::Silence(0.6);
    Noise splash;
    splash.length = 0.55;
    splash.lowpass = 6000;
    splash.lowpassEnd = 500;
    splash.attack = 0.004f;
    splash.decay = 6;
    splash.volume = 0.8f;
    synth::Add(b, splash, random);
    for (int i = 0; i < 6; ++i) {
        // Drawn before the call because it is used twice, and because C++ does not fix the order
        // in which arguments are evaluated.
        float from = random.Range(400.0f, 800.0f);
        Tone bubble = Sweep(random.Range(0.08f, 0.45f), 0.06, from, from * 2.5f, 0.18f);
        bubble.decay = 25;
        synth::Add(b, bubble);
    }
    return b;
}

Buffer LaserSound(Random&) {
    Buffer b = synth::Silence(0.24);
    Tone zap = Sweep(0, 0.24, 1400, 280, 0.35f, Wave::Square);
    zap.decay = 8;
    synth::Add(b, zap);
    // Follows the zap an octave higher (2800 over 1400, 560 over 280).
    Tone ring = Sweep(0, 0.2, 2800, 560, 0.15f);
    ring.decay = 10;
    synth::Add(b, ring);
    synth::LowPass(b, 7000);
    return b;
}

// A steady rush of air that loops: white noise filtered round the loop, so
// there is no seam to hear, with a flutter of a whole number of cycles.
Buffer VentSound(Random& random) {
    constexpr double kLength = 1.0;   // seconds
    constexpr float kFlutterHz = 4;   // whole cycles per loop
    Buffer b = synth::Silence(kLength);
    for (float& s : b) s = random.Value() * 2.0f - 1.0f;
    synth::LowPass(b, 1400, true);
    synth::LowPass(b, 1400, true);
    // Copied after the two low-pass passes. Filtered again at 150 Hz and subtracted below, it
    // removes the deep end and leaves a band of roughly 150 to 1400 Hz.
    Buffer rumble = b;
    synth::LowPass(rumble, 150, true);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / synth::kRate;
        // Swings the level between 0.85 and 1.15. Frequency times length must stay a whole number,
        // here 4 × 1.0 = 4 cycles; at 1.1 s it would be 4.4 and the level would jump at the seam.
        float flutter = 1.0f + 0.15f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * kFlutterHz * t));
        b[i] = (b[i] - rumble[i]) * flutter;
    }
    return b;
}

// Rain that loops: a hiss filtered round the loop, with drops ticking on it.
Buffer RainSound(Random& random) {
    constexpr double kLength = 2.0;  // seconds
    constexpr int kDrops = 70;
    Buffer b = synth::Silence(kLength);
    for (float& s : b) s = random.Value() * 2.0f - 1.0f;
    synth::LowPass(b, 3200, true);
    Buffer low = b;
    synth::LowPass(low, 400, true);
    // Subtracting the part below 400 Hz leaves hiss without rumble, and the factor 0.6 makes room
    // for the drops.
    for (size_t i = 0; i < b.size(); ++i) b[i] = (b[i] - low[i]) * 0.6f;
    for (int d = 0; d < kDrops; ++d) {
        Noise drop;
        // The latest start is 1.97 and a drop lasts 0.025, so each one ends before the loop does.
        drop.start = random.Range(0.0f, static_cast<float>(kLength) - 0.03f);
        drop.length = 0.025;
        drop.volume = random.Range(0.15f, 0.4f);
        drop.decay = 120;
        drop.lowpass = random.Range(2500.0f, 6000.0f);
        drop.highpass = 900;
        synth::Add(b, drop, random, true);
    }
    return b;
}

// Thunder far off: a crack and a long low rumble rolling away.
Buffer ThunderSound(Random& random) {
    Buffer b = synth::Silence(3.2);
    Noise crack;
    crack.length = 0.5;
    crack.volume = 0.5f;
    crack.decay = 6;
    crack.lowpass = 1800;
    crack.lowpassEnd = 300;
    synth::Add(b, crack, random);
    Noise rumble;
    // Starts under the crack and swells over 0.25 s, so the crack leads. It ends at 3.1, within
    // the 3.2 s buffer.
    rumble.start = 0.1;
    rumble.length = 3.0;
    rumble.volume = 0.9f;
    rumble.attack = 0.25f;
    rumble.decay = 0.9f;
    rumble.release = 0.6f;
    rumble.lowpass = 220;
    rumble.lowpassEnd = 90;
    synth::Add(b, rumble, random);
    return b;
}

Buffer UiClickSound(Random& random) {
    Buffer b = synth::Silence(0.05);
    Tone tick;
    tick.length = 0.04;
    tick.frequency = 1800;
    tick.decay = 80;
    tick.volume = 0.6f;
    tick.attack = 0.001f;
    synth::Add(b, tick);
    Noise snap;
    snap.length = 0.006;
    snap.lowpass = 8000;
    snap.volume = 0.3f;
    snap.release = 0.003f;
    synth::Add(b, snap, random);
    return b;
}

// ---------------------------------------------------------------- music

enum class Lead { Pluck, Bell, Marimba, Whistle };

struct MusicStyle {
    std::string_view name;
    int stepSamples;             // samples per sixteenth note; the loop is a whole number of them
    int root;                    // MIDI note of the tonic
    std::array<int, 7> scale;    // semitones of the mode
    // Degrees count from 0, so the menu's 0, 4, 5, 3 is I, V, vi, IV. There is one entry for each
    // of the kBars bars.
    std::array<int, 8> chords;   // scale degree of each bar's chord
    // The tune is rendered into a buffer of its own, which is why the echo applies to it and not
    // to the arpeggio.
    Lead lead;
    float leadVolume;
    Lead arp;
    float arpVolume;
    int arpSteps;                // sixteenths per arpeggio note; 0 = none
    float padVolume;
    float bassVolume;
    bool bouncyBass;             // a walking note before each bar line
    float kickVolume;
    float hatVolume;
    int echoSteps;               // echo of the lead, in sixteenths; 0 = none
    bool bubbles;                // swamp blips
};

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
// Dorian is the minor scale with its sixth raised from 8 to 9 semitones; lydian below is major
// with its fourth raised from 5 to 6.
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kLydian{0, 2, 4, 6, 7, 9, 11};

// Not free to change alone: the chord tables hold eight entries, and Melody names bars 0 to 7
// outright.
constexpr int kBars = 8;
// The rhythm masks in Melody are 16 bits wide, one bit per step, and the bass and drum steps are
// written for this grid too.
constexpr int kStepsPerBar = 16;

// Tempos follow from stepSamples: 44100 × 60 / (4 × stepSamples) beats a minute.
const MusicStyle kStyles[] = {
    // Menu: bright C major, I-V-vi-IV, 126 bpm.
    {sounds::MusicMenu, 5250, 60, kMajor, {0, 4, 5, 3, 0, 4, 5, 3}, Lead::Bell, 0.30f, Lead::Pluck, 0.10f, 2,
     0.05f, 0.30f, true, 0.30f, 0.05f, 3, false},
    // Cuddly: warm F major, plucked and bouncy, 120 bpm.
    {sounds::MusicWorld1, 5512, 65, kMajor, {0, 5, 3, 4, 0, 5, 3, 4}, Lead::Pluck, 0.40f, Lead::Marimba, 0.10f, 4,
     0.05f, 0.35f, true, 0.35f, 0.06f, 0, false},
    // Swamp: D dorian, slow marimba over a low pulse, with bubbles, 100 bpm.
    {sounds::MusicWorld2, 6615, 62, kDorian, {0, 3, 0, 6, 0, 3, 0, 6}, Lead::Marimba, 0.40f, Lead::Pluck, 0.08f, 4,
     0.06f, 0.40f, false, 0.30f, 0.04f, 0, true},
    // Snow: A minor, celesta bells and a soft pad, no kick, 105 bpm.
    {sounds::MusicWorld3, 6300, 57, kMinor, {0, 5, 2, 6, 0, 5, 2, 6}, Lead::Bell, 0.35f, Lead::Bell, 0.08f, 2,
     0.08f, 0.25f, false, 0.0f, 0.05f, 6, false},
    // Crystal: E lydian, glassy with echoes, 110 bpm.
    {sounds::MusicWorld4, 6000, 64, kLydian, {0, 1, 0, 1, 5, 4, 1, 0}, Lead::Bell, 0.30f, Lead::Bell, 0.07f, 2,
     0.07f, 0.25f, false, 0.15f, 0.03f, 3, false},
    // Final world: G minor, a steady pulse, hopeful rather than grim, 112 bpm.
    {sounds::MusicWorld5, 5880, 55, kMinor, {0, 5, 2, 6, 0, 3, 5, 4}, Lead::Whistle, 0.22f, Lead::Pluck, 0.10f, 2,
     0.07f, 0.40f, false, 0.35f, 0.05f, 0, false},
};

// MIDI note of scale degree `degree` (may run past 7: the next octave).
int NoteOf(const MusicStyle& style, int degree) {
    // Divides rounding down, which plain integer division does not do below zero. Degree -1 gives
    // octave -1 and scale step 6, the seventh just under the tonic, so inScale stays within 0 to
    // 6. Degree 8 gives octave 1 and step 1.
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int inScale = degree - octave * 7;
    return style.root + 12 * octave + style.scale[static_cast<size_t>(inScale)];
}

// Cache keys built field by field: the structs' padding bytes are not values.
template <class... Fields>
std::string Bytes(char kind, const Fields&... fields) {
    // The kind letter keeps keys of tones and plucks apart. The fields must be plain values, since
    // their raw bytes are compared.
    std::string key(1, kind);
    (key.append(reinterpret_cast<const char*>(&fields), sizeof(fields)), ...);
    return key;
}
std::string KeyOf(const Tone& t) {
    // Start is left out on purpose, as the same note at another time should share one rendering. A
    // new Tone field that affects the sound has to be added here, or different notes would be
    // taken for the same one.
    return Bytes('t', t.length, t.frequency, t.frequencyEnd, t.volume, t.wave, t.attack, t.decay, t.release, t.vibratoHz,
                 t.vibratoDepth, t.tremoloHz, t.tremoloDepth, t.fmRatio, t.fmIndex, t.fmDecay, t.detune);
}
std::string KeyOf(const Pluck& p) {
    return Bytes('p', p.length, p.frequency, p.volume, p.brightness, p.sustain, p.release);
}

// Composes one style into a loop buffer: accompaniment goes bar by bar into buffer_, the tune into
// lead_, and Render combines them. It holds references to the style and the Random, so both must
// outlive it.
class Track {
public:
    // lead_ takes its size from buffer_, so buffer_ must stay declared before it: members are
    // initialised in order of declaration.
    Track(const MusicStyle& style, Random& random)
        : style_(style), random_(random), buffer_(Length(style), 0.0f), lead_(buffer_.size(), 0.0f) {}

    // For the menu, 8 × 16 × 5250 = 672000 samples, a little over 15 s at 44100 a second.
    static size_t Length(const MusicStyle& style) {
        return static_cast<size_t>(kBars) * kStepsPerBar * static_cast<size_t>(style.stepSamples);
    }

    // The parts share random_, so their order here affects the drawn tune and noise; swapping two
    // calls can give a different melody. Call it once per Track, as it moves the buffer out.
    Buffer Render() {
        for (int bar = 0; bar < kBars; ++bar) {
            Pad(bar);
            Bass(bar);
            Drums(bar);
            // The check is needed: with a step of 0 the loop in Arpeggio would not advance.
            if (style_.arpSteps > 0) Arpeggio(bar);
        }
        Melody();
        synth::Mix(buffer_, lead_, 0, 1.0f);
        if (style_.echoSteps > 0) {
            // Echoes fall on the sixteenth grid. The menu's 3 steps of 5250 samples make 15750,
            // about 0.36 s, with a second, fainter repeat at twice that.
            size_t delay = static_cast<size_t>(style_.echoSteps) * static_cast<size_t>(style_.stepSamples);
            synth::Mix(buffer_, lead_, delay, 0.35f);
            synth::Mix(buffer_, lead_, 2 * delay, 0.12f);
        }
        if (style_.bubbles) Bubbles();
        // Takes the fizz off square edges and noise; run round the loop so
        // the filter does not reset at the seam.
        synth::LowPass(buffer_, 9000, true);
        // Comes last because the summed layers, echoes and filter decide the peak. The style's
        // volumes therefore set only the balance between layers, not the final loudness.
        synth::Normalize(buffer_, kMusicPeak);
        return std::move(buffer_);
    }

private:
    double Seconds(double steps) const { return steps * style_.stepSamples / synth::kRate; }
    double StepTime(int bar, int step) const { return Seconds(bar * kStepsPerBar + step); }
    // The modulo lets Bass ask for the bar after the last one and get bar 0, where the loop goes
    // on.
    int ChordDegree(int bar) const { return style_.chords[static_cast<size_t>(bar % kBars)]; }

    // A tune repeats its notes: each distinct note is rendered once and laid
    // down (wrapping round the loop) wherever it sounds. This keeps start-up
    // generation quick.
    template <class Voice>
    void Place(Buffer& out, Voice voice) {
        const double start = voice.start;
        // The note is rendered from the top of its own buffer; its time matters only in the final
        // Mix.
        voice.start = 0;
        std::string key = KeyOf(voice);
        auto it = notes_.find(key);
        if (it == notes_.end()) {
            Buffer rendered = synth::Silence(voice.length);
            // A pluck is given random_ only on its first rendering. Repeats reuse that exact sound
            // and take nothing from the stream.
            if constexpr (std::is_same_v<Voice, Pluck>) synth::Add(rendered, voice, random_);
            else synth::Add(rendered, voice);
            it = notes_.emplace(std::move(key), std::move(rendered)).first;
        }
        synth::Mix(out, it->second, synth::Samples(start), 1.0f);
    }

    void Pad(int bar) {
        if (style_.padVolume <= 0) return;
        for (int voice = 0; voice < 3; ++voice) {
            Tone t;
            t.start = StepTime(bar, 0);
            // Overlaps into the next bar so the chords blend instead of gapping.
            t.length = Seconds(kStepsPerBar) + 0.35;
            // Voices 0, 2 and 4 degrees above the chord degree stack a triad. For the menu's chord
            // 4 these are degrees 4, 6 and 8, MIDI notes 67, 71 and 74: G major.
            t.frequency = synth::MidiToHz(static_cast<float>(NoteOf(style_, ChordDegree(bar) + 2 * voice)));
            t.wave = Wave::Triangle;
            t.detune = 7;
            t.volume = style_.padVolume;
            t.attack = 0.3f;
            t.release = 0.4f;
            Place(buffer_, t);
        }
    }

    void Bass(int bar) {
        // Seven degrees down is one octave, which puts the bass below the pad's lowest voice.
        const int root = ChordDegree(bar) - 7;
        auto note = [&](int step, int degree, double steps) {
            Tone t;
            t.start = StepTime(bar, step);
            t.length = Seconds(steps);
            t.frequency = synth::MidiToHz(static_cast<float>(NoteOf(style_, degree)));
            t.volume = style_.bassVolume;
            t.decay = 3;
            t.attack = 0.004f;
            t.release = 0.05f;
            Place(buffer_, t);
            Tone body = t;  // a little second harmonic so the bass carries on small speakers
            body.frequency *= 2;
            body.volume *= 0.25f;
            body.wave = Wave::Triangle;
            Place(buffer_, body);
        };
        // The root sounds for six sixteenths, leaving steps 6 and 7 free before the fifth (four
        // degrees up) on step 8.
        note(0, root, 6);
        note(8, root + 4, 4);
        if (style_.bouncyBass) {
            note(12, root + 7, 2);
            // One degree above the next bar's root, so the line steps down into it. From the
            // menu's bar 0 into chord 4 this is MIDI note 57, leading to 55.
            note(14, ChordDegree(bar + 1) - 7 + 1, 2);
        } else {
            note(12, root, 4);
        }
    }

    void Drums(int bar) {
        if (style_.kickVolume > 0) {
            // Kicks fall on the first and third beats; the hats below, on steps 2, 6, 10 and 14,
            // fall halfway between beats.
            for (int step : {0, 8}) {
                Tone kick = Sweep(StepTime(bar, step), 0.2, 110, 45, style_.kickVolume);
                kick.decay = 16;
                kick.attack = 0.002f;
                Place(buffer_, kick);
            }
        }
        if (style_.hatVolume > 0) {
            // Hats are fresh noise each time: a repeated noise burst sounds
            // like a sample loop.
            for (int step = 2; step < kStepsPerBar; step += 4) {
                Noise hat;
                hat.start = StepTime(bar, step);
                hat.length = 0.05;
                hat.highpass = 6000;
                hat.decay = 60;
                hat.volume = style_.hatVolume;
                hat.attack = 0.001f;
                synth::Add(buffer_, hat, random_, true);
            }
        }
    }

    void Arpeggio(int bar) {
        // Root, third, fifth, third, an octave above the pad. The index restarts with each bar, so
        // every bar opens on its chord's root.
        static constexpr int kPattern[] = {0, 2, 4, 2};
        int i = 0;
        for (int step = 0; step < kStepsPerBar; step += style_.arpSteps, ++i)
            Instrument(buffer_, style_.arp, StepTime(bar, step), Seconds(style_.arpSteps) + 0.1,
                       ChordDegree(bar) + 7 + kPattern[i % 4], style_.arpVolume);
    }

    // Four bars of tune, played twice with a new ending the second time that
    // comes home to the tonic just before the loop starts again.
    void Melody() {
        // The highest bit is step 0. The fifth mask, 1001 0010 0010 1000, plays on steps 0, 3, 6,
        // 10 and 12. All of them set step 0, so no bar is without a note.
        static constexpr uint16_t kRhythms[] = {
            0b1000100010001000, 0b1000101000101000, 0b1010001010001000,
            0b1000100010101010, 0b1001001000101000, 0b1000000010100000,
        };
        struct Note {
            int bar, step, degree;
        };
        std::vector<Note> notes;
        // Degree 7 is the tonic an octave above the style's root, near the middle of the tune's
        // range of 5 to 14.
        int degree = 7;
        auto phrase = [&](int firstBar, int lastBar) {
            for (int bar = firstBar; bar <= lastBar; ++bar) {
                uint16_t rhythm = kRhythms[random_.Range(0, 6)];
                for (int step = 0; step < kStepsPerBar; ++step) {
                    if (!(rhythm & (0x8000u >> step))) continue;
                    if (step % 4 == 0) {
                        // Strong beats land on the nearest chord tone.
                        int best = degree, bestDistance = 99;
                        for (int tone = 0; tone < 3; ++tone)
                            for (int octave = 0; octave <= 1; ++octave) {
                                int candidate = ChordDegree(bar) + 2 * tone + 7 * octave;
                                int distance = std::abs(candidate - degree);
                                // Ties go to the candidate found first, because the comparison is
                                // strict. From degree 7 over chord 4, degrees 6 and 8 are both one
                                // away and 6 is kept.
                                if (candidate >= 5 && candidate <= 14 && distance < bestDistance) {
                                    best = candidate;
                                    bestDistance = distance;
                                }
                            }
                        degree = best;
                    } else {
                        // Between strong beats the tune wanders: seven times in ten by one degree,
                        // otherwise by two, up or down with equal odds.
                        int move = random_.Range(0, 10) < 7 ? 1 : 2;
                        degree += random_.Range(0, 2) == 0 ? -move : move;
                        degree = std::clamp(degree, 5, 14);
                    }
                    notes.push_back({bar, step, degree});
                }
            }
        };
        phrase(0, 3);
        // Taken before the copying starts, because the loop appends to the list it reads. Bars 0
        // and 1 return as bars 4 and 5, and bars 2 and 3 are not copied.
        const size_t firstHalf = notes.size();
        for (size_t i = 0; i < firstHalf; ++i)
            if (notes[i].bar < 2) notes.push_back({notes[i].bar + 4, notes[i].step, notes[i].degree});
        // The new ending continues from the last copied note, so the line does not leap where it
        // departs from the first half.
        degree = notes.empty() ? 7 : notes.back().degree;
        phrase(6, 7);
        // Home: the tonic on the last bar's third beat, held to the end.
        while (!notes.empty() && notes.back().bar == 7 && notes.back().step >= 8) notes.pop_back();
        // The notes must stay in time order, as the loop below takes each length from the next
        // entry; appending the final note after the removal keeps that order.
        notes.push_back({7, 8, 7});

        for (size_t i = 0; i < notes.size(); ++i) {
            int at = notes[i].bar * kStepsPerBar + notes[i].step;
            int next = i + 1 < notes.size() ? notes[i + 1].bar * kStepsPerBar + notes[i + 1].step : kBars * kStepsPerBar;
            // A note lasts until the next one, but at most six sixteenths. The closing note is at
            // step 120 of 128, so its 8 steps are cut to 6.
            int steps = std::clamp(next - at, 1, 6);
            Instrument(lead_, style_.lead, Seconds(at), Seconds(steps), notes[i].degree, style_.leadVolume);
        }
    }

    // Turns a scale degree into one or two voices. Pluck, Bell and Marimba add a tail to the
    // length so notes ring into each other, while Whistle stops on time. Tails past the end of the
    // loop wrap to its start through Place.
    void Instrument(Buffer& out, Lead kind, double start, double length, int degree, float volume) {
        float frequency = synth::MidiToHz(static_cast<float>(NoteOf(style_, degree)));
        switch (kind) {
            case Lead::Pluck: {
                Pluck p;
                p.start = start;
                p.length = length + 0.35;
                p.frequency = frequency;
                p.volume = volume;
                p.brightness = 0.55f;
                p.sustain = 0.994f;
                p.release = 0.2f;
                Place(out, p);
                break;
            }
            case Lead::Bell:
                Place(out, Bell(start, length + 0.5, frequency, volume));
                break;
            case Lead::Marimba: {
                Tone body;
                body.start = start;
                body.length = length + 0.3;
                body.frequency = frequency;
                body.volume = volume;
                body.decay = 7;
                body.attack = 0.002f;
                body.release = 0.1f;
                Place(out, body);
                // Two octaves up, at 15 % of the volume and with a much faster decay, this
                // supplies the strike of the mallet.
                Tone knock = body;
                knock.frequency = frequency * 4;
                knock.volume = volume * 0.15f;
                knock.decay = 30;
                Place(out, knock);
                break;
            }
            case Lead::Whistle: {
                Tone t;
                t.start = start;
                t.length = length;
                t.frequency = frequency;
                t.wave = Wave::Triangle;
                t.volume = volume;
                t.attack = 0.02f;
                t.release = 0.06f;
                t.vibratoHz = 5;
                t.vibratoDepth = 0.004f;
                Place(out, t);
                break;
            }
        }
    }

    void Bubbles() {
        for (int i = 0; i < 20; ++i) {
            // A variable of its own, since the pitch is used for both ends of the sweep; the
            // bubble rises to 2.2 times its starting frequency.
            float from = random_.Range(300.0f, 700.0f);
            Tone bubble = Sweep(random_.Range(0.0f, static_cast<float>(Seconds(kBars * kStepsPerBar))), 0.07, from,
                                from * 2.2f, 0.06f);
            bubble.decay = 20;
            synth::Add(buffer_, bubble, true);
        }
    }

    const MusicStyle& style_;
    Random& random_;
    Buffer buffer_;
    Buffer lead_;
    // Filled by Place and kept for this Track only, so nothing is shared between two styles.
    std::map<std::string, Buffer> notes_;
};

struct EffectRecipe {
    std::string_view name;
    // Generate scales the finished clip to this peak, so volumes inside a recipe only balance its
    // own layers. To make an effect louder or softer, change it here.
    float peak;
    // All recipes take a Random, even those that ignore it, so that one pointer type fits the
    // table.
    Buffer (*make)(Random&);
};

// Peaks balance the effects against each other: a UI click should not be
// as loud as a death.
const EffectRecipe kEffects[] = {
    {sounds::Jump, 0.70f, JumpSound},         {sounds::Land, 0.75f, LandSound},
    {sounds::Dash, 0.75f, DashSound},         {sounds::Squash, 0.70f, SquashSound},
    {sounds::Dent, kEffectPeak, DentSound},   {sounds::Reform, 0.65f, ReformSound},
    {sounds::Beam, 0.55f, BeamSound},         {sounds::Death, kEffectPeak, DeathSound},
    {sounds::Impact, 0.75f, ImpactSound},     {sounds::Essence, 0.70f, EssenceSound},
    {sounds::Coin, 0.45f, CoinSound},         {sounds::Button, 0.65f, ButtonSound},
    {sounds::Door, 0.80f, DoorSound},         {sounds::Breakable, 0.80f, BreakableSound},
    {sounds::WaterSplash, 0.70f, WaterSplashSound}, {sounds::Laser, 0.55f, LaserSound},
    {sounds::Vent, 0.45f, VentSound},         {sounds::UiClick, 0.50f, UiClickSound},
    {sounds::Bounce, 0.60f, BounceSound},      {sounds::Rain, 0.35f, RainSound},
    {sounds::Thunder, 0.80f, ThunderSound},
};

}  // namespace

const std::vector<std::string>& SoundLibrary::EffectNames() {
    // Built on the first call and kept until the program ends, so the returned reference, and the
    // pointers Fill and Provide take to it, stay valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const EffectRecipe& e : kEffects) out.emplace_back(e.name);
        return out;
    }();
    return names;
}

const std::vector<std::string>& SoundLibrary::MusicNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const MusicStyle& s : kStyles) out.emplace_back(s.name);
        return out;
    }();
    return names;
}

bool SoundLibrary::Loops(std::string_view name) {
    // A name shorter than six characters is fine here, as substr simply returns what there is.
    return name == sounds::Vent || name == sounds::Rain || name.substr(0, 6) == "music/";
}

std::string SoundLibrary::MusicForWorld(int world) {
    // World 3 gives "music/world3"; 0, 6 or a negative number falls back to the menu. A new world
    // needs a wider range here and a style of that name in kStyles.
    if (world >= 1 && world <= 5) return "music/world" + std::to_string(world);
    return std::string(sounds::MusicMenu);
}

AudioClip SoundLibrary::Generate(std::string_view name) {
    AudioClip clip;
    clip.name = std::string(name);
    clip.sampleRate = synth::kRate;
    Random random(SeedFor(name));
    for (const EffectRecipe& e : kEffects) {
        if (e.name != name) continue;
        clip.samples = e.make(random);
        // Looping effects are left out, since faded edges would be heard as a dip at each repeat.
        // The fade comes before Normalize so that the peak is measured on the final shape.
        if (!Loops(name)) synth::FadeEdges(clip.samples, kEdgeFade);
        synth::Normalize(clip.samples, e.peak);
        return clip;
    }
    for (const MusicStyle& s : kStyles) {
        if (s.name != name) continue;
        clip.samples = Track(s, random).Render();
        return clip;
    }
    // An unknown name ends here, with name and sample rate set but no samples.
    return clip;
}

// Makes each clip the bank does not have yet, all within this call. Clips already there under the
// same name are kept, so a sound added earlier takes precedence.
void SoundLibrary::Fill(SoundBank& bank) {
    for (const auto* names : {&EffectNames(), &MusicNames()})
        for (const std::string& name : *names)
            if (!bank.Find(name)) bank.Add(Generate(name));
}

// Registers the same names with Generate as their maker, which spares start-up the cost of
// rendering every track.
void SoundLibrary::Provide(SoundBank& bank) {
    for (const auto* names : {&EffectNames(), &MusicNames()}) bank.MakeOnFirstUse(*names, &Generate);
}

}  // namespace sq
