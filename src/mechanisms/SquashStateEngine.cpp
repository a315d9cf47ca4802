/*
 * Steps the blob between three shape presets as it is pressed. _currentState is a copy, not a
 * reference, so a change made through Preset() reaches it only when a later press, UnSquash or
 * Initialize copies that preset in again.
 */
#include "mechanisms/SquashStateEngine.h"

namespace sq {

SquashStateEngine::SquashStateEngine() {
    // Each preset starts out with Shape Normal, so the right one is set here before the copy; the
    // squash switches branch on that field.
    _normal.Shape = SHAPE::Normal;
    _flat.Shape = SHAPE::Flat;
    _long.Shape = SHAPE::Long;
    _currentState = _normal;
}

SquashStateProperties& SquashStateEngine::Preset(SHAPE shape) {
    switch (shape) {
        case SHAPE::Flat: return _flat;
        case SHAPE::Long: return _long;
        default: return _normal;
    }
}

void SquashStateEngine::Initialize(SHAPE shape) {
    switch (shape) {
        case SHAPE::Normal: _currentState = _normal; break;
        case SHAPE::Flat: _currentState = _flat; break;
        case SHAPE::Long: _currentState = _long; break;
        default: break;
    }
}

SquashStateProperties SquashStateEngine::HorizontalSquash(float squashIntensity) {
    switch (_currentState.Shape) {
        case SHAPE::Normal: _currentState = _long; break;
        // Flat at intensity 0 returns to Normal, at 0.5 it goes on to Long. A blob already Long
        // takes the default and keeps its present copy.
        case SHAPE::Flat: _currentState = squashIntensity <= 0 ? _normal : _long; break;
        default: break;
    }
    return _currentState;
}

SquashStateProperties SquashStateEngine::VerticalSquash(float squashIntensity) {
    switch (_currentState.Shape) {
        case SHAPE::Normal: _currentState = _flat; break;
        case SHAPE::Long: _currentState = squashIntensity <= 0 ? _normal : _flat; break;
        default: break;
    }
    return _currentState;
}

SquashStateProperties SquashStateEngine::UnSquash() {
    _currentState = _normal;
    return _currentState;
}

SquashStateProperties SquashStateEngine::GetShapeStateProperties(SHAPE shape) const {
    switch (shape) {
        case SHAPE::Flat: return _flat;
        case SHAPE::Long: return _long;
        default: return _normal;
    }
}

}  // namespace sq
