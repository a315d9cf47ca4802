#pragma once
// The whole-game record older builds saved: the worlds with their levels'
// records, the chosen language, flags and counters. This build reads it at
// the start and never writes it. Field names and order are those the saved
// graph uses (Fields(self, visit) as in Level.h).
#include <cstdint>
#include <string>

#include "progression/LevelFileFormat.h"

namespace sq {

enum class WorldType : int32_t { Cuddly = 0, Swamp = 1, Snow = 2, Crystal = 3 };

enum class Language : int32_t {
    English = 0,
    French = 1,
    German = 2,
    Russian = 3,
    BrazilianPortuguese = 4,
    SimplifiedChinese = 5,
    Korean = 6,
    Japanese = 7,
    NotSet = 8,
};

// One level as the overworld last saw it.
struct BaseLevelData {
    std::string Name;
    int NumCollected = 0;
    int TotalCollectibles = 0;
    int CollectablesRevealed = 0;
    float InfectionLevel = 0;

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit) {
        visit("Name", self.Name);
        visit("NumCollected", self.NumCollected);
        visit("TotalCollectibles", self.TotalCollectibles);
        visit("CollectablesRevealed", self.CollectablesRevealed);
        visit("InfectionLevel", self.InfectionLevel);
    }
};

struct World {
    WorldType Type = WorldType::Cuddly;
    LevelRecords Levels;
    bool IsCured = false;
    bool VisitedEveryLevel = false;
    int TotalLevels = 0;

    World() = default;
    explicit World(WorldType type) : Type(type) {}

    // A visited world whose every level has all its essences becomes cured
    // (one without levels too); a cured or unvisited one stays as it is.
    void ValidateIsCured();

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit) {
        visit("Type", self.Type);
        visit("Levels", self.Levels);
        visit("IsCured", self.IsCured);
        visit("VisitedEveryLevel", self.VisitedEveryLevel);
        visit("TotalLevels", self.TotalLevels);
    }
};

struct GameData {
    sq::Language Language = sq::Language::NotSet;
    World CuddlyWorld{WorldType::Cuddly};
    World SwampWorld{WorldType::Swamp};
    World SnowWorld{WorldType::Snow};  // there is no world record for Crystal
    std::string LastScene;
    WorldType LastActiveWorld = WorldType::Cuddly;
    BaseLevelData LastOverworldSceneData;
    bool HasUnlockedDash = true;
    bool HasGoneThroughSquishCreation = false;
    bool HasEnteredWorld = false;
    bool HasUnlockedReformPulse = false;
    bool CompletedGame = false;
    bool HasFinishedEnding = false;
    bool FinishedAlternateEnding = false;
    int DeformCount = 0;
    int TrampolineCount = 0;
    int ShapeChangeCount = 0;
    int CritterStartleCount = 0;
    int TotalPaintings = 0;

    // The world record of that type; null for Crystal.
    World* GetWorld(WorldType type);
    const World* GetWorld(WorldType type) const;
    bool HasVisitedEveryLevel() const;
    // Over every level of the world: found secrets, found paintings, destroyed critter groups.
    static int SecretsFoundInWorld(const World& world);
    static int PaintingsFoundInWorld(const World& world);
    static int DestroyedCrittersInWorld(const World& world);
    // The same over the three worlds.
    int GetSecretCount() const;
    int GetPaintingCount() const;
    int GetDestroyedCritterCount() const;

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit) {
        visit("Language", self.Language);
        visit("CuddlyWorld", self.CuddlyWorld);
        visit("SwampWorld", self.SwampWorld);
        visit("SnowWorld", self.SnowWorld);
        visit("LastScene", self.LastScene);
        visit("LastActiveWorld", self.LastActiveWorld);
        visit("LastOverworldSceneData", self.LastOverworldSceneData);
        visit("HasUnlockedDash", self.HasUnlockedDash);
        visit("HasGoneThroughSquishCreation", self.HasGoneThroughSquishCreation);
        visit("HasEnteredWorld", self.HasEnteredWorld);
        visit("HasUnlockedReformPulse", self.HasUnlockedReformPulse);
        visit("CompletedGame", self.CompletedGame);
        visit("HasFinishedEnding", self.HasFinishedEnding);
        visit("FinishedAlternateEnding", self.FinishedAlternateEnding);
        visit("DeformCount", self.DeformCount);
        visit("TrampolineCount", self.TrampolineCount);
        visit("ShapeChangeCount", self.ShapeChangeCount);
        visit("CritterStartleCount", self.CritterStartleCount);
        visit("TotalPaintings", self.TotalPaintings);
    }
};

}  // namespace sq
