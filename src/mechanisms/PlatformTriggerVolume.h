#pragma once
// The volume in which a platform feels the blob: a trigger box a few units
// larger than the platform's unit square, on a child object of the
// "Trigger" layer (the blob's movement rays look only at platforms, so the
// margin never holds it off the surface). It meets only the blob; the
// blob's collision dispatch hears it enter and finds the platform above it.
namespace sq {

class BoxCollider;
class Object;

class PlatformTriggerVolume {
public:
    // Units the volume reaches beyond every face: a blob resting on the
    // surface is inside it.
    static constexpr float kMargin = 4;

    // The child `name` of `platform` with its trigger box (made once; one
    // already there is reused).
    static BoxCollider* Attach(Object& platform, const char* name);
};

}  // namespace sq
