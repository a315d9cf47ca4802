#pragma once
// Something a level element sets off without knowing what it looks like: a
// burst of sparks, a puff. Terrain and mechanisms find it on a child object
// and call Play; the dressing that draws it sits above them.
namespace sq {

class IEffect {
public:
    virtual ~IEffect() = default;
    virtual void Play() = 0;
};

}  // namespace sq
