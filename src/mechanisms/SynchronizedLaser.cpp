/*
 * Gathers a group of lasers once, on the first frame, and ties every later one to the length of
 * the first.
 */
#include "mechanisms/SynchronizedLaser.h"

#include "mechanisms/Laser.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

void SynchronizedLaser::OnFirstFrame() {
    _lasers.clear();
    if (lines.empty()) {
        for (Object* child : GetObject().Children())
            if (auto* laser = child->GetComponent<Laser>()) _lasers.push_back(laser);
    } else {
        // A name that yields no laser is logged and skipped, so the leader is the first one found,
        // not necessarily the first one listed.
        for (const std::string& name : lines) {
            Object* o = GetScene().FindObject(name);
            auto* laser = o ? o->GetComponent<Laser>() : nullptr;
            if (laser) _lasers.push_back(laser);
            else Log::Warning("SynchronizedLaser \"" + GetObject().Name() + "\": no laser named \"" + name + "\"");
        }
    }
    // Starts at 1 because the leader follows nobody; with fewer than two lasers the loop does
    // nothing.
    for (size_t i = 1; i < _lasers.size(); ++i) _lasers[i]->FollowLength(_lasers[0]);
}

static const auto kSynchronizedLaserRegistration =
    ComponentType<SynchronizedLaser>("SynchronizedLaser").Field("lines", &SynchronizedLaser::lines);

}  // namespace sq
