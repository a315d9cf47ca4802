#pragma once
// A zone that lets the blob be squashed again once it enters; its marker
// sprite shows only while the level is edited.
#include "platform/Object.h"

namespace sq {

class LevelElementRestoreSquashing : public Component {
public:
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sq
