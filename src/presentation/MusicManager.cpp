/*
 * Owns the game's music source and effects source, keeps them across scene loads, and chooses the
 * track for each scene. Volumes come from on/off settings in the preferences, which stay the
 * lasting record while the sources hold the momentary level. A switch sets a level at once,
 * whereas a fade moves both sources over several frames in OnFrame. Both sources are held weakly
 * and checked before use, so losing one silences that part alone.
 */
#include "presentation/MusicManager.h"

#include <algorithm>
#include <cmath>

#include "core/LevelNumbers.h"
#include "core/StringHelper.h"
#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "presentation/SceneMusic.h"
#include "presentation/SoundLibrary.h"

namespace sq {
namespace {

// What a settings panel's switch does to the source it turns on: the music
// comes back quiet and the effects at half until the next transition fades
// them to full. Players know this game's settings to behave like that.
constexpr float kMusicSwitchScale = 0.1f;
constexpr float kSoundSwitchScale = 0.5f;
// Effects start at half volume on a fresh start.
constexpr float kSoundStartScale = 0.5f;

const auto kRegistration = ComponentType<MusicManager>("MusicManager")
                               .Field("music", &MusicManager::music)
                               .Field("sound", &MusicManager::sound)
                               .Field("dieSound", &MusicManager::dieSound)
                               .Field("musicVolume", &MusicManager::musicVolume)
                               .Field("soundVolume", &MusicManager::soundVolume)
                               .Field("vibrate", &MusicManager::vibrate);

int Flag(bool on) { return on ? 1 : 0; }

}  // namespace

// If the base call leaves this manager destroyed, nothing below runs: it makes no sources and
// subscribes to nothing.
void MusicManager::OnCreate() {
    Singleton<MusicManager>::OnCreate();
    if (IsDestroyed()) return;
    // Only whole trees outlive a scene load.
    if (GetObject().Parent()) GetTransform().SetParent(nullptr);
    GetObject().KeepAcrossLoads();

    // Tools and tests that build an engine themselves still hear the game.
    SoundBank& bank = GetEngine().GetAudio().Bank();
    // The menu track stands for the whole library: if the bank knows it, the sounds are taken as
    // already provided.
    if (!bank.Knows(sounds::MusicMenu)) SoundLibrary::Provide(bank);

    _music = MakeSource(music, "Music");
    _sound = MakeSource(sound, "Sound");
    if (AudioSource* m = _music.get()) {
        m->Loop = true;
        // Playback waits for PlayBgMusic; choosing a track here does not start it.
        m->PlayOnEnable = false;
        m->Volume = MusicVolume();
    }
    if (AudioSource* s = _sound.get()) {
        s->Loop = false;
        s->PlayOnEnable = false;
        s->Volume = SoundVolume() * kSoundStartScale;
    }

    // The current scene needs its track now, and the subscription covers later loads. The callback
    // captures this object, so OnDestroy has to give the token back.
    ChooseTrack(GetScene().Name());
    _sceneLoadedToken = GetScene().GetEngine().SceneLoaded.Subscribe([this](const std::string& name) { ChooseTrack(name); });
}

// Uses the designer's object if there is one, otherwise a new child, and adds an AudioSource where
// none exists. A holder that already has a parent stays under it.
AudioSource* MusicManager::MakeSource(Weak<Object>& designer, const char* childName) {
    Object* holder = designer.get();
    if (holder) {
        // A source elsewhere in the scene must come along across loads.
        if (holder != &GetObject() && holder->Parent() == nullptr) holder->GetTransform().SetParent(&GetTransform());
    } else {
        holder = GetScene().CreateObject(childName, &GetObject());
    }
    AudioSource* source = holder->GetComponent<AudioSource>();
    if (!source) source = holder->AddComponent<AudioSource>();
    return source;
}

// Both fades share one clock and duration. It runs on unscaled time, so a fade goes on while game
// time is slowed or stopped. Fading from 0.5 to 0 over 2 seconds, the volume after half a second
// is 0.375.
void MusicManager::OnFrame() {
    if (!_musicFade.active && !_soundFade.active) return;
    _fadeElapsed += GetTime().unscaledDeltaTime;
    // The clamp stops a long frame from overshooting the target, and a t of 1 is what ends the
    // fade.
    const float t = _fadeDuration > 0 ? std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f) : 1.0f;
    auto step = [t](AudioSource* source, Fade& fade) {
        if (!fade.active) return;
        if (source) source->Volume = fade.from + (fade.to - fade.from) * t;
        if (t >= 1.0f) fade.active = false;
    };
    step(_music.get(), _musicFade);
    step(_sound.get(), _soundFade);
}

