// What one moving piece costs a frame: a scene of many moving platforms,
// squashers, bouncy or jelly platforms or bodies of water, each on its own stretch of floor,
// against the same scene with the floors alone; and the heap allocations of
// its steady-state frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Goals.h"
#include "LevelRun.h"
#include "mechanisms/MovingBehaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace sq::bench {
namespace {

constexpr int kPieces = 200;
constexpr int kWarmUpFrames = 300;  // every squasher has slammed and come back
constexpr float kSpacing = 600;     // units between pieces

struct Piece {
    const char* prefab;
    Vec3 size;
    const char* goal;
    double limitUs = 1;  // per piece per frame
};

// A frame of `count` pieces of one kind (none: the floors alone), in microseconds.
double MeanFrame(const Piece& piece, int count, benchmark::State* state, uint64_t* allocations) {
    Engine engine(HeadlessOptions(false));
    Scene& scene = engine.GetScene();
    scene.BeginBatch();
    for (int i = 0; i < kPieces; ++i) {
        const float x = static_cast<float>(i) * kSpacing;
        Object* floor = engine.Instantiate("HardPlatform", {x, 0, 0});
        floor->GetTransform().SetLocalScale({kSpacing - 40, 100, 1});
        if (i >= count) continue;
        Object* made = engine.Instantiate(piece.prefab, {x + 100, 300, 0});
        made->GetTransform().SetLocalScale(piece.size);
        // A level gives a moving platform its path.
        if (auto* mover = made->GetComponent<MovingBehaviour>()) mover->LocalWaypoints = {{0, 0, 0}, {300, 0, 0}};
    }
    scene.EndBatch();
    return MeanTimedFrame(engine, kWarmUpFrames, state, allocations);
}

void BM_MovingPiece(benchmark::State& state, Piece piece) {
    Log::SetPrinting(false);
    const double floorsOnly = MeanFrame(piece, 0, nullptr, nullptr);
    uint64_t allocations = 0;
    const double withPieces = MeanFrame(piece, kPieces, &state, &allocations);
    const double perPiece = (withPieces - floorsOnly) / kPieces;
    const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["us_per_piece"] = perPiece;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    ReportGoal(std::string(piece.goal) + ", per piece per frame", perPiece, piece.limitUs, "us");
    ReportGoal(std::string(piece.goal) + ": heap allocations per frame (malloc)",
               static_cast<double>(allocations) / frames, 0, "");
}

const bool kRegistered = [] {
    const Piece pieces[] = {
        {"MovingPlatform", {160, 24, 1}, "a moving platform on its path"},
        {"Squasher", {140, 60, 1}, "a squasher shaking, slamming and pulling back"},
        {"BouncyPlatform", {96, 160, 1}, "a bouncy platform"},
        {"JellyPlatform", {192, 96, 1}, "a jelly block"},
        // Bodies of water overlap their neighbours' floors; none holds a blob.
        {"Water", {1000, 200, 1}, "a body of water 1,000 units wide at rest", 5},
    };
    for (const Piece& piece : pieces)
        benchmark::RegisterBenchmark((std::string("BM_MovingPiece/") + piece.prefab).c_str(), BM_MovingPiece, piece)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
}  // namespace sq::bench
