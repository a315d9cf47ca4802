#include "presentation/SoundLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/SoundBank.h"

namespace sq {
namespace {

float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

class SoundLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bank_ = new SoundBank();
        SoundLibrary::Fill(*bank_);
    }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static SoundBank* bank_;
};
SoundBank* SoundLibraryTest::bank_ = nullptr;

// Every sound the game asks for exists and is a usable signal: audible,
// finite, never past full scale, and an effect starts and ends at rest (no click).
TEST_F(SoundLibraryTest, EveryClipIsAudibleAndInRange) {
    std::vector<std::string> names = SoundLibrary::EffectNames();
    names.insert(names.end(), SoundLibrary::MusicNames().begin(), SoundLibrary::MusicNames().end());
    ASSERT_EQ(SoundLibrary::EffectNames().size(), 21u);
    ASSERT_EQ(SoundLibrary::MusicNames().size(), 6u);
    EXPECT_EQ(bank_->Count(), names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const AudioClip* clip = bank_->Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, 44100);
        ASSERT_GT(clip->samples.size(), 1000u);
        float peak = 0;
        bool finite = true;
        for (float s : clip->samples) {
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_GT(Rms(clip->samples, 0, clip->samples.size()), 0.01f) << "more than a lone spike";
        if (!SoundLibrary::Loops(name)) {
            // Effects are short; thunder rolls on a while, far off in the weather.
            EXPECT_LT(clip->Length(), name == sounds::Thunder ? 3.5f : 1.5f) << "effects are short";
            EXPECT_LT(std::abs(clip->samples.front()), 1e-3f);
            EXPECT_LT(std::abs(clip->samples.back()), 1e-3f);
        }
    }
    for (std::string_view name : {sounds::Jump, sounds::WaterSplash, sounds::UiClick, sounds::MusicWorld5})
        EXPECT_NE(bank_->Find(name), nullptr) << name;
    EXPECT_EQ(SoundLibrary::MusicForWorld(2), "music/world2");
    EXPECT_EQ(SoundLibrary::MusicForWorld(0), "music/menu");
}

// A loop must join without a jump. Every music track starts on a bar line,
// where its notes rise from silence, so the step from the last sample to the
// first belongs among the small steps of the track; a tail that failed to
// carry round to the start, or a waveform restarted out of phase, lifts it
// well above the median. The vent is steady noise: there the seam only has
// to look like any other step, not like a filter starting from rest.
TEST_F(SoundLibraryTest, LoopsJoinSeamlessly) {
    std::vector<std::pair<std::string, int>> loops;  // name, percentile of the steps the seam must not pass
    for (const std::string& name : SoundLibrary::MusicNames()) loops.emplace_back(name, 50);
    loops.emplace_back(std::string(sounds::Vent), 99);
    for (const auto& [name, percentile] : loops) {
        SCOPED_TRACE(name);
        const std::vector<float>& s = bank_->Find(name)->samples;
        std::vector<float> steps(s.size() - 1);
        for (size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::abs(s[i + 1] - s[i]);
        const size_t at = steps.size() * static_cast<size_t>(percentile) / 100;
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at), steps.end());
        const float seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, steps[at]) << "seam jump " << seam << " vs step percentile " << percentile;
    }
    // Music lasts a whole number of sixteenth notes and long enough not to nag.
    for (const std::string& name : SoundLibrary::MusicNames()) {
        EXPECT_GT(bank_->Find(name)->Length(), 10.0f) << name;
        EXPECT_LT(bank_->Find(name)->Length(), 40.0f) << name;
    }
}

TEST_F(SoundLibraryTest, SameOutputEveryTimeAndDistinctSounds) {
    for (std::string_view name : {sounds::Breakable, sounds::MusicWorld2, sounds::Vent}) {
        AudioClip again = SoundLibrary::Generate(name);
        const AudioClip* first = bank_->Find(name);
        ASSERT_EQ(again.samples.size(), first->samples.size()) << name;
        EXPECT_EQ(std::memcmp(again.samples.data(), first->samples.data(), again.samples.size() * sizeof(float)), 0)
            << name;
    }
    // Every music track is its own tune, not one track under six names.
    const auto& music = SoundLibrary::MusicNames();
    for (size_t a = 0; a < music.size(); ++a)
        for (size_t b = a + 1; b < music.size(); ++b)
            EXPECT_FALSE(bank_->Find(music[a])->samples == bank_->Find(music[b])->samples) << music[a] << " vs " << music[b];

    EXPECT_TRUE(SoundLibrary::Generate("sfx/nothing").samples.empty());
    // Filling twice keeps what is there.
    const uint64_t version = bank_->Version();
    SoundLibrary::Fill(*bank_);
    EXPECT_EQ(bank_->Version(), version);
}

}  // namespace
}  // namespace sq