void MusicManager::OnDestroy() {
    // A token of 0 means there is no subscription, as when OnCreate returned early.
    if (_sceneLoadedToken != 0) GetScene().GetEngine().SceneLoaded.Unsubscribe(_sceneLoadedToken);
    _sceneLoadedToken = 0;
}

// The setting is a switch, not a level: a stored 1 means full volume and anything else silence.
float MusicManager::MusicVolume() const { return StringHelper::GetInt(Prefs(), StringHelper::Music) == 1 ? 1.0f : 0.0f; }

// The source gets the scaled level, but the setting records just on or off. Passing 1 sets the
// source to 0.1 and stores 1; passing 0.5 sets 0.05 and stores 0, because the comparison is exact.
void MusicManager::SetMusicVolume(float v) {
    SetVolume(_music.get(), _musicFade, v * kMusicSwitchScale);
    Prefs().SetInt(StringHelper::Music, Flag(v == 1.0f));
}

float MusicManager::SoundVolume() const { return SoundOn(Prefs()) ? 1.0f : 0.0f; }

// Works like SetMusicVolume with the effects' own scale: passing 1 sets the source to 0.5 and
// stores 1.
void MusicManager::SetSoundVolume(float v) {
    SetVolume(_sound.get(), _soundFade, v * kSoundSwitchScale);
    Prefs().SetInt(StringHelper::Sound, Flag(v == 1.0f));
}

bool MusicManager::Vibrate() const { return StringHelper::GetInt(Prefs(), StringHelper::Vibrate) == 1; }

void MusicManager::SetVibrate(bool on) { Prefs().SetInt(StringHelper::Vibrate, Flag(on)); }

bool MusicManager::SoundOn(const Preferences& prefs) { return StringHelper::GetInt(prefs, StringHelper::Sound) == 1; }

Preferences& MusicManager::Prefs() const { return GetEngine().GetPrefs(); }

