/*
 * Relays trigger contacts to a soft platform. AttachTo finds or adds this component on the trigger
 * volume's child object and links it to the platform; from then on enter, stay and leave each go
 * to the matching platform method. The link is weak, so contacts that come after the platform is
 * gone are dropped.
 */
#include "terrain/PlatformContactVolume.h"

#include "mechanisms/PlatformTriggerVolume.h"
#include "platform/Collider.h"
#include "platform/Scene.h"
#include "terrain/MalleablePlatform.h"
#include "terrain/TerrainPlayer.h"

namespace sq {

static constexpr const char* kVolumeName = "ContactVolume";

PlatformContactVolume* PlatformContactVolume::AttachTo(MalleablePlatform& platform) {
    // The blob is the only thing that can pass the box's filter.
    Object& child = PlatformTriggerVolume::Attach(platform.GetObject(), kVolumeName)->GetObject();
    auto* volume = child.GetComponent<PlatformContactVolume>();
    if (!volume) volume = child.AddComponent<PlatformContactVolume>();
    // Set on reuse too, so the volume reports to the platform passed last.
    volume->_platform = Weak<MalleablePlatform>(&platform);
    return volume;
}

void PlatformContactVolume::OnTriggerEnter(Collider& other) {
    if (MalleablePlatform* p = _platform.get()) p->PlayerContactEnter(other);
}

void PlatformContactVolume::OnTriggerStay(Collider& other) {
    if (MalleablePlatform* p = _platform.get()) p->PlayerContactStay(other);
}

void PlatformContactVolume::OnTriggerLeave(Collider& other) {
    if (MalleablePlatform* p = _platform.get()) p->PlayerContactLeave(other);
}

}  // namespace sq
