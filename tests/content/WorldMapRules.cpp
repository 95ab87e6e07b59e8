/*
 * Checks the world map of a level scene: the map panel and its entries, the pop-up they open, the
 * trigger that gives access to the map, and the lighting flag with the transition overlay. Check
 * runs four passes that do not depend on each other. Each finds its components by type and gives
 * up early when one it needs is missing or doubled, so the others still report. Much of the layout
 * is tested by child index, which makes the order of children in the scene part of the contract.
 * Animator controllers come from `rules`, and failures go to `fail`.
 */
#include "content/WorldMapRules.h"

#include <algorithm>
#include <cmath>

#include "content/GameObjectRules.h"
#include "content/SceneWalk.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "levels/LevelMapTrigger.h"
#include "levels/MapCallback.h"
#include "levels/MissionPanelController.h"
#include "levels/RestartLevelPanel.h"
#include "levels/SceneControl.h"
#include "levels/SceneTransition.h"
#include "state/GameController.h"

namespace scoop {
namespace {

using scenewalk::PathOf;
using scenewalk::All;

// The panel's star list must have exactly this length. The townsfolk counting test expects the
// same number of scenes in scenes.json, so a new level touches both.
constexpr int kEntries = 24;

// The index of the first action of `actions` calling `name` on a component of type T, or -1.
template <class T>
int Calls(const std::vector<BoundAction>& actions, const char* name, int from = 0) {
    for (int i = from; i < static_cast<int>(actions.size()); ++i) {
        const BoundAction& a = actions[static_cast<size_t>(i)];
        // The cast gives null for an unset target or another component type, so a matching action
        // name on the wrong component does not count.
        if (a.action == name && dynamic_cast<const T*>(a.target.Get())) return i;
    }
    return -1;
}

// Gives null for a null node or an index past the end, so calls can be nested without a test
// between them. Negative indices are not caught; the callers pass 0 to 2.
Node* Child(Node* n, int i) { return n && i < n->ChildCount() ? n->GetChild(i) : nullptr; }

}  // namespace

WorldMapRules::WorldMapRules(GameObjectRules& r, FailFn f) : rules(r), fail(std::move(f)) {}

// Only the lighting pass depends on `night`; the others apply to day and night levels alike.
void WorldMapRules::Check(Scene& scene, bool night) {
    CheckPanel(scene);
    CheckPopUp(scene);
    CheckAccess(scene);
    CheckLighting(scene, night);
}

// Requires `action` to be the last event in the clip of the named state, not merely one of them:
// with DisableGO wanted, a clip calling X and then DisableGO passes and the reverse order fails.
void WorldMapRules::ExpectLastEvent(const std::string& controller, const std::string& state, const std::string& action,
                                    const std::string& where) {
    const AnimatorController* c = rules.Controller(controller, where);
    if (!c) return;
    for (const auto& s : c->states) {
        if (s.name != state) continue;
        // The order of the tests matters: back() may only be called once the clip is known to
        // exist and to have events.
        if (!s.clip || s.clip->events.empty() || s.clip->events.back().action != action) {
            fail(where, "the \"" + state + "\" animation does not end with an event calling " + action);
        }
        // Only the first state of that name is judged; returning here also keeps the missing-state
        // message below for the case where no name matched.
        return;
    }
    fail(where, "animator controller '" + controller + "' has no state \"" + state + "\"");
}

void WorldMapRules::CheckPanel(Scene& scene) {
    const auto panels = All<MissionPanelController>(scene);
    const auto maps = All<MapCallback>(scene);
    // Everything below works on the front() of both lists, so anything but one of each ends the
    // pass.
    if (panels.size() != 1 || maps.size() != 1) {
        fail("", std::to_string(panels.size()) + " map panels and " + std::to_string(maps.size()) + " maps, not one each");
        return;
    }
    const MissionPanelController& panel = *panels.front();
    Node* panelNode = panel.GetNode();
    const std::string where = PathOf(panelNode);
    if (panelNode->ActiveSelf()) fail(where, "the map panel is open when the level starts");
    const auto* backdrop = panelNode->GetComponent<UiImage>();
    const auto* cover = panelNode->GetComponent<UiRect>();
    // Anchors from (0, 0) to (1, 1) stretch the rectangle with its parent, and the image must be a
    // raycast target to take the touches. Size offsets are not looked at.
    if (!backdrop || !backdrop->raycastTarget || !cover || cover->anchorMin != Vec2(0.0f) || cover->anchorMax != Vec2(1.0f)) {
        fail(where, "the open map does not cover the screen against the drag pad");
    }
    if (const auto* a = panelNode->GetComponent<Animator>()) {
        ExpectLastEvent(a->controller, "Close", "DisableGO", where);
    } else {
        fail(where, "the map panel has no Animator");
    }
    const Node* mapNode = maps.front()->GetNode();
    if (const auto* a = mapNode->GetComponent<Animator>()) {
        ExpectLastEvent(a->controller, "EndLevel", "NextLevel", PathOf(mapNode));
    } else {
        fail(PathOf(mapNode), "the map has no Animator");
    }

    // Opening fills the panel and freezes the truck (its own OnEnable); a control closes it and
    // gives the truck back.
    bool closes = false;
    for (const UiButton* b : panelNode->GetComponentsInChildren<UiButton>(true)) {
        // Both calls must sit on the same button; a panel with one button for each does not pass.
        // Their order is left open.
        closes |= Calls<MissionPanelController>(b->onClick, "Close") >= 0 && Calls<MapCallback>(b->onClick, "EnableMove") >= 0;
    }
    if (!closes) fail(where, "no control closes the map and gives the truck back");

    if (static_cast<int>(panel.stars.size()) != kEntries) {
        fail(where, std::to_string(panel.stars.size()) + " map entries, not " + std::to_string(kEntries));
    }
    // The first pop-up or null; CheckPopUp reports a wrong number of them. With null, `activate`
    // below stays -1 and each entry's control fails.
    const RestartLevelPanel* popUp = All<RestartLevelPanel>(scene).empty() ? nullptr : All<RestartLevelPanel>(scene).front();
    // Rectangles of the entries for the overlap test after the loop; an entry without a UiRect is
    // left out of it.
    std::vector<const UiRect*> placed;
    // The smaller bound keeps the index inside the list: 20 star groups give 20 checked entries on
    // top of the count failure, 30 give the first 24.
    for (int i = 0; i < std::min(kEntries, static_cast<int>(panel.stars.size())); ++i) {
        Node* stars = panel.stars[static_cast<size_t>(i)].Get();
        // The panel lists star groups, not entries; the entry is the group's parent, and the child
        // indices below count from there.
        Node* entry = stars ? stars->Parent() : nullptr;
        if (!entry) {
            fail(where, "map entry " + std::to_string(i) + " has no star group under an entry");
            continue;
        }
        const std::string e = PathOf(entry);
        Node* look = Child(entry, 0);
        // The star group itself must not be child 0, because the looks and their animator are
        // expected there.
        if (!look || look == stars || look->ChildCount() < 2) fail(e, "child 0 does not hold the unlocked and locked looks");
        const auto* pulse = entry->GetComponent<Animator>();
        const auto* unlock = look ? look->GetComponent<Animator>() : nullptr;
        if (!pulse || !unlock || pulse->Enabled() || unlock->Enabled()) {
            fail(e, "the entry and its looks need animators, off until the panel enables them");
        }
        Node* marker = Child(entry, 2);
        if (!marker || marker == stars || marker->ActiveSelf()) fail(e, "no current-level marker as child 2, hidden at start");
        bool starsOk = stars->ChildCount() >= 3;
        // `starsOk` in the condition ends the loop at the first bad star, so an entry gives one
        // failure at most, and the count tested before keeps GetChild(j) in range. Stars beyond
        // the third are ignored.
        for (int j = 0; starsOk && j < 3; ++j) {
            Node* fill = Child(stars->GetChild(j), 0);
            starsOk = fill && !fill->ActiveSelf() && fill->GetComponent<UiImage>();
        }
        if (!starsOk) fail(PathOf(stars), "not three stars, each with its filled image hidden as child 0");

        // The entry's control records its own index, switches the pop-up on and opens it, in that order.
        const auto* button = entry->GetComponent<UiButton>();
        // Stands in for the actions of a missing button, so the searches below find nothing and
        // give -1. It has to outlive `actions`, which may refer to it.
        const std::vector<BoundAction> none;
        const auto& actions = button ? button->onClick : none;
        const int reset = Calls<MapCallback>(actions, "ResetIndex");
        const int open = Calls<RestartLevelPanel>(actions, "Open");
        int activate = -1;
        // Stops short of `open`, so switching the pop-up on after Open does not count; without an
        // Open the loop does not run at all.
        for (int k = 0; k < open; ++k) {
            const BoundAction& a = actions[static_cast<size_t>(k)];
            const Behaviour* on = a.target.Get();
            // The target is compared by node, so SetActive may be bound to any component on the
            // pop-up's node. The argument must be the integer 1, which means on.
            if (a.action == "SetActive" && a.argument.kind == ActionArg::Kind::Int && a.argument.i == 1 && popUp && on &&
                on->GetNode() == popUp->GetNode()) {
                activate = k;
            }
        }
        const bool ownIndex = reset >= 0 && actions[static_cast<size_t>(reset)].argument.kind == ActionArg::Kind::Int &&
                              actions[static_cast<size_t>(reset)].argument.i == i;
        // For entry 4, ResetIndex(4), SetActive(1), Open gives reset 0, activate 1, open 2 and
        // passes. With SetActive last, activate stays -1 and it fails; with no Open at all, open
        // is -1, below reset, and it fails too.
        if (!ownIndex || open < reset || activate < 0) {
            fail(e, "its control does not call ResetIndex(" + std::to_string(i) + "), then open the pop-up");
        }
        if (const auto* r = entry->GetComponent<UiRect>()) placed.push_back(r);
    }
    // A layout the player reads at a glance: no two entries on top of each other.
    for (size_t a = 0; a < placed.size(); ++a) {
        // Starting at a + 1 visits each pair once and never compares an entry with itself.
        for (size_t b = a + 1; b < placed.size(); ++b) {
            const Vec2 d = placed[a]->anchoredPosition - placed[b]->anchoredPosition;
            // Half the sum of both widths, used for the vertical distance too, so heights play no
            // part. Widths of 100 and 120 need 110: entries 90 apart in x and 40 in y overlap,
            // while 110 apart in x is enough.
            const float need = 0.5f * (placed[a]->sizeDelta.x + placed[b]->sizeDelta.x);
            if (placed[a]->GetNode()->Parent() == placed[b]->GetNode()->Parent() && std::abs(d.x) < need &&
                std::abs(d.y) < need) {
                fail(PathOf(placed[b]->GetNode()), "overlaps " + placed[a]->GetNode()->name);
            }
        }
    }
}

void WorldMapRules::CheckPopUp(Scene& scene) {
    const auto popUps = All<RestartLevelPanel>(scene);
    if (popUps.size() != 1) {
        fail("", std::to_string(popUps.size()) + " map pop-ups, not one");
        return;
    }
    const RestartLevelPanel& p = *popUps.front();
    Node* n = p.GetNode();
    const std::string where = PathOf(n);
    if (n->ActiveSelf()) fail(where, "the pop-up is open when the level starts");
    // The panel is expected exactly two levels up, so putting another node between them breaks the
    // rule.
    Node* grand = n->Parent() ? n->Parent()->Parent() : nullptr;
    if (!grand || !grand->GetComponent<MissionPanelController>()) fail(where, "the map panel is not on its grandparent");
    Node* body = Child(n, 0);
    if (!Child(body, 0) || !Child(body, 0)->GetComponent<UiText>()) fail(where, "child 0 holds no message label as its child 0");
    // Checks one answer button of the pop-up. The target must be this very panel, not just another
    // one of its type; a missing child, a missing button and a wrong binding all give the same
    // failure.
    auto answer = [&](int child, const char* action) {
        Node* control = Child(body, child);
        const auto* b = control ? control->GetComponent<UiButton>() : nullptr;
        bool ok = false;
        if (b) {
            for (const BoundAction& a : b->onClick) ok |= a.action == action && a.target.Get() == &p;
        }
        if (!ok) fail(where, "answer " + std::to_string(child) + " does not call its RestartLevelPanel." + action);
    };
    // Under the body, child 0 is the message tested above and children 1 and 2 are the two
    // answers.
    answer(1, "LoadLevel");
    answer(2, "Close");
    if (const auto* a = n->GetComponent<Animator>()) {
        ExpectLastEvent(a->controller, "PopUpClose", "DisablePanel", where);
    } else {
        fail(where, "the pop-up has no Animator");
    }
}

void WorldMapRules::CheckAccess(Scene& scene) {
    const auto triggers = All<LevelMapTrigger>(scene);
    if (triggers.size() != 1) {
        fail("", std::to_string(triggers.size()) + " map triggers, not one");
        return;
    }
    const LevelMapTrigger& t = *triggers.front();
    Node* n = t.GetNode();
    const std::string where = PathOf(n);
    if (n->Root()->name != "WorldMapAccess") fail(where, "the map trigger is not under a root named WorldMapAccess");
    const auto* box = n->GetComponent<BoxCollider>();
    if (!box || !box->isTrigger) fail(where, "the map trigger has no trigger volume");
    const auto panels = All<MissionPanelController>(scene);
    // Compared with the first panel found; more than one is CheckPanel's to report.
    if (panels.empty() || t.LevelsObject.Get() != panels.front()->GetNode()) fail(where, "does not open the map panel");
    const auto controllers = All<GameController>(scene);
    const Node* truck = controllers.empty() ? nullptr : controllers.front()->Player.Get();
    // The truck is known through the GameController's Player; without it the reach test is skipped
    // and no message is added here.
    if (!truck) return;
    const NavMesh& mesh = scene.GetSystem<NavigationSystem>().World(scene).Mesh();
    Vec3 p = n->Position();
    // The trigger's own height is dropped, so the mesh is asked about the ground point below or
    // above its node.
    p.y = 0.0f;
    if (!mesh.Connected(truck->Position(), p)) fail(where, "the truck cannot reach the map trigger");
}

void WorldMapRules::CheckLighting(Scene& scene, bool night) {
    const auto lights = All<SceneControl>(scene);
    if (lights.size() != 1) {
        // A wrong count is reported but does not return, since the overlay checks below need
        // nothing from SceneControl.
        fail("", std::to_string(lights.size()) + " SceneControl components, not one");
    } else if (lights.front()->Daytime == night) {
        fail(PathOf(lights.front()->GetNode()), std::string("SceneControl.Daytime is ") +
                                                    (night ? "true on a night level" : "false on a day level"));
    }
    const auto overlays = All<SceneTransition>(scene);
    if (overlays.size() != 1) {
        fail("", std::to_string(overlays.size()) + " scene overlays, not one");
        return;
    }
    const SceneTransition& o = *overlays.front();
    const std::string where = PathOf(o.GetNode());
    if (!o.LoadingPercentage) fail(where, "SceneTransition.LoadingPercentage is not set");
    const auto* a = o.GetNode()->GetComponent<Animator>();
    const AnimatorController* c = a ? rules.Controller(a->controller, where) : nullptr;
    // Covers a missing animator and a missing controller, but only the first gets a message here.
    if (!c) {
        if (!a) fail(where, "the overlay has no Animator");
        return;
    }
    for (const char* trigger : {"StartScene", "EndScene"}) {
        // The type counts as well as the name: a bool called "StartScene" does not pass.
        const bool has = std::any_of(c->parameters.begin(), c->parameters.end(), [&](const AnimatorParameter& p) {
            return p.name == trigger && p.type == AnimatorParameter::Type::Trigger;
        });
        if (!has) fail(where, std::string("its animator has no trigger \"") + trigger + "\"");
    }
    // One call in the clip of any state is enough, and unlike in ExpectLastEvent it need not be
    // the last event.
    bool over = false;
    for (const auto& s : c->states) {
        if (s.clip) {
            for (const auto& e : s.clip->events) over |= e.action == "OnAnimationOver";
        }
    }
    if (!over) fail(where, "no clip of its animator calls OnAnimationOver");
}

}  // namespace scoop
