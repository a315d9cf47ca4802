#include "platform/Audio.h"

#include <gtest/gtest.h>

#include "ScratchFolder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/StateDump.h"

namespace sq {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

AudioClip Tone(std::string name, float seconds, float frequency = 440.0f, float amplitude = 0.8f) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.samples.resize(static_cast<size_t>(seconds * clip.sampleRate));
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = amplitude * std::sin(2.0f * kPi * frequency * static_cast<float>(i) / clip.sampleRate);
    return clip;
}

float Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

void RunFor(AudioSource& source, float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += kFrame) source.Advance(kFrame);
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) ::setenv(name_, old_.c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// No device (not asked for, or none to be had): one line, then the game
// runs on with sources that keep time as if they were heard.
TEST(AudioTest, SilentFallbackLogsOnceAndKeepsTime) {
    struct Case {
        const char* label;
        bool openDevice;
        const char* driver;
    };
    for (const Case& c : {Case{"not requested", false, "dummy"}, Case{"driver fails", true, "no-such-driver"}}) {
        SCOPED_TRACE(c.label);
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        LogCapture log;
        Audio audio(c.openDevice);
        EXPECT_FALSE(audio.HasDevice());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("running silent"));

        const AudioClip* clip = audio.Bank().Add(Tone("sfx/jump", 1.0f));
        AudioSource source;
        source.UseAudio(audio);
        source.clip = clip;
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        RunFor(source, 0.5f);
        EXPECT_NEAR(source.Time(), 0.5f, 0.02f);
        RunFor(source, 0.52f);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.Time(), 0.0f);
        EXPECT_EQ(log.Lines().size(), 1u) << "playing silently logs nothing more";
    }
}

// Higher pitch plays faster: the clip as played and the time it occupies
// both shrink by the pitch.
TEST(AudioTest, PitchScalesLength) {
    Audio audio(false);
    const AudioClip* clip = audio.Bank().Add(Tone("sfx/dash", 1.0f, 220.0f));
    struct Case {
        float pitch;
        size_t samples;
    };
    for (const Case& c : {Case{2.0f, 22050}, Case{0.5f, 88200}, Case{1.0f, 44100}, Case{1.5f, 29400}}) {
        SCOPED_TRACE(c.pitch);
        EXPECT_EQ(Audio::PlayedLength(*clip, c.pitch), c.samples);
        std::span<const float> played = audio.Rendered(*clip, c.pitch);
        ASSERT_EQ(played.size(), c.samples);
        // Same waveform, read faster: sample i of the played clip is clip
        // sample i × pitch.
        for (size_t i = 0; i + 2 < played.size(); i += 997) {
            double x = static_cast<double>(i) * c.pitch;
            size_t k = static_cast<size_t>(x);
            if (k + 1 >= clip->samples.size()) break;
            float expected = clip->samples[k] + (clip->samples[k + 1] - clip->samples[k]) * static_cast<float>(x - k);
            EXPECT_NEAR(played[i], expected, 1e-4f);
        }

        AudioSource source;
        source.UseAudio(audio);
        source.clip = clip;
        source.Pitch = c.pitch;
        source.Play();
        float length = 1.0f / c.pitch;
        RunFor(source, length - 0.05f);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_NEAR(source.Time(), (length - 0.05f) * c.pitch, 0.02f * c.pitch) << "Time is in clip seconds";
        RunFor(source, 0.1f);
        EXPECT_FALSE(source.IsPlaying());
    }
    // Nonsense pitches are clamped rather than dividing by zero.
    EXPECT_GT(Audio::PlayedLength(*clip, 0.0f), 0u);
    EXPECT_EQ(Audio::PlayedLength(*clip, std::nanf("")), 44100u);
}

