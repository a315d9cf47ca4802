#pragma once
// A source of player input, read once per frame.
namespace sq {

class IController {
public:
    virtual ~IController() = default;
    virtual void GetInput() = 0;
};

}  // namespace sq
