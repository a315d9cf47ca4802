#pragma once
// The game's one music and effects player. It is made in the first scene and
// lives for the whole run; later copies in other scenes remove themselves.
// It owns a music source and an effect source (children "Music" and "Sound"
// unless the designer points at others), keeps the music, sound and
// vibration settings in the preferences store, plays one-shot effects, and
// fades everything out and back in with the screen transitions.
//
// Volumes, as the settings panels and transitions leave them: music 1.0 at
// start and after every transition, 0.1 right after music is switched on in
// a panel (until the next transition); effects 0.5 at start and right after
// they are switched on, 1.0 after every transition.
//
// Which track plays: the scene's SceneMusic when it has one, else the track
// of the world its name belongs to ("World-3-4": "music/world3"), else the
// menu's. The track changes with the scene; a scene of the same world keeps
// the music going without a restart.
#include "core/ISoundPlayer.h"
#include <string>
#include <string_view>

#include "core/ISoundPlayer.h"
#include "core/Singleton.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace sq {

class AudioSource;
class Preferences;
struct AudioClip;

class MusicManager : public Singleton<MusicManager>, public ISoundPlayer {
public:
    // ---- designer fields ----
    Weak<Object> music;  // object whose AudioSource plays the music; empty: a child "Music" made at creation
    Weak<Object> sound;  // object whose AudioSource plays the effects; empty: a child "Sound"
    std::string dieSound = "sfx/death";  // bank name of the player's death sound
    // Kept for scenes that set them; the settings live in the preferences store.
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    bool vibrate = true;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
    // "audio.musicManager": the track, whether it plays, both source volumes,
    // the three settings and any fade under way.
    void DumpState(StateDump& root) const override;

    // ---- settings ----
    // 1.0 while "Music" is on, else 0. Setting v: the music source plays at
    // v × 0.1 and "Music" is stored as on only when v is exactly 1.
    float MusicVolume() const;
    void SetMusicVolume(float v);
    // 1.0 while "Sound" is on, else 0. Setting v: the effect source plays at
    // v × 0.5 and "Sound" is stored as on only when v is exactly 1.
    float SoundVolume() const;
    void SetSoundVolume(float v);
    // "Vibrate" is 1. Read before every camera shake.
    bool Vibrate() const;
    void SetVibrate(bool on);
    // The "Sound" setting, readable without a manager (positional effects).
    static bool SoundOn(const Preferences& prefs);

    // ---- operations ----
    // A one-shot on the effect source at `volume` (or full); nothing while
    // the start menu ("StartGame") is the active scene, and nothing for a
    // null clip or a name the bank lacks (logged once per name).
    void PlaySound(const AudioClip* clip, float volume);
    void PlaySound(const AudioClip* clip);
    void PlaySound(std::string_view clipName, float volume = 1.0f) override;
    // Starts (from the beginning, when not already playing) or stops the music.
    void PlayBgMusic(bool isPlay);
    // Every screen transition calls this (duration 1 s): out, both sources
    // slide to 0; in, the music slides to MusicVolume and the effects to
    // SoundVolume (without the 0.5 of a fresh start). Runs on real time, so a
    // paused game still fades.
    void FadeOutVolum(bool isFadeOut, float duration);
    void PlayDieSound() override;

    // Switches the music to this bank clip; a playing track changes at once,
    // the same track goes on undisturbed.
    void SetMusicClip(std::string_view clipName);
    // The track of a scene without a SceneMusic.
    static std::string MusicForScene(std::string_view sceneName);
    // The clip the music source holds ("" when none) and whether it plays.
    std::string CurrentMusic() const;
    bool IsMusicPlaying() const;

    AudioSource* MusicSource() const { return _music.get(); }
    AudioSource* SoundSource() const { return _sound.get(); }

private:
    struct Fade {
        bool active = false;
        float from = 0, to = 0;
    };
    AudioSource* MakeSource(Weak<Object>& designer, const char* childName);
    Preferences& Prefs() const;
    void ChooseTrack(const std::string& sceneName);
    static void SetVolume(AudioSource* source, Fade& fade, float volume);

    Weak<AudioSource> _music;
    Weak<AudioSource> _sound;
    Fade _musicFade;
    Fade _soundFade;
    float _fadeDuration = 0;  // seconds
    float _fadeElapsed = 0;
    Event<const std::string&>::Token _sceneLoadedToken = 0;
    std::string _missingLogged;  // last clip name reported missing
};

}  // namespace sq
