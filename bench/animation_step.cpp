// Cost of the animation step: many animators, each playing a looping clip with a few
// tracks and an event, advanced as the frame loop does.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

namespace {

using namespace scoop;

void AnimateMany(benchmark::State& state) {
    RegisterAnimationComponents();
    Engine engine(Engine::Options{});
    Scene* scene = engine.AdoptScene(std::make_unique<Scene>("Bench"));

    auto clip = std::make_shared<AnimationClip>("Walk", 1.0f, true);
    clip->AddTrack("", TrackProperty::Position,
                   {Keyframe::At(0.0f, Vec3(0)), Keyframe::At(1.0f, Vec3(0, 1, 0))});
    clip->AddTrack(
        "Body", TrackProperty::Rotation,
        {Keyframe::At(0.0f, Vec3(0)), Keyframe::At(0.5f, Vec3(0, 90, 0)), Keyframe::At(1.0f, Vec3(0))});
    clip->AddTrack("Body", TrackProperty::Scale, {Keyframe::At(0.0f, Vec3(1)), Keyframe::At(1.0f, Vec3(2))});
    clip->AddEvent(0.5f, "Step");  // bound by nothing: the lookup still runs
    clip->Finish();
    auto controller = std::make_shared<AnimatorController>("Walker");
    controller->AddBool("Danger").AddState("Walk", clip).AddState("Run", clip);
    controller->AddTransition("any", "Run").If("Danger");
    std::string error;
    controller->Finish(error);

    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* n = scene->CreateNode("Walker");
        scene->CreateNode("Body", n);
        n->AddComponent<Animator>()->SetController(controller);
    }
    scene->Animate(0.25f);  // binds the tracks and logs the unbound event once
    for (auto _ : state) {
        scene->Animate(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(AnimateMany)->Arg(100)->Arg(1000);

}  // namespace
