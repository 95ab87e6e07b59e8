/*
 * Checks that a level scene is set up for playing with two trucks and for buying the second one.
 * CheckClawTruck finds the single GameController and UpdateSystem, then goes through the switch
 * zones, the purchase zone, the claw on each cabin, the hint and finally the routes on the
 * navigation mesh. The sections share the lists of zones and purchases, the TruckChanges root and
 * `clawZone`, which the zone loop must set before the purchase checks use it. Failures go to
 * `fail` and the run continues. The route checks come last because they return early when the
 * truck, the recycler or a collider is absent.
 */
#include "content/ClawTruckRules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "collection/ManipulatorController.h"
#include "collection/GarbageController.h"
#include "collection/MiniMC.h"
#include "collection/NewManipulatorController.h"
#include "collection/TrashHolder.h"
#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "content/SceneWalk.h"
#include "engine/animation/AnimationLoader.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"
#include "tutorial/CameraClawFollow.h"
#include "tutorial/ClawLevelHints.h"
#include "upgrades/BuyingClawZone.h"
#include "upgrades/ClawPriceText.h"
#include "upgrades/TruckIDChanger.h"
#include "recycling/MoneySpotController.h"
#include "upgrades/UpdateSpotContainer.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

using scenewalk::PathOf;
using scenewalk::All;
using scenewalk::Under;

// Climbs to the topmost ancestor. A node without a parent is its own root, and null gives null.
const Node* Root(const Node* n) {
    while (n && n->Parent()) n = n->Parent();
    return n;
}

// One trigger collider on the node itself is enough, even beside a solid one of the other shape. A
// null node counts as having none.
bool IsTrigger(const Node* n) {
    const auto* box = n ? n->GetComponent<BoxCollider>() : nullptr;
    const auto* sphere = n ? n->GetComponent<SphereCollider>() : nullptr;
    return (box && box->isTrigger) || (sphere && sphere->isTrigger);
}

// The colours of the cab bodies, to tell the two trucks apart.
std::set<std::string> BodyMaterials(const std::vector<Ref<Node>>& cabins) {
    // Collects material names, so cabs sharing a material add one entry. Empty references and cabs
    // without a "Body", a renderer or a material add nothing.
    std::set<std::string> out;
    for (const auto& c : cabins) {
        const Node* body = c ? c->Find("Body") : nullptr;
        const auto* r = body ? body->GetComponent<MeshRenderer>() : nullptr;
        if (r && r->SharedMaterial()) out.insert(r->SharedMaterial()->name);
    }
    return out;
}

}  // namespace

