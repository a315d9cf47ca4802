#pragma once
// A trigger area of the level's music: the one that says "the intro is
// passed" (GoToMain) marks it in the level's record, so a restart of the
// level skips the intro. Every parameter is logged when the player enters.
#include <string_view>

#include "platform/Object.h"

namespace sq {

class Collider;

enum class MusicParameter : int {
    GoToMain = 0,
    GoToEvent = 1,
    GoToOutro = 2,
    GoToPortal = 3,
    CuredPortal = 4,
    GoToBase = 5,
    CuredOverworld = 6,
};
std::string_view MusicParameterName(MusicParameter parameter);

class MusicParameterTrigger : public Component {
public:
    // ---- designer fields ----
    MusicParameter Parameter = MusicParameter::GoToMain;

    // ---- engine calls ----
    void OnTriggerEnter(Collider& other) override;
};

// True when `collider` is the player's body (an object tagged "Player", or
// below one), not one of its trigger zones.
bool IsPlayerBody(const Collider& collider);

}  // namespace sq
