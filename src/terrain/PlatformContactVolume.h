#pragma once
// The volume in which a soft platform feels the blob: a trigger box a few
// units larger than the platform, on a child object of the "Trigger" layer
// (the blob's movement rays look only at platforms, so the margin never
// holds it off the surface). Its contacts go to the platform.
#include "mechanisms/PlatformTriggerVolume.h"
#include "platform/Object.h"

namespace sq {

class MalleablePlatform;

class PlatformContactVolume : public Component {
public:
    // Units the volume reaches beyond every face: a blob resting on the
    // surface is inside it.
    static constexpr float kMargin = PlatformTriggerVolume::kMargin;

    // Gives the platform its volume (once; a volume already there is reused).
    static PlatformContactVolume* AttachTo(MalleablePlatform& platform);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

private:
    Weak<MalleablePlatform> _platform;
};

}  // namespace sq
