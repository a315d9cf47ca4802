/*
 * Keeps one of two platforms active and paints the toggle with the colour of the inactive one, at
 * the start and after each switch.
 */
#include "mechanisms/SwitchingPlatforms.h"

#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void SwitchingPlatforms::OnFirstFrame() {
    Object* one = Platform1.get();
    Object* two = Platform2.get();
    // Platform1 is asked first, so it counts as the active one if both are.
    if (one && one->ActiveSelf()) ShowColourOf(two);
    else if (two && two->ActiveSelf()) ShowColourOf(one);
}

void SwitchingPlatforms::Switch() {
    Object* one = Platform1.get();
    Object* two = Platform2.get();
    Object* active = one && one->ActiveSelf() ? one : two && two->ActiveSelf() ? two : nullptr;
    // With neither active there is nothing to swap, and the colour stays.
    if (!active) return;
    Object* other = active == one ? two : one;
    active->SetActive(false);
    if (other) other->SetActive(true);
    // The platform just hidden is the one the next switch brings back.
    ShowColourOf(active);
}

void SwitchingPlatforms::ShowColourOf(Object* platform) {
    Object* toggle = Toggle.get();
    // A missing toggle, platform or renderer leaves the colour unchanged.
    if (!toggle || !platform) return;
    auto* shown = toggle->GetComponent<Renderer>();
    const auto* source = platform->GetComponent<Renderer>();
    if (shown && source) shown->color = source->color;
}

static const auto kSwitchingPlatformsRegistration = ComponentType<SwitchingPlatforms>("SwitchingPlatforms")
                                                        .Field("Toggle", &SwitchingPlatforms::Toggle)
                                                        .Field("Platform1", &SwitchingPlatforms::Platform1)
                                                        .Field("Platform2", &SwitchingPlatforms::Platform2);

}  // namespace sq
