#pragma once
// Puzzle elements that return to their start when the level resets to a checkpoint.
namespace sq {

class IResetable {
public:
    virtual ~IResetable() = default;
    virtual void Reset() = 0;
};

}  // namespace sq
