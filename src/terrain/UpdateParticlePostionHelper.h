#pragma once
// Keeps an effect on a deform point while the platform moves its points.
#include "platform/Event.h"
#include "platform/Object.h"

namespace sq {

class DeformPoint;
class MalleablePlatform;

class UpdateParticlePostionHelper : public Component {
public:
    void Attach(MalleablePlatform& platform, DeformPoint* point);
    // A burst that ends (or rests in its pool) follows nothing.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Follow();
    void Detach();

    DeformPoint* _attachedDeformPoint = nullptr;
    Weak<MalleablePlatform> _attachedPlatform;
    Event<>::Token _token = 0;
};

}  // namespace sq