// `content` is the folder that holds "animators". Where no single node is at fault, `fail` gets an
// empty path.
void CheckClawTruck(Scene& scene, const std::filesystem::path& content,
                    const std::function<void(const std::string&, const std::string&)>& fail) {
    auto controllers = All<GameController>(scene);
    auto systems = All<UpdateSystem>(scene);
    if (controllers.size() != 1 || systems.size() != 1) return;  // the general rules report it
    const GameController& gc = *controllers.front();
    const UpdateSystem& upd = *systems.front();
    const std::string gcPath = PathOf(gc.GetNode());

    // Reads the node's animator controller from its file and reports each wanted state that is
    // absent. Names must match exactly, including case. Without an Animator or a loadable file
    // there is one failure and the states are not looked at.
    auto states = [&](const Node* n, std::initializer_list<const char*> wanted) {
        const auto* a = n->GetComponent<Animator>();
        if (!a) {
            fail(PathOf(n), "has no Animator");
            return;
        }
        std::string error;
        auto c = AnimationLoader::LoadControllerFile(content / "animators" / (a->controller + ".json"), error);
        if (!c) {
            fail(PathOf(n), "animator controller '" + a->controller + "' does not load: " + error);
            return;
        }
        for (const char* w : wanted) {
            const bool found = std::any_of(c->states.begin(), c->states.end(), [&](const auto& s) { return s.name == w; });
            if (!found) fail(PathOf(n), "its animator has no state \"" + std::string(w) + "\"");
        }
    };

    // The two bays far enough apart that the truck never touches both at once: driving
    // through one while still inside the other switches trucks back and forth.
    if (const auto bays = All<TruckIDChanger>(scene); bays.size() == 2 && gc.Player) {
        // Half the width and depth of a bay's box, taken along the world's x and z. A bay without
        // a box counts as a point.
        auto half = [](const Node* n) {
            const auto* box = n->GetComponent<BoxCollider>();
            return box ? Vec2(0.5f * box->size.x * n->LocalScale().x, 0.5f * box->size.z * n->LocalScale().z) : Vec2(0.0f);
        };
        // The diagonal is the longest line across the truck's footprint, so a wider gap holds for
        // any heading. A truck of 3 by 4 gives 5. Without a collider it stays 0, and only bays
        // that touch or overlap are reported.
        float truckDiagonal = 0.0f;
        if (const auto* body = gc.Player->GetComponent<BoxCollider>()) truckDiagonal = std::hypot(body->size.x, body->size.z);
        const Vec3 a = bays[0]->GetNode()->Position(), b = bays[1]->GetNode()->Position();
        const Vec2 reach = half(bays[0]->GetNode()) + half(bays[1]->GetNode());
        // The clear ground between the two boxes, along the axis that parts them.
        const float gap = std::max(std::fabs(a.x - b.x) - reach.x, std::fabs(a.z - b.z) - reach.y);
        // Example with bays of half size 2 on both axes: centres 12 apart on x and 2 on z give
        // max(12 - 4, 2 - 4) = 8, which passes for a diagonal of 5. Centres 9 apart on x give
        // exactly 5 and are reported, because equality still lets the truck touch both.
        if (gap <= truckDiagonal) {
            fail(PathOf(bays[1]->GetNode()), "is so close to " + PathOf(bays[0]->GetNode()) +
                                                 " that the truck can touch both bays at once");
        }
    }

    // The switch zones: one per truck, all listed, all under TruckChanges.
    const auto zones = All<TruckIDChanger>(scene);
    const Node* truckChanges = scene.FindPath("TruckChanges");
    // A node of this name that has a parent is also refused. If none is found, the parent check in
    // the zone loop is skipped, so the problem is not repeated for each zone.
    if (!truckChanges || truckChanges->Parent()) fail("TruckChanges", "no root of this name");
    const TruckIDChanger* clawZone = nullptr;
    std::set<int> ids;
    for (const TruckIDChanger* z : zones) {
        const Node* n = z->GetNode();
        const std::string where = PathOf(n);
        const bool listed = std::any_of(gc.changes.begin(), gc.changes.end(),
                                        [&](const Ref<TruckIDChanger>& c) { return c.Get() == z; });
        if (!listed) fail(gcPath, "GameController.changes misses the switch zone " + where);
        if (truckChanges && n->Parent() != truckChanges) fail(where, "is not a child of TruckChanges");
        if (z->_id != 0 && z->_id != 1) fail(where, "switches to truck " + std::to_string(z->_id));
        // insert() reports false in `second` when the id was already in the set, which reveals a
        // second zone for the same truck.
        if (!ids.insert(z->_id).second) fail(where, "a second zone for truck " + std::to_string(z->_id));
        // Stays null when no zone switches to truck 1, so each later use tests it first.
        if (z->_id == 1) clawZone = z;
        if (!IsTrigger(n)) fail(where, "has no trigger volume");
        if (n->ChildCount() < 2) fail(where, "has fewer than the two children its claw check switches");
        states(n, {"IN", "Out"});
        // The display truck has a model for every one the truck itself can show.
        const size_t t = static_cast<size_t>(std::clamp(z->_id, 0, 1));
        struct List {
            const char* kind;
            const std::vector<Ref<Node>>& shown;
            size_t truckHas;
        };
        // `t` is the zone's id held within 0 and 1, so a wrong id, already reported above, still
        // picks a valid entry: 7 is compared with truck 1 and -1 with truck 0. If the upgrade
        // system has no entry for that truck, the expected count is 0 and nothing is read out of
        // range.
        const List lists[] = {
            {"wheel", z->wheels, t < upd.TruckIdWheels.size() ? upd.TruckIdWheels[t].wheelsArray.size() : 0},
            {"cabin", z->cabin, t < upd.TruckIdCabins.size() ? upd.TruckIdCabins[t].cabinsArray.size() : 0},
            {"container", z->container, t < upd.TruckIdContainers.size() ? upd.TruckIdContainers[t].containersArray.size() : 0},
        };
        for (const List& l : lists) {
            // Too many display models are reported as well as too few.
            if (l.shown.size() != l.truckHas) {
                fail(where, std::to_string(l.shown.size()) + " display " + l.kind + " models for the truck's " +
                                std::to_string(l.truckHas));
            }
            for (const auto& m : l.shown) {
                // An empty entry in the list gets the same message as a model placed elsewhere.
                if (!m || !Under(m.Get(), n)) fail(where, std::string("a display ") + l.kind + " model outside the zone");
                // A parked truck must not take trash.
                if (m && (m->GetComponent<TrashHolder>() || m->GetComponentInChildren<ManipulatorController>(true))) {
                    fail(PathOf(m.Get()), "a display model with a working tool or container");
                }
            }
        }
    }
    // Counts distinct ids. Ids 0 and 5 would also make two, but the loop above has already
    // reported the 5.
    if (ids.size() != 2) fail(gcPath, "the level has switch zones for " + std::to_string(ids.size()) + " trucks, not 2");
    // Each zone was looked up in `changes` above. If all were found and the sizes agree, the list
    // holds exactly the zones; an empty or repeated entry makes it too long.
    if (gc.changes.size() != zones.size()) fail(gcPath, "GameController.changes lists other nodes than the switch zones");

    // The purchase zone.
    const auto purchases = All<BuyingClawZone>(scene);
    if (purchases.size() != 1) fail("", std::to_string(purchases.size()) + " claw purchase zones, not one");
    for (const BuyingClawZone* p : purchases) {
        const Node* n = p->GetNode();
        const std::string where = PathOf(n);
        const Node* parent = n->Parent();
        // The zone needs a node between itself and the root, as in ClawPurchase / holder / zone.
        // Directly below the root it fails, because its parent then has no parent. The label check
        // below uses this holder to tell which labels belong to the zone.
        if (!parent || !parent->Parent() || Root(n)->name != "ClawPurchase") {
            fail(where, "must sit under a parent of its own below the root ClawPurchase");
        }
        if (!IsTrigger(n)) fail(where, "has no trigger volume");
        // Without a claw zone, each purchase zone fails here too, as there is nothing correct it
        // could refer to.
        if (!clawZone || p->truckChenger.Get() != clawZone->GetNode()) {
            fail(where, "BuyingClawZone.truckChenger is not the claw truck's switch zone");
        }
        if (clawZone && clawZone->GetNode()->ActiveSelf()) {
            fail(PathOf(clawZone->GetNode()), "the claw truck's zone must start hidden until the claw truck is bought");
        }
        bool label = false;
        // All price labels in the scene must have a text and a canvas with a camera, but one label
        // under the zone's parent is enough for `label`.
        for (const ClawPriceText* t : All<ClawPriceText>(scene)) {
            const Node* ln = t->GetNode();
            const Canvas* canvas = ln->GetComponentInParent<Canvas>();
            if (!ln->GetComponent<UiText>() || !canvas || !canvas->worldCamera) {
                fail(PathOf(ln), "ClawPriceText without a UI text on a canvas with a camera");
            }
            label |= parent && Under(ln, parent);
        }
        if (!label) fail(where, "no remaining-price label (ClawPriceText) shows with the zone");
    }

    // The claw truck: every cabin carries the claw with its trigger and its aiming arm, and
    // its cab looks unlike the shovel truck's.
    if (upd.TruckIdCabins.size() >= 2) {
        // Index 1 holds the cabins of truck 1, the one with the claw; index 0 belongs to the
        // shovel truck.
        for (const auto& cabin : upd.TruckIdCabins[1].cabinsArray) {
            if (!cabin) continue;
            const auto* claw = cabin->GetComponentInChildren<ManipulatorController>(true);
            const auto* arm = cabin->GetComponentInChildren<NewManipulatorController>(true);
            if (!claw || !IsTrigger(claw->GetNode())) fail(PathOf(cabin.Get()), "no claw with a trigger volume");
            if (!arm || !IsTrigger(arm->GetNode())) fail(PathOf(cabin.Get()), "no claw arm with a trigger volume");
            const auto* mini = cabin->GetComponentInChildren<MiniMC>(true);
            const auto* garbage = cabin->GetComponentInChildren<GarbageController>(true);
            // Compares identity, not type: both references must name the controller found in this
            // very cabin, so one pointing into another cabin fails. The test of `claw` is needed
            // because two unset references would otherwise equal a null claw.
            if (!mini || !garbage || !claw || mini->_mp.Get() != claw || garbage->mpController.Get() != claw) {
                fail(PathOf(cabin.Get()), "the claw's arm and head do not both name its ManipulatorController");
            }
        }
        std::set<std::string> shovel = BodyMaterials(upd.TruckIdCabins[0].cabinsArray);
        // Cabs are compared by material name, with one failure for each name that both trucks use.
        for (const std::string& m : BodyMaterials(upd.TruckIdCabins[1].cabinsArray)) {
            if (shovel.count(m)) fail(PathOf(upd.GetNode()), "both trucks' cabs are painted " + m);
        }
    }

    // The claw level's hint.
    for (const ClawLevelHints* h : All<ClawLevelHints>(scene)) {
        const std::string where = PathOf(h->GetNode());
        if (!truckChanges || h->truckChanges.Get() != truckChanges) fail(where, "its truckChanges is not TruckChanges");
        // This applies only to levels that contain a ClawLevelHints, since the loop does not run
        // elsewhere.
        if (truckChanges && truckChanges->ActiveSelf()) fail("TruckChanges", "must start hidden on the hint's level");
        const CameraClawFollow* cam = h->cameraHintFollow.Get();
        if (!cam || cam->Enabled()) fail(where, "its hint camera is missing or does not start disabled");
        // The follow camera must sit on the same node as the hint camera. A missing hint camera
        // was reported just above and is skipped here.
        if (cam && (!cam->cameraFollow || cam->cameraFollow->GetNode() != cam->GetNode() || !cam->_pl)) {
            fail(PathOf(cam->GetNode()), "the hint camera lacks the follow camera on its node or the truck");
        }
    }

    // Every zone can be driven to.
    const Node* truck = gc.Player.Get();
    // All that follows measures from the truck or by its size, so without one there is nothing
    // left to check.
    if (!truck) return;
    const NavMesh& mesh = scene.GetSystem<NavigationSystem>().World(scene).Mesh();
    auto reach = [&](const Node* n) {
        Vec3 p = n->Position();
        // The zone's height is dropped so that the mesh is asked about ground level, wherever the
        // zone's node hangs.
        p.y = 0.0f;
        if (!mesh.Connected(truck->Position(), p)) fail(PathOf(n), "cannot be reached from the truck's start");
    };
    for (const TruckIDChanger* z : zones) reach(z->GetNode());
    for (const BuyingClawZone* p : purchases) reach(p->GetNode());

    // Once the claw truck is bought it does every round, and the shovel truck's bay must lie
    // off its ways to the recycler: a way in that brushes the bay changes trucks on the way.
    const Node* recycler = scene.FindWithTag("Recycle");
    const auto* truckBody = truck->GetComponent<BoxCollider>();
    const TruckIDChanger* shovelBay = nullptr;
    for (const TruckIDChanger* z : zones) {
        if (z->_id == 0) shovelBay = z;
    }
    const auto* bayBox = shovelBay ? shovelBay->GetNode()->GetComponent<BoxCollider>() : nullptr;
    // Ends without a failure: with one of these absent, no distance between truck and bay can be
    // worked out.
    if (!recycler || !truckBody || !bayBox) return;
    const Node* bay = shovelBay->GetNode();
    // The box's centre may be offset from its node, so it is transformed into world space instead
    // of using the node's position.
    const Vec3 bayAt = bay->TransformPoint(bayBox->center);
    const Vec2 bayHalf(0.5f * bayBox->size.x * bay->LocalScale().x, 0.5f * bayBox->size.z * bay->LocalScale().z);
    const float truckHalfWidth = 0.5f * truckBody->size.x * truck->LocalScale().x;
    // Distance on the ground from a point to the bay's rectangle, 0 inside it. For a bay at the
    // origin with half sizes 2 and 3, the point (5, 7) is 3 and 4 outside, so its clearance is 5.
    auto clearance = [&](Vec3 p) {
        const float dx = std::max(0.0f, std::fabs(p.x - bayAt.x) - bayHalf.x);
        const float dz = std::max(0.0f, std::fabs(p.z - bayAt.z) - bayHalf.y);
        return std::hypot(dx, dz);
    };
    // Follows the mesh path from `from` to the recycler and reports only the first place where the
    // truck would brush the bay, so one way gives at most one failure.
    auto checkWay = [&](const Node* from, const std::string& what) {
        if (!from) return;
        Vec3 a = from->Position(), b = recycler->Position();
        a.y = b.y = 0.0f;
        const std::vector<Vec3> way = mesh.FindPath(a, b);
        // Starts at 1 because each step looks back at the point before. A path with fewer than two
        // points has no stretch to test and reports nothing.
        for (size_t i = 1; i < way.size(); ++i) {
            const float length = std::hypot(way[i].x - way[i - 1].x, way[i].z - way[i - 1].z);
            // Samples lie at most 0.25 apart: a stretch of 1.1 gives 4.4, rounded up to 5 steps of
            // 0.22. The minimum of 1 avoids dividing by zero when two path points coincide.
            const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.25f)));
            // Runs up to and including `steps`, so both ends of the stretch are tested.
            for (int k = 0; k <= steps; ++k) {
                const Vec3 p = way[i - 1] + (way[i] - way[i - 1]) * (static_cast<float>(k) / static_cast<float>(steps));
                // Half the truck's width stands for its reach to either side of the path. At a
                // width of 2, a clearance of 0.9 is reported and exactly 1 passes.
                if (clearance(p) < truckHalfWidth) {
                    fail(PathOf(bay), "lies on the way from the " + what + " to the recycler: the truck brushes it at (" +
                                          std::to_string(p.x) + ", " + std::to_string(p.z) + ")");
                    return;
                }
            }
        }
    };
    // Only the first money spot is followed, and below it the first upgrade area. A level without
    // one of them skips that way.
    if (const auto spots = All<MoneySpotController>(scene); !spots.empty()) checkWay(spots.front()->GetNode(), "money spot");
    if (const auto areas = All<UpdateSpotContainer>(scene); !areas.empty()) checkWay(areas.front()->GetNode(), "upgrade area");
}

}  // namespace scoop