TEST(AudioTest, MixTapHearsWhatPlays) {
    Audio audio(false);
    const AudioClip* clip = audio.Bank().Add(Tone("music/world1", 2.0f, 440.0f, 0.8f));
    std::vector<float> mix;
    audio.MixInto(mix, 2048);
    ASSERT_EQ(mix.size(), 2048u);
    EXPECT_EQ(Rms(mix), 0.0f) << "nothing plays yet";

    AudioSource source;
    source.UseAudio(audio);
    source.clip = clip;
    source.Volume = 0.5f;
    source.Play();
    audio.MixInto(mix, 2048);
    // A sine of amplitude 0.8 at volume 0.5 has an RMS of 0.4 / sqrt(2).
    EXPECT_NEAR(Rms(mix), 0.4f / std::sqrt(2.0f), 0.01f);

    audio.SetListenerVolume(0.0f);
    audio.MixInto(mix, 2048);
    EXPECT_EQ(Rms(mix), 0.0f) << "master volume 0 silences everything";
    audio.SetListenerVolume(1.0f);

    source.Stop();
    audio.MixInto(mix, 2048);
    EXPECT_EQ(Rms(mix), 0.0f);

    // A delayed start waits on frame time, then picks up where it should be.
    source.PlayDelayed(0.25f);
    RunFor(source, 0.2f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
    audio.MixInto(mix, 512);
    EXPECT_EQ(Rms(mix), 0.0f);
    RunFor(source, 0.1f);
    EXPECT_NEAR(source.Time(), 0.05f, 0.02f);
    audio.MixInto(mix, 512);
    EXPECT_GT(Rms(mix), 0.1f);
}

TEST(AudioTest, LoopsAndOneShotsOverlap) {
    Audio audio(false);
    const AudioClip* music = audio.Bank().Add(Tone("music/menu", 0.5f));
    const AudioClip* coin = audio.Bank().Add(Tone("sfx/coin", 0.1f, 880.0f));
    AudioSource source;
    source.UseAudio(audio);
    source.clip = music;
    source.Loop = true;
    source.Play();
    RunFor(source, 1.6f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.1f, 0.02f) << "1.6 s into a 0.5 s loop";

    source.PlayOneShot(coin, 0.5f);
    source.PlayOneShot(coin, 0.5f);
    EXPECT_EQ(source.Voices().size(), 3u);
    RunFor(source, 0.2f);
    EXPECT_EQ(source.Voices().size(), 1u) << "one-shots end on their own; the loop goes on";

    // Restarting the main clip does not stack a second copy of it.
    source.Play();
    source.Play();
    EXPECT_EQ(source.Voices().size(), 1u);
    EXPECT_EQ(source.Time(), 0.0f);

    source.PlayOneShot(coin);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    // A trigger firing every frame cannot pile up sounds without end.
    for (int i = 0; i < 100; ++i) source.PlayOneShot(coin);
    EXPECT_LE(source.Voices().size(), 16u);
}

// The state dump lists what plays and the last effects started, and is the
// same with a device as without one.
TEST(AudioTest, DumpIsTheSameWithOrWithoutDevice) {
    auto script = [](Audio& audio) {
        const AudioClip* jump = audio.Bank().Add(Tone("sfx/jump", 0.2f));
        const AudioClip* land = audio.Bank().Add(Tone("sfx/land", 0.2f, 330.0f));
        const AudioClip* music = audio.Bank().Add(Tone("music/world2", 1.0f, 110.0f));
        AudioSource musicSource, effects;
        musicSource.UseAudio(audio);
        effects.UseAudio(audio);
        musicSource.clip = music;
        musicSource.Loop = true;
        musicSource.Volume = 0.1f;
        musicSource.Play();
        effects.PlayOneShot(jump);
        musicSource.Advance(0.3f);
        effects.Advance(0.3f);
        effects.Pitch = 1.3f;
        effects.PlayOneShot(land, 0.7f);
        musicSource.Advance(0.05f);
        effects.Advance(0.05f);
        StateDump root;
        audio.DumpState(root);
        return root.ToJson();
    };
    std::string silent;
    {
        Audio audio(false);
        silent = script(audio);
    }
    EXPECT_NE(silent.find("\"music/world2\""), std::string::npos);
    EXPECT_NE(silent.find("\"recentEffects\""), std::string::npos);
    EXPECT_NE(silent.find("\"sfx/jump\""), std::string::npos) << "ended effects stay in the history";
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
        Audio audio(true);
        if (!audio.HasDevice()) GTEST_SKIP() << "the dummy audio driver did not open";
        EXPECT_EQ(script(audio), silent);
    }
}

// With a device, sounds take device channels and give them back when they end.
TEST(AudioTest, DeviceChannelsAreReleased) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Audio audio(true);
    if (!audio.HasDevice()) GTEST_SKIP() << "the dummy audio driver did not open";
    const AudioClip* clip = audio.Bank().Add(Tone("sfx/beam", 0.1f));
    AudioSource source;
    source.UseAudio(audio);
    source.clip = clip;
    for (int round = 0; round < 3 * Audio::kChannels; ++round) {
        source.PlayOneShot(clip);
        ASSERT_GE(source.Voices().back().channel, 0) << "round " << round << ": a channel leaked";
        RunFor(source, 0.15f);
        ASSERT_FALSE(source.IsPlaying());
    }
    // Destroying the service before a source must not leave the source
    // pointing at it.
    auto early = std::make_unique<Audio>(false);
    AudioSource orphan;
    orphan.UseAudio(*early);
    orphan.clip = early->Bank().Add(Tone("sfx/x", 0.5f));
    orphan.Play();
    early.reset();
    orphan.Advance(0.1f);
    orphan.Stop();
}

