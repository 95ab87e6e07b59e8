/*
 * Checks that a level scene holds what the chest code expects and hands each mismatch to the
 * `fail` callback as a node path and a sentence. Check looks at the confetti first, then needs
 * exactly one chest group, passes that group's reward panel to CheckPanel, and finally compares
 * the group's children with the planned places. A failure does not normally end the run, so one
 * pass can report several problems. It returns early only where later steps would have nothing
 * valid to read.
 */
#include "content/ChestRules.h"

#include <cmath>

#include "chests/Chest.h"
#include "chests/ChestController.h"
#include "chests/ChestUIController.h"
#include "chests/ConfettiController.h"
#include "chests/UIOpenCloser.h"
#include "content/GameObjectRules.h"
#include "content/SceneWalk.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"

namespace scoop {
namespace {

using scenewalk::PathOf;
using scenewalk::Walk;
using scenewalk::All;
using scenewalk::Under;

// Some button at or under `root` calls `action` on a component of type T.
template <class T>
bool Calls(const Node* root, const char* action) {
    // The walk goes on after a match; `found` only gathers the result. An onClick entry with an
    // unset target gives a null pointer, which the dynamic_cast keeps null, so such an entry never
    // counts as a binding.
    bool found = false;
    Walk(*root, [&](const Node& n) {
        if (const auto* b = n.GetComponent<UiButton>()) {
            for (const auto& a : b->onClick)
                found |= a.action == action && dynamic_cast<const T*>(a.target.Get());
        }
    });
    return found;
}

void CheckPanel(const ChestController& group, GameObjectRules& rules, const ChestRules::FailFn& fail) {
    const Node* panel = group.rewardCanva.Get();
    // Nothing is reported here for an unset panel, because Check already names each unset
    // reference before it calls this function.
    if (!panel) return;
    const std::string where = PathOf(panel);
    if (panel->ActiveSelf()) fail(where, "the reward panel starts switched on");
    // Unset parts are skipped for the same reason: Check has reported them, and here they would
    // only add a second message.
    for (const Node* part : {group.g1.Get(), group.g2.Get()}) {
        if (part && !Under(part, panel)) fail(PathOf(part), "is not part of the reward panel");
    }
    if (const UiText* label = group.reward.Get(); label && !Under(label->GetNode(), panel)) {
        fail(PathOf(label->GetNode()), "the amount label is not on the reward panel");
    }
    // The control may sit anywhere at or below the part, so the failure names the part and not a
    // particular button.
    if (group.g1 && !Calls<ChestController>(group.g1.Get(), "ClaimReward")) {
        fail(PathOf(group.g1.Get()),
             "no control here calls ChestController.ClaimReward (the free reward's claim)");
    }
    if (group.g2 && !Calls<ChestController>(group.g2.Get(), "ClaimReward")) {
        fail(PathOf(group.g2.Get()), "no control here calls ChestController.ClaimReward (the video claim)");
    }
    // Either component is accepted, and likewise a closing control may target either type.
    const bool own = panel->GetComponent<ChestUIController>() || panel->GetComponent<UIOpenCloser>();
    if (!own) fail(where, "the reward panel has no ChestUIController or UIOpenCloser");
    if (!Calls<ChestUIController>(panel, "Close") && !Calls<UIOpenCloser>(panel, "Close")) {
        fail(where, "no control on the reward panel closes it");
    }
    // "Close" must end by switching the panel off, or a closed panel would stay on screen.
    const Animator* animator = panel->GetComponent<Animator>();
    const AnimatorController* c = animator ? rules.Controller(animator->controller, where) : nullptr;
    if (!animator) fail(where, "the reward panel has no Animator");
    // Without a loaded controller there are no states to search, so the "Close" check below is
    // left out.
    if (!c) return;
    const AnimatorState* close = nullptr;
    for (const auto& s : c->states) {
        if (s.name == "Close") close = &s;
    }
    // The order of the conditions matters: back() may only be read once the event list is known to
    // be non-empty. The last listed event must be DisableGO and lie within 0.0001 s of the clip's
    // end. For a clip of 0.5 s, an event at 0.49995 passes and one at 0.45 fails. A loop on the
    // state or on the clip fails too, since the animation would then not end.
    const bool ends = close && close->clip && !close->clip->events.empty() &&
                      close->clip->events.back().action == "DisableGO" &&
                      close->clip->events.back().time >= close->clip->length - 1e-4f && !close->loop &&
                      !close->clip->loop;
    if (!ends) fail(where, "its animator's \"Close\" does not end by calling DisableGO");
}

void CheckConfetti(const Scene& scene, const ChestRules::FailFn& fail) {
    const auto holders = All<ConfettiController>(scene);
    // A wrong count belongs to no single node, so the path is empty. The loop below still examines
    // each holder that was found.
    if (holders.size() != 1) fail("", std::to_string(holders.size()) + " confetti holders, not one");
    for (const auto* h : holders) {
        const Node* holder = h->GetNode();
        if (holder->ChildCount() == 0) {
            fail(PathOf(holder), "the confetti holder has no child");
            continue;
        }
        const Node* confetti = holder->GetChild(0);
        if (confetti->ActiveSelf()) fail(PathOf(confetti), "the confetti starts switched on");
        if (confetti->GetComponentsInChildren<ParticleEmitter>(true).empty()) {
            fail(PathOf(confetti), "the confetti has no particle emitter");
        }
    }
}

}  // namespace

// The order of `planned` matters, because the k-th kept place is compared with the k-th chest
// child of the group.
void ChestRules::Check(Scene& scene, GameObjectRules& rules,
                       const std::vector<std::pair<std::string, Vec3>>& planned, const FailFn& fail) {
    std::vector<Vec3> places;
    for (const auto& [label, p] : planned) {
        // rfind with start 0 can match only at the beginning, so this is a prefix test:
        // "chests[2]" is kept, "old chests[2]" is not. The number in the brackets is not read.
        if (label.rfind("chests[", 0) == 0) places.push_back(p);
    }
    CheckConfetti(scene, fail);
    const auto groups = All<ChestController>(scene);
    // The checks below describe one group, and front() must not be called on an empty list.
    if (groups.size() != 1) {
        fail("", std::to_string(groups.size()) + " chest groups, not one");
        return;
    }
    const ChestController& group = *groups.front();
    const Node* g = group.GetNode();
    const std::string where = PathOf(g);
    if (g->Parent() || g->name != "Chests") fail(where, "the chest group is not the root \"Chests\"");
    // Both ends are allowed: 0 and 14 pass, -1 and 15 are reported.
    if (group.chancec < 0 || group.chancec > 14) {
        fail(where, "chancec " + std::to_string(group.chancec) +
                        " lies outside the draws 0..14: no chest would show");
    }
    const std::pair<const char*, bool> refs[] = {{"rewardCanva", static_cast<bool>(group.rewardCanva)},
                                                 {"g1", static_cast<bool>(group.g1)},
                                                 {"g2", static_cast<bool>(group.g2)},
                                                 {"reward", static_cast<bool>(group.reward)}};
    for (const auto& [field, set] : refs) {
        if (!set) fail(where, std::string("ChestController.") + field + " is not set");
    }
    CheckPanel(group, rules, fail);

    // With no children, the next step would ask for child -1.
    if (g->ChildCount() == 0) {
        fail(where, "the chest group has no last child");
        return;
    }
    const Node* last = g->GetChild(g->ChildCount() - 1);
    if (last->GetComponentInChildren<Chest>(true)) {
        fail(PathOf(last), "the last child of the chest group holds a chest, which the draw never switches");
    }
    std::vector<const Node*> chests;
    // The bound leaves out the last child, which was judged above. With four children, only 0, 1
    // and 2 are looked at.
    for (int i = 0; i + 1 < g->ChildCount(); ++i) {
        const Node* c = g->GetChild(i);
        const auto* box = c->GetComponent<BoxCollider>();
        if (!c->GetComponent<Chest>() || !box || !box->isTrigger) {
            fail(PathOf(c), "a child of the chest group without a Chest and a trigger volume");
        }
        // A faulty child is added all the same. Leaving it out would shift the later chests
        // against `places` and turn one mistake into several.
        chests.push_back(c);
    }
    // A chest anywhere else would find no group on its parent when touched.
    for (const Chest* c : All<Chest>(scene)) {
        if (c->GetNode()->Parent() != g)
            fail(PathOf(c->GetNode()), "a chest that is not a child of the chest group");
    }
    // The return protects the loop below, which indexes `places` by chest number and would read
    // past its end if there were more chests than places.
    if (chests.size() != places.size()) {
        fail(where, std::to_string(chests.size()) + " chests, the description plans " +
                        std::to_string(places.size()));
        return;
    }
    for (size_t k = 0; k < chests.size(); ++k) {
        const Vec3 p = chests[k]->Position();
        // Only the distance on the ground counts; height is ignored. An offset of 0.03 on both
        // axes is about 0.042 and passes, while 0.04 on both is about 0.057 and fails.
        if (std::hypot(p.x - places[k].x, p.z - places[k].z) > 0.05f) {
            fail(PathOf(chests[k]), "does not stand on its planned place chests[" + std::to_string(k) + "]");
        }
    }
}

}  // namespace scoop
