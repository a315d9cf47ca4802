#pragma once
// A colour over the whole view that fades in to FillColor or out to clear
// over FadeTime, kept on the camera; it may go once it arrives.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class SpriteRenderer;

class EffectScreenColorFill : public Component {
public:
    bool FadeOut = true;   // true: starts covered and clears; false: starts clear and covers
    float FadeTime = 1;    // seconds
    Color FillColor = Color::White();

    void OnCreate() override;
    void OnAfterFrame() override;

    void SetupFill(bool fadeToColor, float fadeTime, Color fillColor, bool destroy, const std::string& sortLayer,
                   int sortPos);
    float Alpha() const;

private:
    SpriteRenderer* _render = nullptr;
    float _startFadeTime = 1;
    float time_ = 0;
    bool _isSetup = false;
    bool _destroyOnArrival = false;
};

}  // namespace sq
