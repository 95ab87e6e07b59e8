#include "content/ClawTruckRules.h"

#include <algorithm>
#include <set>

#include "collection/ManipulatorController.h"
#include "collection/NewManipulatorController.h"
#include "collection/TrashHolder.h"
#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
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
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

std::string PathOf(const Node* node) {
    std::string path;
    for (const Node* n = node; n; n = n->Parent()) path = path.empty() ? n->name : n->name + "/" + path;
    return path;
}

template <class T>
std::vector<T*> All(const Scene& scene) {
    std::vector<T*> out;
    std::function<void(const Node&)> walk = [&](const Node& n) {
        for (const auto& c : n.Components()) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& c : n.Children()) walk(*c);
    };
    for (const auto& r : scene.Roots()) walk(*r);
    return out;
}

const Node* Root(const Node* n) {
    while (n && n->Parent()) n = n->Parent();
    return n;
}

bool Under(const Node* n, const Node* ancestor) {
    for (; n; n = n->Parent()) {
        if (n == ancestor) return true;
    }
    return false;
}

bool IsTrigger(const Node* n) {
    const auto* box = n ? n->GetComponent<BoxCollider>() : nullptr;
    const auto* sphere = n ? n->GetComponent<SphereCollider>() : nullptr;
    return (box && box->isTrigger) || (sphere && sphere->isTrigger);
}

// The colours of the cab bodies, to tell the two trucks apart.
std::set<std::string> BodyMaterials(const std::vector<Ref<Node>>& cabins) {
    std::set<std::string> out;
    for (const auto& c : cabins) {
        const Node* body = c ? c->Find("Body") : nullptr;
        const auto* r = body ? body->GetComponent<MeshRenderer>() : nullptr;
        if (r && r->SharedMaterial()) out.insert(r->SharedMaterial()->name);
    }
    return out;
}

}  // namespace

void CheckClawTruck(Scene& scene, const std::filesystem::path& content,
                    const std::function<void(const std::string&, const std::string&)>& fail) {
    auto controllers = All<GameController>(scene);
    auto systems = All<UpdateSystem>(scene);
    if (controllers.size() != 1 || systems.size() != 1) return;  // the general rules report it
    const GameController& gc = *controllers.front();
    const UpdateSystem& upd = *systems.front();
    const std::string gcPath = PathOf(gc.GetNode());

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

    // The switch zones: one per truck, all listed, all under TruckChanges.
    const auto zones = All<TruckIDChanger>(scene);
    const Node* truckChanges = scene.FindPath("TruckChanges");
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
        if (!ids.insert(z->_id).second) fail(where, "a second zone for truck " + std::to_string(z->_id));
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
        const List lists[] = {
            {"wheel", z->wheels, t < upd.TruckIdWheels.size() ? upd.TruckIdWheels[t].wheelsArray.size() : 0},
            {"cabin", z->cabin, t < upd.TruckIdCabins.size() ? upd.TruckIdCabins[t].cabinsArray.size() : 0},
            {"container", z->container, t < upd.TruckIdContainers.size() ? upd.TruckIdContainers[t].containersArray.size() : 0},
        };
        for (const List& l : lists) {
            if (l.shown.size() != l.truckHas) {
                fail(where, std::to_string(l.shown.size()) + " display " + l.kind + " models for the truck's " +
                                std::to_string(l.truckHas));
            }
            for (const auto& m : l.shown) {
                if (!m || !Under(m.Get(), n)) fail(where, std::string("a display ") + l.kind + " model outside the zone");
                // A parked truck must not take trash.
                if (m && (m->GetComponent<TrashHolder>() || m->GetComponentInChildren<ManipulatorController>(true))) {
                    fail(PathOf(m.Get()), "a display model with a working tool or container");
                }
            }
        }
    }
    if (ids.size() != 2) fail(gcPath, "the level has switch zones for " + std::to_string(ids.size()) + " trucks, not 2");
    if (gc.changes.size() != zones.size()) fail(gcPath, "GameController.changes lists other nodes than the switch zones");

    // The purchase zone.
    const auto purchases = All<BuyingClawZone>(scene);
    if (purchases.size() != 1) fail("", std::to_string(purchases.size()) + " claw purchase zones, not one");
    for (const BuyingClawZone* p : purchases) {
        const Node* n = p->GetNode();
        const std::string where = PathOf(n);
        const Node* parent = n->Parent();
        if (!parent || !parent->Parent() || Root(n)->name != "ClawPurchase") {
            fail(where, "must sit under a parent of its own below the root ClawPurchase");
        }
        if (!IsTrigger(n)) fail(where, "has no trigger volume");
        if (!clawZone || p->truckChenger.Get() != clawZone->GetNode()) {
            fail(where, "BuyingClawZone.truckChenger is not the claw truck's switch zone");
        }
        if (clawZone && clawZone->GetNode()->ActiveSelf()) {
            fail(PathOf(clawZone->GetNode()), "the claw truck's zone must start hidden until the claw truck is bought");
        }
        bool label = false;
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
        for (const auto& cabin : upd.TruckIdCabins[1].cabinsArray) {
            if (!cabin) continue;
            const auto* claw = cabin->GetComponentInChildren<ManipulatorController>(true);
            const auto* arm = cabin->GetComponentInChildren<NewManipulatorController>(true);
            if (!claw || !IsTrigger(claw->GetNode())) fail(PathOf(cabin.Get()), "no claw with a trigger volume");
            if (!arm || !IsTrigger(arm->GetNode())) fail(PathOf(cabin.Get()), "no claw arm with a trigger volume");
        }
        std::set<std::string> shovel = BodyMaterials(upd.TruckIdCabins[0].cabinsArray);
        for (const std::string& m : BodyMaterials(upd.TruckIdCabins[1].cabinsArray)) {
            if (shovel.count(m)) fail(PathOf(upd.GetNode()), "both trucks' cabs are painted " + m);
        }
    }

    // The claw level's hint.
    for (const ClawLevelHints* h : All<ClawLevelHints>(scene)) {
        const std::string where = PathOf(h->GetNode());
        if (!truckChanges || h->truckChanges.Get() != truckChanges) fail(where, "its truckChanges is not TruckChanges");
        if (truckChanges && truckChanges->ActiveSelf()) fail("TruckChanges", "must start hidden on the hint's level");
        const CameraClawFollow* cam = h->cameraHintFollow.Get();
        if (!cam || cam->Enabled()) fail(where, "its hint camera is missing or does not start disabled");
        if (cam && (!cam->cameraFollow || cam->cameraFollow->GetNode() != cam->GetNode() || !cam->_pl)) {
            fail(PathOf(cam->GetNode()), "the hint camera lacks the follow camera on its node or the truck");
        }
    }

    // Every zone can be driven to.
    const Node* truck = gc.Player.Get();
    if (!truck) return;
    const NavMesh& mesh = scene.GetSystem<NavigationSystem>().World(scene).Mesh();
    auto reach = [&](const Node* n) {
        Vec3 p = n->Position();
        p.y = 0.0f;
        if (!mesh.Connected(truck->Position(), p)) fail(PathOf(n), "cannot be reached from the truck's start");
    };
    for (const TruckIDChanger* z : zones) reach(z->GetNode());
    for (const BuyingClawZone* p : purchases) reach(p->GetNode());
}

}  // namespace scoop
