/*
 * Keeps one table of preference keys with their types and defaults, and reads the preferences
 * store through it. A typed read looks its key up with Find, takes the default from the entry and
 * passes both to the store. Keys made from a prefix and a suffix are built here too, and Find
 * leads them back to their prefix's entry. The table repeats the key texts of the StringHelper
 * fields, so the two must agree: with a mismatch, an absent "Music" would read as 0 instead of 1.
 */
#include "core/StringHelper.h"

#include <array>

#include "core/LevelNumbers.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

namespace sq {
namespace {

constexpr PreferenceKey Int(std::string_view key, int def = 0) { return {key, PrefType::Int, def, 0.0f, false, true}; }
constexpr PreferenceKey Text(std::string_view key) { return {key, PrefType::Text, 0, 0.0f, false, true}; }
// Works on its own copy of an Int or Text entry and changes just the flag, leaving type and
// default as they were.
constexpr PreferenceKey Built(PreferenceKey k) {
    k.inStringHelper = false;
    return k;
}
constexpr PreferenceKey BuiltFloat(std::string_view key, float def) { return {key, PrefType::Float, 0, def, false, false}; }
constexpr PreferenceKey BuiltPrefix(std::string_view key, int def) { return {key, PrefType::Int, def, 0.0f, true, false}; }

// The per-world keys' table default is the level buttons' one: it is the
// reading that decides where a new player starts (world 1 at level 10).
const std::array kKeys{
    Int("Coinxx"),
    Int("WaveHighestLv"),
    Int("WaveHighestLv1", 10),
    Int("WaveHighestLv2", 21),
    Int("WaveHighestLv3", 31),
    Int("WaveHighestLv4", 41),
    Int("WaveHighestLv5", 51),
    Int("CompareHighestLevel"),
    Int("Acm-Level1-1"),
    Int("Acm-Level2-9"),
    Int("Acm-Level3-9"),
    Int("Acm-Level4-8"),
    Int("Acm-Level5-9"),
    Int("Acm-Die-10"),
    Int("Acm-PassWithoutDie"),
    Int("Acm-Pass2LvWithoutDie"),
    Int("Acm-Earn50"),
    Int("Acm-Earn100"),
    Int("DieCount"),
    Int("PassWithoutDieCount"),
    Int("DieCountInLevel"),
    Int("EarnStarCount"),
    Int("Music", 1),
    Int("Sound", 1),
    Int("Vibrate", 1),
    Int("CurrentSkinId"),
    Int("Rate Game"),
    Int("Input Style"),
    Int("ClameDailyBonus"),
    Text("LastTime"),
    Int("LoginDay"),
    Int("VideoReward1"),
    Int("VideoReward3"),
    Text("LastLevelNameCache"),
    Text("LastTimeSpecialLevelCache"),
    Int("CountPlayBonus"),
    Int("BackFromBonus"),
    Built(Int("First_time_open_game")),
    Built(Text("Transition")),
    BuiltPrefix("LevelStatus", StringHelper::LevelStatusNoProgress),
    BuiltPrefix("skinbuy", 0),
    Built(Int("RateTheGame")),
    Built(Int("BonusMapCount")),
    Built(Int("RateType")),
    Built(Int("CanShowAd", 1)),
    BuiltFloat("TimeShowAds", 45.0f),
    BuiltFloat("TimeShowAOA", 10.0f),
    Built(Int("Mediation_CanShowAd", 1)),
    BuiltFloat("Mediation_TimeShowAds", 45.0f),
};

// HighestLevelKey returns a reference, so its result for an unknown world must be an object that
// outlives the call.
const std::string kNoKey;

}  // namespace

std::string StringHelper::LevelStatusKey(std::string_view sceneName) { return LevelStatusPrefix + std::string(sceneName); }

std::string StringHelper::SkinBuyKey(int skinId) { return SkinBuyPrefix + std::to_string(skinId); }

const std::string& StringHelper::HighestLevelKey(int world) {
    switch (world) {
    case 1: return HighestLevel1;
    case 2: return HighestLevel2;
    case 3: return HighestLevel3;
    case 4: return HighestLevel4;
    case 5: return HighestLevel5;
    default: return kNoKey;
    }
}

// The table can hold just one default per key, so a reader other than the level buttons must take
// its default from here: for world 2 the result panel assumes 20, where the table says 21.
int StringHelper::HighestLevelDefault(int world, HighestLevelReader reader) {
    if (world < 1 || world > LevelNumbers::WorldCount) return 0;
    switch (reader) {
    case HighestLevelReader::LevelButtons: return LevelNumbers::FirstLevel(world);
    case HighestLevelReader::ResultPanel: return world * 10;
    case HighestLevelReader::SkinProgress: return 0;
    }
    return 0;
}

std::span<const PreferenceKey> StringHelper::Keys() { return kKeys; }

const PreferenceKey* StringHelper::Find(std::string_view key) {
    for (const PreferenceKey& k : kKeys)
        if (!k.prefix && k.key == key) return &k;
    // Prefixes are tried only after the exact keys have failed, and a suffix is required:
    // "skinbuy7" finds the "skinbuy" entry, while "skinbuy" alone yields null.
    for (const PreferenceKey& k : kKeys)
        if (k.prefix && key.size() > k.key.size() && key.substr(0, k.key.size()) == k.key) return &k;
    return nullptr;
}

int StringHelper::GetInt(const Preferences& prefs, const std::string& key) {
    const PreferenceKey* k = Find(key);
    // The entry's type is not checked. A float key such as "TimeShowAds" has an intDefault of 0,
    // so reading it here while absent gives 0, not 45.
    return prefs.GetInt(key, k ? k->intDefault : 0);
}

float StringHelper::GetFloat(const Preferences& prefs, const std::string& key) {
    const PreferenceKey* k = Find(key);
    return prefs.GetFloat(key, k ? k->floatDefault : 0.0f);
}

// Table entries carry no text default, so there is nothing to look up.
std::string StringHelper::GetString(const Preferences& prefs, const std::string& key) { return prefs.GetString(key); }

}  // namespace sq
