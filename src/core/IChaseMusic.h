#pragma once
// The scene's music mood as a chase sets it: a level element below the
// presentation turns the music tense through this (the final world's music
// controller answers it).
namespace sq {

class IChaseMusic {
public:
    virtual ~IChaseMusic() = default;
    virtual void GoToTension() = 0;
    // Back to the calm music (a respawn undoes the chase).
    virtual void GoToStandard() = 0;
};

}  // namespace sq
