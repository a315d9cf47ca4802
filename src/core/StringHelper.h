#pragma once
// The keys of everything the game remembers between runs in the preferences
// store, the default each reader assumes while a key is absent, and a few
// fixed scene and animation names.
//
// The key texts are what saved games already hold: never change one.
// Flags are ints, 0 = false and 1 = true; dates are texts in the DateText form.
//
//   int coins = StringHelper::GetInt(prefs, StringHelper::Coin);   // 0 when absent
//   prefs.SetInt(StringHelper::Music, 0);
#include <span>
#include <string>
#include <string_view>

namespace sq {

class Preferences;

enum class PrefType { Int, Float, Text };

// One key of the store. A key that is a prefix ("LevelStatus") stands for
// every key made from it and a suffix ("LevelStatusWorld-1-3").
struct PreferenceKey {
    std::string_view key;
    PrefType type = PrefType::Int;
    int intDefault = 0;
    float floatDefault = 0;
    bool prefix = false;
    // False for the keys the front end builds itself rather than reading a
    // StringHelper field.
    bool inStringHelper = true;
};

class StringHelper {
public:
    // ---- fixed names ----
    static inline const std::string StartSceneName = "StartGame";
    static inline const std::string ChooseLevelSceneName = "ChossenLevel";
    // Skins of the flying enemies' and the doors' skeletal animation, per world.
    static inline const std::string Wave1FlyAnimSkin = "map";
    static inline const std::string Wave2FlyAnimSkin = "map2";
    static inline const std::string Wave3FlyAnimSkin = "map3";
    static inline const std::string Wave4FlyAnimSkin = "map4";
    static inline const std::string Wave5FlyAnimSkin = "map5";
    static inline const std::string Wave1DoorAnimSkin = "map";
    static inline const std::string Wave2DoorAnimSkin = "map2";
    static inline const std::string Wave3DoorAnimSkin = "map3";
    static inline const std::string Wave4DoorAnimSkin = "map4";
    static inline const std::string Wave5DoorAnimSkin = "map5";
    static inline const std::string Wave1DoorAnimOpen = "disappear";
    static inline const std::string Wave1DoorAnimIdle = "idle";

    // ---- preference keys (type, default) ----
    static inline const std::string Coin = "Coinxx";                       // int, 0: coin balance
    // int, 0: highest level number of the versions before per-world keys;
    // only the one-time migration and the checkpoint gate read it.
    static inline const std::string HighestLevel = "WaveHighestLv";
    // int: highest level number reached in world 1..5. Defaults differ by
    // reader: HighestLevelDefault.
    static inline const std::string HighestLevel1 = "WaveHighestLv1";
    static inline const std::string HighestLevel2 = "WaveHighestLv2";
    static inline const std::string HighestLevel3 = "WaveHighestLv3";
    static inline const std::string HighestLevel4 = "WaveHighestLv4";
    static inline const std::string HighestLevel5 = "WaveHighestLv5";
    static inline const std::string CompareHighestLevel = "CompareHighestLevel";  // flag, 0: migration done
    // Achievement flags, 0.
    static inline const std::string AcmLevel1_1 = "Acm-Level1-1";
    static inline const std::string AcmLevel2_9 = "Acm-Level2-9";
    static inline const std::string AcmLevel3_9 = "Acm-Level3-9";
    static inline const std::string AcmLevel4_8 = "Acm-Level4-8";
    static inline const std::string AcmLevel5_9 = "Acm-Level5-9";
    static inline const std::string AcmDie10 = "Acm-Die-10";
    static inline const std::string AcmPassWithoutDie = "Acm-PassWithoutDie";
    static inline const std::string AcmPass2LvWithoutDie = "Acm-Pass2LvWithoutDie";
    static inline const std::string AcmEarn50Star = "Acm-Earn50";
    static inline const std::string AcmEarn100Star = "Acm-Earn100";
    static inline const std::string DieCount = "DieCount";                      // int, 0
    static inline const std::string PassWithoutDieCount = "PassWithoutDieCount";  // int, 0
    static inline const std::string DieCountInLevel = "DieCountInLevel";        // int, 0
    static inline const std::string EarnStarCount = "EarnStarCount";            // int, 0
    static inline const std::string Music = "Music";                            // flag, 1
    static inline const std::string Sound = "Sound";                            // flag, 1
    static inline const std::string Vibrate = "Vibrate";                        // flag, 1
    static inline const std::string CurrentSkinId = "CurrentSkinId";            // int, 0
    static inline const std::string RateGame = "Rate Game";                     // flag, 0
    static inline const std::string InputStyle = "Input Style";                 // int, 0 = swipe dash, 1 = button
    static inline const std::string IsClameDailyBonus = "ClameDailyBonus";      // flag, 0
    static inline const std::string LastTimePlayCache = "LastTime";             // date text, absent
    static inline const std::string CurrentDayLogin = "LoginDay";               // int, 0 (0..3)
    static inline const std::string RateRewardSkin = "RateRewardSkin";          // kept for old saves; unused
    static inline const std::string VideoReward1 = "VideoReward1";              // flag, 0
    static inline const std::string VideoReward3 = "VideoReward3";              // int, 0
    static inline const std::string LastLevelNameCache = "LastLevelNameCache";  // text, empty
    static inline const std::string LastTimeSpecialLevelCache = "LastTimeSpecialLevelCache";  // date text, absent
    // int: bonus rounds that ran out of time; 0 for the counter, but the
    // time-up reader assumes CountPlayBonnusLevelTimeUpDefault.
    static inline const std::string CountPlayBonnusLevel = "CountPlayBonus";
    static inline const std::string BackFromBonus = "BackFromBonus";            // flag, 0

