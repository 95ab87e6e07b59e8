/*
 * Checks a loaded scene's hint objects and reports each broken rule through `fail` with a node
 * path, carrying on after most failures so that one run lists them together. The first part looks
 * at arrows, second hints, hint helpers and hint cameras on whatever level it is given. The second
 * part needs a GameHints and exactly one GameController, and tests how the tutorial's parts,
 * hints, truck and camera lie in the node tree. It ends by counting the trash pieces the truck can
 * reach at the start, using the scene's navigation mesh.
 */
#include "content/TutorialRules.h"

#include <vector>

#include "collection/SimpleTrashController.h"
#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "content/SceneWalk.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"
#include "upgrades/UiController.h"
#include "tutorial/ArrowController.h"
#include "tutorial/CameraHintFollow.h"
#include "tutorial/GameHints.h"
#include "tutorial/HintHelper.h"
#include "tutorial/SecondGameHint.h"
#include "upgrades/UpdateSpotContainer.h"

namespace scoop {
namespace {

using scenewalk::PathOf;
using scenewalk::Walk;
using scenewalk::All;
using scenewalk::Under;

// Task 0 ends when the 11th slot is taken; one piece more, so that one piece out of reach
// (under the truck, in a corner) does not hold the player up.
constexpr int kPiecesInView = 12;

}  // namespace

// Returns early in three places, each time because the steps after it would lack something: a
// tutorial with a single game controller, the seven nodes the tutorial names, or the truck.
void TutorialRules::Check(int sceneIndex, Scene& scene) {
    for (const auto* arrow : All<ArrowController>(scene)) {
        if (!arrow->Player) fail(PathOf(arrow->GetNode()), "ArrowController.Player is not set");
        if (!arrow->Target) fail(PathOf(arrow->GetNode()), "ArrowController.Target is not set");
    }
    for (const auto* hint : All<SecondGameHint>(scene)) {
        if (!hint->Hint1) fail(PathOf(hint->GetNode()), "SecondGameHint.Hint1 is not set");
    }
    for (const auto* helper : All<HintHelper>(scene)) {
        if (!helper->gameHint) fail(PathOf(helper->GetNode()), "HintHelper.gameHint is not set");
        // The box must be on the helper's own node; one on a child does not count.
        const auto* box = helper->GetNode()->GetComponent<BoxCollider>();
        if (!box || !box->isTrigger) fail(PathOf(helper->GetNode()), "the hint helper has no trigger volume");
    }
    for (const auto* camera : All<CameraHintFollow>(scene)) {
        const std::string where = PathOf(camera->GetNode());
        // Enabled at the start it would hold the follow camera off from the first step.
        if (camera->Enabled()) fail(where, "the hint camera starts enabled");
        if (!camera->gameHint) fail(where, "CameraHintFollow.gameHint is not set");
        if (!camera->_pl) fail(where, "CameraHintFollow._pl is not set");
        // The null test comes first, so the node comparison runs only on a camera that is set.
        if (!camera->cameraFollow || camera->cameraFollow->GetNode() != camera->GetNode()) {
            fail(where, "CameraHintFollow.cameraFollow is not the follow camera on its own node");
        }
    }

    // With several tutorials on the first level the count is reported, and the checks below go on
    // with the first of them.
    const auto tutorials = All<GameHints>(scene);
    if (sceneIndex == 0 && tutorials.size() != 1) {
        fail("", std::to_string(tutorials.size()) + " tutorials (GameHints) on the first level, not one");
    }
    if (sceneIndex != 0 && !tutorials.empty()) fail(PathOf(tutorials.front()->GetNode()), "a tutorial past the first level");
    const auto controllers = All<GameController>(scene);
    // A scene with no controller, or with several, ends the check here without a message from this
    // function.
    if (tutorials.empty() || controllers.size() != 1) return;
    const GameHints& hints = *tutorials.front();
    const GameController& gc = *controllers.front();
    const std::string where = PathOf(hints.GetNode());

    struct Named {
        const char* name;
        const Node* node;
    };
    const Named hintNodes[] = {{"FirstHint", hints.FirstHint.Get()}, {"SecondHint", hints.SecondHint.Get()},
                               {"ThirdHint", hints.ThirdHint.Get()}};
    // The order matters: the hint helper check below picks TruckChanges and WorlMap as parts[2]
    // and parts[3]. Likewise the text and arrow check takes the first two of hintNodes.
    const Named parts[] = {{"Recycler", hints.Recycler.Get()}, {"Main", hints.Main.Get()},
                           {"TruckChanges", hints.TruckChanges.Get()}, {"WorlMap", hints.WorlMap.Get()}};
    bool complete = true;
    for (const Named& n : hintNodes) {
        if (!n.node) fail(where, std::string("GameHints.") + n.name + " is not set");
        // Gathers the result without leaving the loop, so several unset nodes are reported in one
        // run.
        complete &= n.node != nullptr;
    }
    for (const Named& n : parts) {
        if (!n.node) fail(where, std::string("GameHints.") + n.name + " is not set");
        complete &= n.node != nullptr;
    }
    const PlayerController* pl = hints._pl.Get();
    const Node* truck = gc.Player.Get();
    // Compares nodes by identity: a PlayerController on some other node fails even though the
    // reference is set.
    if (!pl || pl->GetNode() != truck) fail(where, "GameHints._pl is not the truck's PlayerController");
    const CameraHintFollow* camera = hints.cameraHintFollow.Get();
    if (!camera) {
        fail(where, "GameHints.cameraHintFollow is not set");
    } else {
        // The camera and the tutorial refer to each other, so both directions have to agree on the
        // same tutorial and the same truck.
        if (camera->gameHint.Get() != &hints) fail(PathOf(camera->GetNode()), "the hint camera follows another tutorial");
        if (camera->_pl.Get() != pl) fail(PathOf(camera->GetNode()), "the hint camera releases another truck");
    }
    // From here on the seven nodes are used without further null tests. The truck and the hint
    // camera may still be null, as `complete` does not cover them.
    if (!complete) return;

    // What the tutorial hides must never take the truck, the camera or the drag pad with it.
    const Node* cameraNode = camera ? camera->GetNode() : nullptr;
    for (const Named& n : parts) {
        for (const Node* vital : {truck, cameraNode, static_cast<const Node*>(gc.GetNode())}) {
            // A node counts as lying under itself: naming the truck as Main is reported for the
            // truck.
            if (Under(vital, n.node)) fail(PathOf(vital), std::string("lies in the part the tutorial hides (") + n.name + ")");
        }
    }
    for (const Node* volume : scene.FindAllWithTag("Recycle")) {
        if (!Under(volume, hints.Recycler.Get())) fail(PathOf(volume), "the recycler's volume is not under GameHints.Recycler");
    }
    if (!Under(gc.garbageParent.Get(), hints.Main.Get())) {
        fail(PathOf(gc.garbageParent.Get()), "the trash parent is not in the main area: it would lie in view from the start");
    }
    // A capacity upgrade before the first unloading would hide the container the tutorial waits on.
    for (const auto* area : All<UpdateSpotContainer>(scene)) {
        if (!Under(area->GetNode(), hints.Main.Get())) fail(PathOf(area->GetNode()), "the upgrade area is not in the main area");
    }
    for (const auto* helper : All<HintHelper>(scene)) {
        // A helper that serves another tutorial is not judged by this one's parts.
        if (helper->gameHint.Get() != &hints) continue;
        // Only these two parts are ruled out for the helper; standing in Recycler or Main raises
        // no failure here.
        for (const Named& n : {parts[2], parts[3]}) {
            if (Under(helper->GetNode(), n.node)) fail(PathOf(helper->GetNode()), std::string("the hint helper lies in ") + n.name + ", hidden while it counts");
        }
    }

    // Each shown hint says something and points somewhere.
    for (const Named& n : {hintNodes[0], hintNodes[1]}) {
        const UiText* text = n.node->GetComponentInChildren<UiText>(true);
        if (!text || text->text.empty()) fail(PathOf(n.node), "the hint shows no text");
        if (!n.node->GetComponentInChildren<ArrowController>(true)) fail(PathOf(n.node), "the hint has no arrow");
    }
    // The HUD's own screens (the start screen at launch, the panels) must cover a hint.
    const Node* hud = gc._UIController ? gc._UIController->GetNode() : nullptr;
    // Stays null when there is no HUD or it has no canvas on its own node, and the comparison
    // below is then skipped.
    const Canvas* hudCanvas = hud ? hud->GetComponent<Canvas>() : nullptr;
    for (const Named& n : hintNodes) {
        for (const Canvas* canvas : n.node->GetComponentsInChildren<Canvas>(true)) {
            // Equal orders fail too: against a HUD at 1, a hint at 1 is reported and a hint at 0
            // passes.
            if (hudCanvas && canvas->sortingOrder >= hudCanvas->sortingOrder) {
                fail(PathOf(canvas->GetNode()), "the hint is drawn over the HUD");
            }
        }
    }
    // A second hint without an arrow has already been reported above, so it is passed over here.
    if (const auto* arrow = hints.SecondHint->GetComponentInChildren<ArrowController>(true)) {
        if (!Under(arrow->Target.Get(), hints.Recycler.Get())) fail(PathOf(arrow->GetNode()), "the unloading hint's arrow does not point at the recycler");
    }

    // The trash in view at the start: outside the four parts and the hints the first task hides.
    if (!truck) return;
    const NavMesh& mesh = scene.GetSystem<NavigationSystem>().World(scene).Mesh();
    int inView = 0;
    for (const auto* piece : All<SimpleTrashController>(scene)) {
        const Node* n = piece->GetNode();
        if (n->tag != "Garbage") continue;
        // The first hint is left out on purpose of the count: trash under it is in view from the
        // start and counts.
        bool hidden = Under(n, hints.SecondHint.Get()) || Under(n, hints.ThirdHint.Get());
        for (const Named& p : parts) hidden |= Under(n, p.node);
        if (hidden) continue;
        Vec3 at = n->Position();
        // The height is dropped so that a piece lying above the ground is looked up at ground
        // level.
        at.y = 0.0f;
        if (!mesh.Connected(truck->Position(), at)) {
            fail(PathOf(n), "a piece in view at the start cannot be reached from the truck");
            // An unreachable piece is not counted, so it can also push the total below the minimum
            // and raise the second failure.
            continue;
        }
        ++inView;
    }
    // Eleven reachable pieces fail and twelve pass.
    if (inView < kPiecesInView) {
        fail(where, std::to_string(inView) + " pieces in view at the start, fewer than the " +
                        std::to_string(kPiecesInView) + " the first task needs");
    }
}

}  // namespace scoop