TEST(AudioTest, RegisteredWithClipByName) {
    const TypeInfo* type = ComponentRegistry::Get().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* field : {"Clip", "Volume", "Pitch", "Loop", "PlayOnEnable"})
        EXPECT_NE(type->FindField(field), nullptr) << field;

    Audio audio(false);
    const AudioClip* door = audio.Bank().Add(Tone("sfx/door", 0.3f));
    AudioSource source;
    source.UseAudio(audio);
    source.ClipName = "sfx/door";
    source.Play();
    EXPECT_EQ(source.clip, door);
    EXPECT_TRUE(source.IsPlaying());

    LogCapture log;
    AudioSource wrong;
    wrong.UseAudio(audio);
    wrong.ClipName = "sfx/dooor";
    wrong.Play();
    wrong.Play();
    EXPECT_FALSE(wrong.IsPlaying());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("sfx/dooor"));
}

// On objects in a running scene: play on enable, keep frame time, stop when
// disabled, and leave nothing behind when destroyed.
TEST(AudioTest, SourceOnObjectFollowsTheFrames) {
    EngineOptions options;
    options.render = false;
    options.dataDir = ScratchFolder() + "/squidge-audio-test";
    Engine engine(options);
    Audio& audio = engine.GetAudio();
    audio.Bank().Add(Tone("sfx/vent", 1.0f));

    Object* vent = engine.GetScene().CreateObject("Vent");
    auto* source = vent->AddComponent<AudioSource>();
    source->ClipName = "sfx/vent";
    source->PlayOnEnable = true;
    vent->SetActive(false);
    vent->SetActive(true);
    ASSERT_TRUE(source->IsPlaying());
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_NEAR(source->Time(), 0.5f, 0.02f);
    ASSERT_FALSE(audio.RecentEffects().empty());
    EXPECT_EQ(audio.RecentEffects().back().clip->name, "sfx/vent");

    vent->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    vent->SetActive(true);
    engine.GetScene().Destroy(vent);
    engine.Step(kFrame);
    std::vector<float> mix;
    audio.MixInto(mix, 256);
    EXPECT_EQ(Rms(mix), 0.0f);
    std::filesystem::remove_all(options.dataDir);
}

}  // namespace
}  // namespace sq

namespace sq {
namespace {

// A bank told how to make its clips makes each one when it is first found,
// once, and a start asks only for what it plays: knowing a name or listing
// the names makes nothing. A clip made late is a new name, so converted
// clips stay valid (only replacing one says otherwise).
TEST(SoundBankTest, ClipsAreMadeOnFirstUseOnly) {
    SoundBank bank;
    std::vector<std::string> made;
    bank.MakeOnFirstUse({"sfx/a", "sfx/b"}, [&](std::string_view name) {
        made.emplace_back(name);
        AudioClip clip;
        clip.name = std::string(name);
        clip.samples.assign(10, 0.5f);
        return clip;
    });
    EXPECT_TRUE(bank.Knows("sfx/a"));
    EXPECT_FALSE(bank.Knows("sfx/c"));
    EXPECT_EQ(bank.Names(), (std::vector<std::string>{"sfx/a", "sfx/b"}));
    EXPECT_TRUE(made.empty());
    const uint64_t version = bank.Version();

    const AudioClip* a = bank.Find("sfx/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "sfx/a");
    EXPECT_EQ(a->samples.size(), 10u);
    EXPECT_EQ(bank.Find("sfx/a"), a);
    EXPECT_EQ(bank.Find("sfx/c"), nullptr);
    EXPECT_EQ(made, (std::vector<std::string>{"sfx/a"}));
    EXPECT_EQ(bank.Count(), 1u);
    EXPECT_EQ(bank.Version(), version);

    AudioClip replacement;
    replacement.name = "sfx/a";
    EXPECT_EQ(bank.Add(std::move(replacement)), a);
    EXPECT_GT(bank.Version(), version);
    EXPECT_TRUE(a->samples.empty());
}

}  // namespace
}  // namespace sq
