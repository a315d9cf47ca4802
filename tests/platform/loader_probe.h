/*
 * Registers a component whose fields can be set by name from data, and copies some of them aside
 * in its create call. A test can then tell whether the fields were filled before that call or only
 * after it.
 */
#pragma once
// A test component with a field of every kind the loader fixtures set
// (tests/fixtures/loader), recording what its created call saw.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Registry.h"

namespace sq {

// The values are repeated by hand in the EnumField table below, so change both together.
enum class ProbeKind { Slow = 0, Fast = 1 };

class LoaderProbe : public Component {
public:
    float Speed = 1;
    int Count = 0;
    bool Flag = false;
    std::string Label;
    Color Tint;
    Vec2 Size{1, 1};
    ProbeKind Kind = ProbeKind::Slow;
    Weak<Object> Target;
    std::vector<Vec2> Points;
    std::vector<float> Weights;

    // This and the next three are left out of the registration below; OnCreate fills them.
    bool created = false;
    bool targetAtCreate = false;
    size_t pointsAtCreate = 0;
    // 0 means create never ran, 1 that it saw the default Speed.
    float speedAtCreate = 0;
    void OnCreate() override {
        created = true;
        targetAtCreate = Target.get() != nullptr;
        pointsAtCreate = Points.size();
        speedAtCreate = Speed;
    }
};

inline const auto kLoaderProbe = ComponentType<LoaderProbe>("LoaderProbe")
                        .Field("Speed", &LoaderProbe::Speed)
                        .Field("Count", &LoaderProbe::Count)
                        .Field("Flag", &LoaderProbe::Flag)
                        .Field("Label", &LoaderProbe::Label)
                        .Field("Tint", &LoaderProbe::Tint)
                        .Field("Size", &LoaderProbe::Size)
                        .EnumField("Kind", &LoaderProbe::Kind, {{"Slow", 0}, {"Fast", 1}})
                        .Field("Target", &LoaderProbe::Target)
                        .Field("Points", &LoaderProbe::Points)
                        .Field("Weights", &LoaderProbe::Weights);

}  // namespace sq
