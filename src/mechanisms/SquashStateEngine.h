#pragma once
// The blob's three squash shapes and the one it is in. Pressed from the
// sides the blob grows tall (Long), pressed from above or below it goes
// flat; pressing the other way with no intensity brings it back to Normal.
#include "core/Enums.h"
#include "mechanisms/SquashStateProperties.h"

namespace sq {

class SquashStateEngine {
public:
    SquashStateEngine();

    const SquashStateProperties& Flat() const { return _flat; }
    const SquashStateProperties& Normal() const { return _normal; }
    const SquashStateProperties& Long() const { return _long; }
    const SquashStateProperties& CurrentState() const { return _currentState; }
    // The designer's preset of a shape (Normal for any other value).
    SquashStateProperties& Preset(SHAPE shape);

    // Current = that shape's preset; UNDEFINED leaves it unchanged.
    void Initialize(SHAPE shape);
    // Pressed from the sides: Normal -> Long; Flat -> Normal at intensity <= 0, else Long.
    SquashStateProperties HorizontalSquash(float squashIntensity);
    // Pressed from above or below: Normal -> Flat; Long -> Normal at intensity <= 0, else Flat.
    SquashStateProperties VerticalSquash(float squashIntensity);
    SquashStateProperties UnSquash();
    SquashStateProperties GetShapeStateProperties(SHAPE shape) const;

private:
    SquashStateProperties _flat;
    SquashStateProperties _normal;
    SquashStateProperties _long;
    SquashStateProperties _currentState;
};

}  // namespace sq