    // ---- keys the front end builds itself ----
    static inline const std::string FirstTimeOpenGame = "First_time_open_game";  // flag, 0
    // text, empty: "begin" or "end", the portal the next level starts at.
    static inline const std::string TransitionKey = "Transition";
    // int per level scene, -2: -2 no progress, >= 0 checkpoint index, -1 completed with everything.
    static inline const std::string LevelStatusPrefix = "LevelStatus";
    static inline const std::string SkinBuyPrefix = "skinbuy";                  // flag per skin id, 0
    static inline const std::string RateTheGame = "RateTheGame";                // flag, 0
    static inline const std::string BonusMapCount = "BonusMapCount";            // int, 0 (0..9)
    static inline const std::string RateType = "RateType";                      // int, 0
    static inline const std::string CanShowAd = "CanShowAd";                    // int, 1
    static inline const std::string TimeShowAds = "TimeShowAds";                // float, 45 (seconds)
    static inline const std::string TimeShowAOA = "TimeShowAOA";                // float, 10 (seconds)
    static inline const std::string MediationCanShowAd = "Mediation_CanShowAd";  // int, 1
    static inline const std::string MediationTimeShowAds = "Mediation_TimeShowAds";  // float, 45 (seconds)

    static constexpr int LevelStatusNoProgress = -2;
    static constexpr int LevelStatusCompleted = -1;
    static constexpr int CountPlayBonnusLevelTimeUpDefault = 1;

    static std::string LevelStatusKey(std::string_view sceneName);
    static std::string SkinBuyKey(int skinId);
    // The per-world highest-level key; empty outside worlds 1..5.
    static const std::string& HighestLevelKey(int world);

    // Who reads a per-world highest-level key: each assumes its own default.
    enum class HighestLevelReader {
        LevelButtons,  // play and level buttons: the world's first level (10, 21, 31, 41, 51)
        ResultPanel,   // world × 10 (10, 20, 30, 40, 50)
        SkinProgress,  // 0
    };
    static int HighestLevelDefault(int world, HighestLevelReader reader);

    // Every key with its type and default (the table the readers use).
    static std::span<const PreferenceKey> Keys();
    // The entry for a key: an exact key first, else the prefix it starts with;
    // null for a key the game does not know.
    static const PreferenceKey* Find(std::string_view key);

    // Reads with the key's documented default; an unknown key reads 0 / "".
    static int GetInt(const Preferences& prefs, const std::string& key);
    static float GetFloat(const Preferences& prefs, const std::string& key);
    static std::string GetString(const Preferences& prefs, const std::string& key);
};

}  // namespace sq
