#pragma once
// A group of lasers that share a length: the first leads, and every other
// beam of the group reaches no farther than the leader's does this frame
// (twin beams of a gate end together where the leader meets a block). A
// follower still stops earlier at anything in its own way.
#include <string>
#include <vector>

#include "platform/Object.h"

namespace sq {

class Laser;

class SynchronizedLaser : public Component {
public:
    // ---- designer fields ----
    // Names of the group's laser objects, the leader first. Empty: the
    // lasers on this object's children, in order.
    std::vector<std::string> lines;

    // ---- engine calls ----
    void OnFirstFrame() override;

    // ---- operations ----
    const std::vector<Laser*>& Lasers() const { return _lasers; }

private:
    std::vector<Laser*> _lasers;
};

}  // namespace sq