// Cancels just the fade it is given, so the other source's fade runs on. Without that, the next
// OnFrame would overwrite the volume set here.
void MusicManager::SetVolume(AudioSource* source, Fade& fade, float volume) {
    // A switch in a panel wins over a fade still under way: silence at once.
    fade.active = false;
    // Clamping does not remove a NaN, so a volume that is not finite becomes silence first.
    if (source) source->Volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

// The other clip and name overloads end here, so the null check and the start menu's silence hold
// for them too.
void MusicManager::PlaySound(const AudioClip* clip, float volume) {
    if (!clip) return;
    // The start menu is silent apart from its music.
    if (GetScene().Name() == StringHelper::StartSceneName) return;
    if (AudioSource* s = _sound.get()) s->PlayOneShot(clip, volume);
}

void MusicManager::PlaySound(const AudioClip* clip) { PlaySound(clip, 1.0f); }

void MusicManager::PlaySound(std::string_view clipName, float volume) {
    const AudioClip* clip = GetEngine().GetAudio().Bank().Find(clipName);
    if (!clip) {
        // Remembers just the last missing name: a sound asked for every frame warns once, while
        // two missing names in turn warn each time.
        if (_missingLogged != clipName) {
            Log::Warning("MusicManager: no sound named \"" + std::string(clipName) + "\"");
            _missingLogged = std::string(clipName);
        }
        return;
    }
    PlaySound(clip, volume);
}

void MusicManager::PlayBgMusic(bool isPlay) {
    AudioSource* m = _music.get();
    if (!m) return;
    if (!isPlay) {
        m->Stop();
        return;
    }
    // Asked again by the next level of the same world: the music runs on.
    if (!m->IsPlaying()) m->Play();
}

// Each fade starts from the source's present volume, so a call during another fade continues
// without a jump. Fading in aims at the stored setting: music switched on at 0.1 rises to 1, and
// music switched off stays at 0.
void MusicManager::FadeOutVolum(bool isFadeOut, float duration) {
    const float musicTarget = isFadeOut ? 0.0f : MusicVolume();
    const float soundTarget = isFadeOut ? 0.0f : SoundVolume();
    AudioSource* m = _music.get();
    AudioSource* s = _sound.get();
    _musicFade = {true, m ? m->Volume : 0.0f, musicTarget};
    _soundFade = {true, s ? s->Volume : 0.0f, soundTarget};
    _fadeElapsed = 0;
    // A negative or non-finite duration counts as zero, which sets both targets at once without
    // waiting for a frame.
    _fadeDuration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    if (_fadeDuration == 0) {
        if (m) m->Volume = musicTarget;
        if (s) s->Volume = soundTarget;
        _musicFade.active = _soundFade.active = false;
    }
}

void MusicManager::PlayDieSound() { PlaySound(dieSound, 1.0f); }

void MusicManager::SetMusicClip(std::string_view clipName) {
    AudioSource* m = _music.get();
    if (!m || clipName.empty()) return;
    // Returning here lets the music run on unbroken when the next scene uses the same track.
    if (m->clip && m->clip->name == clipName) return;
    const AudioClip* clip = GetEngine().GetAudio().Bank().Find(clipName);
    // An unknown name leaves the present track in place.
    if (!clip) {
        Log::Warning("MusicManager: no music named \"" + std::string(clipName) + "\"");
        return;
    }
    // Read before the clip is swapped, so a new track starts at once just when music was already
    // playing; otherwise it waits for PlayBgMusic.
    const bool wasPlaying = m->IsPlaying();
    m->ClipName = std::string(clipName);
    m->clip = clip;
    if (wasPlaying) m->Play();
}

// A scene name that does not parse as a level gets the music of world 0.
std::string MusicManager::MusicForScene(std::string_view sceneName) {
    std::optional<LevelId> level = LevelNumbers::ParseSceneName(sceneName);
    return SoundLibrary::MusicForWorld(level ? level->world : 0);
}

// A SceneMusic with a clip name overrides the choice made from the scene's name; one with an empty
// name falls back to it.
void MusicManager::ChooseTrack(const std::string& sceneName) {
    const SceneMusic* binding = GetScene().FindFirst<SceneMusic>(true);
    SetMusicClip(binding && !binding->Clip.empty() ? binding->Clip : MusicForScene(sceneName));
}

std::string MusicManager::CurrentMusic() const {
    const AudioSource* m = _music.get();
    return m && m->clip ? m->clip->name : std::string();
}

bool MusicManager::IsMusicPlaying() const {
    const AudioSource* m = _music.get();
    return m && m->IsPlaying();
}

// Writes the sources' actual volumes beside the stored settings. The two can differ, as when the
// Music setting is 1 but its source is at 0.1 just after being switched on.
void MusicManager::DumpState(StateDump& root) const {
    StateDump audio = root.Child("audio");
    StateDump out = audio.Child("musicManager");
    const AudioSource* m = _music.get();
    const AudioSource* s = _sound.get();
    out.Set("music", CurrentMusic());
    out.Set("musicPlaying", IsMusicPlaying());
    out.Set("musicVolume", m ? m->Volume : 0.0f);
    out.Set("soundVolume", s ? s->Volume : 0.0f);
    out.Set("fading", _musicFade.active || _soundFade.active);
    StateDump settings = out.Child("settings");
    settings.Set("Music", StringHelper::GetInt(Prefs(), StringHelper::Music));
    settings.Set("Sound", StringHelper::GetInt(Prefs(), StringHelper::Sound));
    settings.Set("Vibrate", StringHelper::GetInt(Prefs(), StringHelper::Vibrate));
}

}  // namespace sq
