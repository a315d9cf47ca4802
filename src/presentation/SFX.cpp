/*
 * Plays positioned one-shot effects by building a temporary object for each sound. The forms that
 * take a name resolve it through Lookup, the random forms choose a clip, and they all end in Make,
 * which sets up the AudioSource, starts it and attaches a OneShotLifetime that later destroys the
 * object. The component registers itself with its scene in OnCreate and withdraws in OnDestroy,
 * which is what Instance relies on.
 */
#include "presentation/SFX.h"

#include <cmath>

#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "presentation/MusicManager.h"

namespace sq {
namespace {

const auto kRegistration = ComponentType<SFX>("SFX").Field("OneShotAudioTemplate", &SFX::OneShotAudioTemplate);

// Removes its object after `seconds` of real time (the clock sources play on).
class OneShotLifetime : public Component {
public:
    explicit OneShotLifetime(double seconds) : left_(seconds) {}
    void OnFrame() override {
        left_ -= GetTime().unscaledDeltaTime;
        // Destroys the holder object, so the AudioSource goes with this component; callers must
        // not keep the returned source beyond that time.
        if (left_ <= 0) GetScene().Destroy(&GetObject());
    }

private:
    double left_;
};

// A sound is surely over after twice its length: room for pitch rounding and
// a late first frame.
constexpr double kLifetimeFactor = 2.0;

}  // namespace

void SFX::OnCreate() { GetScene().Hold(*this); }

void SFX::OnDestroy() { GetScene().Release(*this); }

SFX* SFX::Instance(Scene& scene) { return scene.Single<SFX>(); }

float SFX::PanAt(Vec2 position) const {
    // Left and right of the view as the camera shows it; a sound far off to
    // one side is mostly, never wholly, on that side.
    const Camera* camera = GetEngine().GetRender().MainCamera();
    if (!camera) return 0;
    const RenderSystem& render = GetEngine().GetRender();
    // A view without height counts as square, which avoids a division by zero.
    const float aspect = render.Height() > 0 ? static_cast<float>(render.Width()) / static_cast<float>(render.Height()) : 1.0f;
    const float halfWidth = camera->orthographicSize * aspect;
    // Written as a negated comparison so that NaN is caught along with zero and negative widths.
    if (!(halfWidth > 0)) return 0;
    // With orthographicSize 5 and a 1600 by 800 view, halfWidth is 10. A sound 5 units right of
    // the camera gives 0.5 and pans to 0.4; one 30 units away is clamped to 1 and pans to 0.8.
    const float x = (position.x - camera->GetTransform().Position().x) / halfWidth;
    return std::clamp(x, -1.0f, 1.0f) * kPanReach;
}

AudioSource* SFX::Make(const AudioClip* clip, Vec2 position, float volume, float pitch, bool loop, float delay) {
    if (!clip) {
        Log::Warning("SFX on \"" + GetObject().Name() + "\": PlayAt without a clip");
        return nullptr;
    }
    Object* holder = GetScene().CreateObject("One Shot Audio (" + clip->name + ")");
    holder->GetTransform().SetPosition({position.x, position.y, 0});
    auto* source = holder->AddComponent<AudioSource>();
    if (Object* t = OneShotAudioTemplate.get())
        if (const AudioSource* model = t->GetComponent<AudioSource>()) {
            source->Volume = model->Volume;
            source->Pitch = model->Pitch;
            source->Loop = model->Loop;
        }
    // The start is left to PlayDelayed below, once volume, pitch and pan are set.
    source->PlayOnEnable = false;
    source->clip = clip;
    // Positional effects follow the sound setting like the manager's own.
    source->Volume = MusicManager::SoundOn(GetEngine().GetPrefs()) && std::isfinite(volume) ? volume : 0.0f;
    source->Pitch = std::isfinite(pitch) ? pitch : 1.0f;
    source->Loop = loop;
    source->PanStereo = PanAt(position);
    // A negative, NaN or infinite delay means an immediate start.
    const float wait = std::isfinite(delay) && delay > 0 ? delay : 0.0f;
    source->PlayDelayed(wait);
    // The length is taken at the source's pitch and converted from mixer samples to seconds. A
    // sound that plays for 0.5 s after a 1 s delay gets a lifetime of 1 + 2 × 0.5 = 2 s.
    const double played = static_cast<double>(Audio::PlayedLength(*clip, source->Pitch)) / Audio::kMixRate;
    holder->AddComponent<OneShotLifetime>(wait + kLifetimeFactor * played);
    return source;
}

AudioSource* SFX::PlayAt(const AudioClip* clip, Vec2 position, float volume, bool loop) {
    return Make(clip, position, volume, 1.0f, loop, 0.0f);
}

AudioSource* SFX::PlayAt(const AudioClip* clip, Vec2 position, float volume, float pitch) {
    return Make(clip, position, volume, pitch, false, 0.0f);
}

AudioSource* SFX::PlayAt(const AudioClip* clip, Vec2 position, float volume, float pitch, float delay) {
    return Make(clip, position, volume, pitch, false, delay);
}

AudioSource* SFX::PlayRandomSound(std::span<const AudioClip* const> clips, Vec2 position, float volume, float pitch) {
    if (clips.empty()) {
        Log::Warning("SFX on \"" + GetObject().Name() + "\": PlayRandomSound with no clips");
        return nullptr;
    }
    // The upper bound has to be exclusive, because the result is used directly as an index.
    const int pick = GetScene().GetEngine().GetRandom().Range(0, static_cast<int>(clips.size()));
    return PlayAt(clips[static_cast<size_t>(pick)], position, volume, pitch);
}

AudioSource* SFX::PlayNextRandomSound(std::span<const AudioClip* const> clips, int& lastPlayIndex, Vec2 position,
                                      float volume, float pitch) {
    const int count = static_cast<int>(clips.size());
    const AudioClip* last =
        lastPlayIndex >= 0 && lastPlayIndex < count ? clips[static_cast<size_t>(lastPlayIndex)] : nullptr;
    // Clips are compared by name, so two entries with the same name count as one sound. Null
    // entries are never candidates.
    auto differs = [last](const AudioClip* c) { return c && (!last || c->name != last->name); };
    int candidates = 0;
    for (const AudioClip* c : clips) candidates += differs(c);
    // Nothing different to choose (one clip, or every name alike): any clip will do.
    const bool anyClip = candidates == 0;
    if (anyClip)
        for (const AudioClip* c : clips) candidates += c != nullptr;
    if (candidates == 0) {
        Log::Warning("SFX on \"" + GetObject().Name() + "\": PlayNextRandomSound with no clips");
        return nullptr;
    }
    // One draw over the candidates keeps the choice even. With clips A, B, C and lastPlayIndex 1
    // there are two candidates; pick 1 skips A and lands on C, and lastPlayIndex becomes 2.
    int pick = GetScene().GetEngine().GetRandom().Range(0, candidates);
    for (int i = 0; i < count; ++i) {
        const AudioClip* c = clips[static_cast<size_t>(i)];
        if (!(anyClip ? c != nullptr : differs(c))) continue;
        if (pick-- == 0) {
            lastPlayIndex = i;
            return PlayAt(c, position, volume, pitch);
        }
    }
    // Not reached while pick is below candidates, since both passes apply the same test.
    return nullptr;
}

const AudioClip* SFX::Lookup(const std::string& clipName) const {
    const AudioClip* clip = GetEngine().GetAudio().Bank().Find(clipName);
    if (!clip) Log::Warning("SFX: no sound named \"" + clipName + "\"");
    return clip;
}

AudioSource* SFX::PlayAt(const std::string& clipName, Vec2 position, float volume, bool loop) {
    const AudioClip* clip = Lookup(clipName);
    return clip ? PlayAt(clip, position, volume, loop) : nullptr;
}

AudioSource* SFX::PlayAt(const std::string& clipName, Vec2 position, float volume, float pitch) {
    const AudioClip* clip = Lookup(clipName);
    return clip ? PlayAt(clip, position, volume, pitch) : nullptr;
}

AudioSource* SFX::PlayAt(const std::string& clipName, Vec2 position, float volume, float pitch, float delay) {
    const AudioClip* clip = Lookup(clipName);
    return clip ? PlayAt(clip, position, volume, pitch, delay) : nullptr;
}

std::vector<const AudioClip*> SFX::Clips(std::span<const std::string> names) const {
    std::vector<const AudioClip*> out;
    out.reserve(names.size());
    for (const std::string& name : names)
        if (const AudioClip* clip = Lookup(name)) out.push_back(clip);
    return out;
}

}  // namespace sq
