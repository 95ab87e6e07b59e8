/*
 * Checks the people of a loaded level scene, its cheer zones and the houses that can turn
 * see-through, and hands each broken rule to `fail` with a node path and a message. CheckTownsfolk
 * collects the controllers by type and runs shared helpers over them for placement, the truck
 * reference, the cheer effect and the animator. A failure does not end the run: a helper returns
 * early only when there is nothing left to look at. Nothing is kept between calls; the navigation
 * mesh comes from the scene and the animator controllers from the GameObjectRules passed in.
 */
#include "content/TownsfolkRules.h"

#include <cmath>
#include <vector>

#include "content/GameObjectRules.h"
#include "driving/PlayerController.h"
#include "content/SceneWalk.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "townsfolk/BigHouseController.h"
#include "townsfolk/CheerController.h"
#include "townsfolk/RunHumanController.h"
#include "townsfolk/StaticHumanController.h"
#include "townsfolk/WalkingPersonController.h"

namespace scoop {
namespace {

// The truck collects its notes with its centre within 2.5 m of the money spot, and reaches 4.3 m
// from its centre to its shovel's teeth.
constexpr float kCrowdClearance = 7.0f;

using scenewalk::PathOf;
using scenewalk::All;

using FailFn = std::function<void(const std::string&, const std::string&)>;

// Climbs until a node has no parent; a root gives itself, so the result is never null.
const Node* RootOf(const Node& node) {
    const Node* n = &node;
    while (n->Parent()) n = n->Parent();
    return n;
}

// What CheckAnimator asks of one role. An empty list skips its check: {{"Cheer"}, {}, {}} asks for
// the state alone.
struct Needs {
    std::vector<const char*> states;
    std::vector<const char*> bools;
    std::vector<const char*> events;  // actions some clip of the controller calls
};

// The animator's controller holds the states, bool parameters and events a role needs.
void CheckAnimator(const Animator* a, const Node& owner, const std::string& role, const Needs& needs,
                   GameObjectRules& rules, const FailFn& fail) {
    if (!a) {
        fail(PathOf(&owner), role + " has no animator");
        return;
    }
    // From here failures name the animator's own node, which can differ from `owner`: a walker's
    // animator is a reference and may sit on another node.
    const std::string where = PathOf(a->GetNode());
    const AnimatorController* c = rules.Controller(a->controller, where);
    // Without a controller there are no names to look up, so the check ends here and adds no
    // message of its own.
    if (!c) return;
    for (const char* s : needs.states) {
        if (c->FindState(s) < 0) fail(where, "animator controller '" + a->controller + "' has no state \"" + s + "\"");
    }
    for (const char* b : needs.bools) {
        const int p = c->FindParameter(b);
        // The index is tested first because a negative one must not reach the list. A parameter
        // with the right name but another type fails too.
        if (p < 0 || c->parameters[static_cast<size_t>(p)].type != AnimatorParameter::Type::Bool) {
            fail(where, "animator controller '" + a->controller + "' has no bool \"" + b + "\"");
        }
    }
    // One call in the clip of any state is enough; which state it belongs to is not checked.
    // States without a clip are skipped.
    for (const char* e : needs.events) {
        bool found = false;
        for (const auto& s : c->states) {
            if (!s.clip) continue;
            for (const auto& ev : s.clip->events) found = found || ev.action == e;
        }
        if (!found) fail(where, "no clip of animator controller '" + a->controller + "' calls " + e);
    }
}

// Under the root "Townsfolk" and standing on the mesh.
void CheckPlacement(const Node& person, const NavMesh& mesh, const FailFn& fail) {
    if (RootOf(person)->name != "Townsfolk") fail(PathOf(&person), "a pedestrian outside the root Townsfolk");
    if (!mesh.IsOnMesh(person.Position())) fail(PathOf(&person), "stands off the navigation mesh");
}

// The node needs both the tag and the PlayerController, so a reference to a tagged part of the
// truck without the controller fails. `type` only names the component in the message.
void CheckTruck(const Ref<Node>& player, const Node& owner, const std::string& type, const FailFn& fail) {
    const Node* truck = player.Get();
    if (!truck) {
        fail(PathOf(&owner), type + ".Player is not set");
    } else if (!truck->CompareTag("Player") || !truck->GetComponent<PlayerController>()) {
        fail(PathOf(&owner), type + ".Player is not the truck");
    }
}

void CheckEffect(const Ref<Node>& effect, const Node& owner, const std::string& type, GameObjectRules& rules,
                 const FailFn& fail) {
    if (!effect) {
        fail(PathOf(&owner), type + ".cheerParticle is not set");
        return;
    }
    // Reached only with the reference set, since both checks take the node itself.
    rules.CheckRequiredReferences(*effect);
    rules.CheckBindings(*effect);
}

}  // namespace

void CheckTownsfolk(Scene& scene, GameObjectRules& rules, const FailFn& fail) {
    const NavMesh& mesh = scene.GetSystem<NavigationSystem>().World(scene).Mesh();
    const auto walkers = All<WalkingPersonController>(scene);
    const auto residents = All<RunHumanController>(scene);
    const auto spectators = All<StaticHumanController>(scene);

    for (const WalkingPersonController* w : walkers) {
        const Node& n = *w->GetNode();
        const std::string path = PathOf(&n);
        CheckPlacement(n, mesh, fail);
        CheckTruck(w->Player, n, "WalkingPersonController", fail);
        if (!w->navMeshAgent) fail(path, "WalkingPersonController.navMeshAgent is not set");
        if (w->walkPoints.empty()) fail(path, "WalkingPersonController has no walk points");
        // An unset point has no path, so it is reported by index on the walker; one off the mesh
        // is reported on its own path with the walker named. A point shared by two walkers is
        // reported for each.
        for (size_t k = 0; k < w->walkPoints.size(); ++k) {
            const Node* p = w->walkPoints[k].Get();
            if (!p) {
                fail(path, "walk point " + std::to_string(k) + " is not set");
            } else if (!mesh.IsOnMesh(p->Position())) {
                fail(PathOf(p), "walk point of " + path + " lies off the navigation mesh");
            }
        }
        // Names are matched to the letter: the walker needs "LookArround" and the resident below
        // "LookAround", so a respelling must reach the animator files as well.
        CheckAnimator(w->_animator.Get(), n, "the walker", {{"Run", "LookArround"}, {"Danger"}, {}}, rules, fail);
    }
    for (const RunHumanController* r : residents) {
        const Node& n = *r->GetNode();
        CheckPlacement(n, mesh, fail);
        CheckTruck(r->Player, n, "RunHumanController", fail);
        if (!r->_nawMesh) fail(PathOf(&n), "RunHumanController._nawMesh is not set");
        if (!r->RunParticle) fail(PathOf(&n), "RunHumanController.RunParticle is not set");
        CheckEffect(r->cheerParticle, n, "RunHumanController", rules, fail);
        // The resident finds the animator on its own node.
        CheckAnimator(n.GetComponent<Animator>(), n, "the resident",
                      {{"Run", "Walk", "Cheer", "LookAround"}, {"Danger", "ImHome"}, {"ResetCheer", "CheerParticlePlay"}},
                      rules, fail);
    }
    for (const StaticHumanController* s : spectators) {
        const Node& n = *s->GetNode();
        // Tests the root directly, because CheckPlacement would also require a place on the mesh.
        if (RootOf(n)->name != "Townsfolk") fail(PathOf(&n), "a spectator outside the root Townsfolk");
        // Shoved aside by the truck's body rather than driven through.
        if (!n.GetComponent<NavAgent>()) fail(PathOf(&n), "a spectator without a navigation agent");
        CheckEffect(s->cheerParticle, n, "StaticHumanController", rules, fail);
        CheckAnimator(n.GetComponent<Animator>(), n, "the spectator", {{"Cheer"}, {}, {"ResetCheer", "CheerParticlePlay"}},
                      rules, fail);
    }
    for (const CheerController* c : All<CheerController>(scene)) {
        const Node& n = *c->GetNode();
        const auto* box = n.GetComponent<Collider>();
        if (!box || !box->isTrigger) fail(PathOf(&n), "the cheer zone has no trigger volume");
        if (c->nearPersons.empty()) fail(PathOf(&n), "the cheer zone lists nobody");
        for (size_t k = 0; k < c->nearPersons.size(); ++k) {
            const Node* p = c->nearPersons[k].Get();
            if (!p) {
                fail(PathOf(&n), "nearPersons " + std::to_string(k) + " is not set");
            } else {
                CheckAnimator(p->GetComponent<Animator>(), *p, "a cheering person", {{"Cheer"}, {}, {}}, rules, fail);
                // Round the money spot, not on it: clear of the truck collecting its notes there.
                const Vec3 d = p->Position() - n.Position();
                // The distance is taken on the ground plane, so height does not count. The limit
                // of 7 covers 2.5 + 4.3 = 6.8 m with a little to spare: a person 3 m off in x and
                // 6 m in z is at 6.71 m and fails, one at 6 m and 4 m is at 7.21 m and passes.
                if (std::hypot(d.x, d.z) < kCrowdClearance) {
                    fail(PathOf(p), "stands " + std::to_string(std::hypot(d.x, d.z)) +
                                        " m from the money spot, where the truck collects");
                }
            }
        }
    }

    // A house tall enough to hide the truck from the camera must be able to turn see-through.
    if (const Node* group = scene.FindPath("World/Houses")) {
        for (const auto& h : group->Children()) {
            const Node* body = h->Find("Body");
            // The local y scale is taken as the height in metres and the limit is inclusive: 7.0
            // needs the controller, 6.9 does not. It is looked for on the child named "Body", and
            // a house without that child fails as well.
            if (h->LocalScale().y >= 7.0f && (!body || !body->GetComponent<BigHouseController>())) {
                fail(PathOf(h.get()), "a house " + std::to_string(h->LocalScale().y) + " m high cannot turn see-through");
            }
        }
    }
    const auto houses = All<BigHouseController>(scene);
    // Covers each BigHouseController in the scene, also those outside World/Houses or on lower
    // houses.
    for (const BigHouseController* h : houses) {
        const Node& n = *h->GetNode();
        const auto* box = n.GetComponent<Collider>();
        if (!n.GetComponent<MeshRenderer>()) fail(PathOf(&n), "a big house part without a renderer");
        if (!box || !box->isTrigger) fail(PathOf(&n), "a big house part without a trigger volume");
        if (!h->TransparentMat) fail(PathOf(&n), "BigHouseController.TransparentMat is not set");
    }
    if (!houses.empty()) {
        bool helper = false;
        // One tagged node with a collider is enough; a tagged node without one does not count.
        for (const Node* n : scene.FindAllWithTag("CameraHelper")) helper = helper || n->GetComponent<Collider>();
        if (!helper) fail("", "big houses but no collider tagged CameraHelper to make them see-through");
    }

    // Only walkers and residents make the moving flag necessary; a scene with spectators alone
    // passes without it.
    if (!walkers.empty() || !residents.empty()) {
        for (const PlayerController* pc : All<PlayerController>(scene)) {
            if (!pc->moving) fail(PathOf(pc->GetNode()), "PlayerController.moving is not set: nobody runs from the truck");
        }
    }
}

}  // namespace scoop
