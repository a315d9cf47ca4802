#pragma once
// Keeps its local scale equal to its parent's.
#include "platform/Object.h"

namespace sq {

class MaintainParentScale : public Component {
public:
    void OnFrame() override;
};

}  // namespace sq
