/*
 * Checks a loaded level against what the game code takes for granted: references that are set,
 * actions that exist, names, tags, list lengths, the HUD's layout, the trash and the ways to it.
 * Each rule passes a node path and a message to the fail callback and mostly carries on, so one
 * run can report many problems. Where a rule meets an unset reference it often skips it quietly,
 * because the table of required fields already covers that. The rules keep no results for one
 * another; what they share is a cache of loaded animator controllers.
 */
#include "content/GameObjectRules.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "collection/ManipulatorController.h"
#include "collection/NewManipulatorController.h"
#include "collection/ShowelController.h"
#include "collection/SimpleTrashController.h"
#include "collection/TrashHolder.h"
#include "content/SceneWalk.h"
#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "driving/TouchPad.h"
#include "engine/animation/AnimationLoader.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "feedback/ReplayCall.h"
#include "feedback/SettingsMenu.h"
#include "recycling/Convertor.h"
#include "recycling/DrobilkaController.h"
#include "recycling/GetSpotController.h"
#include "recycling/MainDrobilkaController.h"
#include "recycling/MoneySpotController.h"
#include "recycling/SimpleRecycleController.h"
#include "recycling/StackSystem.h"
#include "state/GameController.h"
#include "state/NextLevelController.h"
#include "state/StarsController.h"
#include "upgrades/BonusMoneyController.h"
#include "upgrades/UiController.h"
#include "upgrades/UpdateSpotContainer.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

using scenewalk::PathOf;
using scenewalk::Walk;
using scenewalk::WalkScene;
using scenewalk::All;

using Json = nlohmann::json;

// Searches the whole value, so a null deep inside counts as well: a truck's part list
// [{"wheelsArray": [{"ref": "A"}, null]}] is null by this test, while an empty list is not.
bool IsNull(const Json& j) {
    if (j.is_null()) return true;
    if (j.is_array()) {
        for (const Json& e : j) {
            if (IsNull(e)) return true;
        }
    }
    if (j.is_object()) {
        for (const auto& e : j.items()) {
            if (IsNull(e.value())) return true;
        }
    }
    return false;
}

// A node action (SetActive) switches on with 1 and off with 0; anything else does nothing.
bool SwitchArgument(const ActionArg& a) { return a.kind == ActionArg::Kind::Int && (a.i == 0 || a.i == 1); }

// Fields the game code dereferences without a check, by component type. Lists may be empty
// (a level without truck switch zones) but hold no unset entry.
const std::map<std::string, std::vector<std::string>>& RequiredFields() {
    // Built once, on the first call. The keys have to equal the registered type names, because an
    // entry that matches no component is never looked up. A wrong field name does show:
    // CheckRequiredReferences reports that the type has no such field.
    static const std::map<std::string, std::vector<std::string>> table = {
        {"GameController", {"_UIController", "garbageParent", "updSystem", "changes", "stars", "Player", "Money",
                            "Target", "NextLevelText"}},
        {"UpdateSystem", {"TruckIdWheels", "TruckIdCabins", "TruckIdContainers"}},
        {"UiController", {"money", "progressBar", "level", "MoneyContainer", "capacityCost", "incomeCost", "speedCost",
                          "capacityLevel", "incomeLevel", "speedLevel", "capacityLevelText", "incomeLevelText",
                          "speedLevelText", "FullTextCanva"}},
        {"PlayerController", {"_touchPad", "navMeshAgent", "WheelsParticles"}},
        {"CameraFollow", {"_target"}},
        {"BaseZoomOut", {"_cf"}},
        {"UpdateSpotContainer", {"updatePanel", "camera"}},
        {"TrashHolder", {"_parent", "EmptyNode"}},
        {"ShowelController", {"showelAnimator"}},
        {"NewManipulatorController", {"FirstSegment", "ffSegment", "SecondSegment", "ThirdSegment"}},
        {"MiniMC", {"_mp"}},
        {"GarbageController", {"mpController"}},
        {"SimpleRecycleController", {"startPosition", "itemContainer"}},
        {"GetSpotController", {"startPosition", "itemContainer", "ss"}},
        {"StackSystem", {"parent", "money", "StPoint"}},
        {"Convertor", {"money"}},
        {"DrobilkaController", {"_animator"}},
        {"MainDrobilkaController", {"Line", "ParticleEffect"}},
        {"MoneySpotController", {"MoneyIcon"}},
        {"StarsController", {"child"}},
        {"NextLevelController", {"NextLevelContainer"}},
        {"Canvas", {"worldCamera"}},
    };
    return table;
}

}  // namespace

// The directory is the root for the animators, animations and sounds that the rules look up. The
// callback receives the place first and the message second.
GameObjectRules::GameObjectRules(std::filesystem::path contentDir, FailFn f)
    : content(std::move(contentDir)), fail(std::move(f)) {}

// Defined here, where AnimatorController.h is included, so that the smart pointers in the cache
// are destroyed with the full type known.
GameObjectRules::~GameObjectRules() = default;

// Loads a controller on the first request and answers later ones from the cache, which keeps
// ownership of it. Returns null when the file does not load, so callers have to test the result.
const AnimatorController* GameObjectRules::Controller(const std::string& name, const std::string& where) {
    auto it = controllers.find(name);
    if (it == controllers.end()) {
        std::string error;
        auto c = AnimationLoader::LoadControllerFile(content / "animators" / (name + ".json"), error);
        if (!c) fail(where, "animator controller '" + name + "' does not load: " + error);
        // A failed load is stored too, as a null entry. The file is then not read again, and its
        // error appears once, at the first node that asked, not at each node using it.
        it = controllers.emplace(name, std::move(c)).first;
    }
    return it->second.get();
}

// Reports a missing state, but says nothing more when the controller itself is missing, since
// Controller has already reported that.
bool GameObjectRules::HasState(const std::string& controller, const std::string& state, const std::string& where) {
    const AnimatorController* c = Controller(controller, where);
    if (!c) return false;
    for (const auto& s : c->states) {
        if (s.name == state) return true;
    }
    fail(where, "animator controller '" + controller + "' has no state \"" + state + "\"");
    return false;
}

void GameObjectRules::CheckRequiredReferences(const Node& root) {
    Walk(root, [&](const Node& n) {
        for (const auto& c : n.Components()) {
            // A component without a registered type has no name to look up and no fields to read,
            // so it is passed over.
            const ComponentType* type = c->Type();
            if (!type) continue;
            auto it = RequiredFields().find(type->name);
            if (it == RequiredFields().end()) continue;
            for (const std::string& field : it->second) {
                const FieldInfo* f = type->FindField(field);
                // Happens when the table above and the type's registered fields disagree, which is
                // a mistake in the code and not in the scene.
                if (!f) {
                    // Reported and not skipped, so that renaming a field without updating the
                    // table cannot switch its check off unnoticed.
                    fail(PathOf(&n), type->name + " has no field " + field);
                } else if (IsNull(f->write(*c))) {
                    // The field is judged by its JSON form, in which an unset reference is null.
                    // That lets one test serve single references, lists and nested part lists
                    // alike.
                    fail(PathOf(&n), type->name + "." + field + " is not set");
                }
            }
        }
    });
}

// Checks buttons and animation events, which both name their action as text, so a spelling mistake
// shows up here and not at compile time.
void GameObjectRules::CheckBindings(const Node& root) {
    Walk(root, [&](const Node& n) {
        if (auto* button = n.GetComponent<UiButton>()) {
            if (button->onClick.empty()) fail(PathOf(&n), "UiButton has no onClick action");
            for (const BoundAction& a : button->onClick) {
                // The tests go from target to action to argument, each needing the one before it,
                // so an action gets one message at most.
                const Behaviour* t = a.target.Get();
                if (!t) {
                    fail(PathOf(&n), "UiButton action '" + a.action + "' has no target");
                } else if (!t->Type() || !t->Type()->FindAction(a.action)) {
                    fail(PathOf(&n), "UiButton action '" + a.action + "': " +
                                         (t->Type() ? t->Type()->name : std::string("its target")) + " has no such action");
                } else if (ComponentType::NodeAction(a.action) && !SwitchArgument(a.argument)) {
                    // For example, SetActive with the argument 2 names a real action on a real
                    // target and yet would do nothing.
                    fail(PathOf(&n), "UiButton action '" + a.action + "' on '" + PathOf(t->GetNode()) + "' needs 1 or 0");
                }
            }
        }
        // Animation events call actions on the components of the animator's own node.
        if (auto* animator = n.GetComponent<Animator>()) {
            const AnimatorController* c = Controller(animator->controller, PathOf(&n));
            // Leaves the lambda for this node alone; the walk goes on with the next node.
            if (!c) return;
            for (const auto& s : c->states) {
                // A state may have no clip, and then it has no events to check.
                if (!s.clip) continue;
                for (const auto& e : s.clip->events) {
                    bool bound = false;
                    for (const auto& comp : n.Components()) {
                        // One component with the action is enough. Components on parents or
                        // children are not considered.
                        if (comp->Type() && comp->Type()->FindAction(e.action)) bound = true;
                    }
                    if (!bound) {
                        fail(PathOf(&n), "event '" + e.action + "' of clip '" + s.clip->name +
                                             "' has no component on this node to call");
                    } else if (ComponentType::NodeAction(e.action) && !SwitchArgument(e.argument)) {
                        fail(PathOf(&n), "event '" + e.action + "' of clip '" + s.clip->name + "' needs 1 or 0");
                    }
                }
            }
        }
    });
}

// Collects the templates from the components that spawn them, then runs the reference and binding
// checks on each one, since they do not stand in the scene as nodes of their own.
void GameObjectRules::CheckSpawnedTemplates(Scene& scene) {
    // The templates the game instantiates while it runs must be complete on their own.
    std::vector<const Node*> spawned;
    // Skips unset references and templates already listed. Dropping duplicates avoids repeated
    // messages and also guarantees that the search below ends.
    auto add = [&](const Ref<Node>& t) {
        if (t && std::find(spawned.begin(), spawned.end(), t.Get()) == spawned.end()) spawned.push_back(t.Get());
    };
    for (const auto* h : All<TrashHolder>(scene)) add(h->EmptyNode);
    for (const auto* s : All<StackSystem>(scene)) add(s->money);
    for (const auto* g : All<GetSpotController>(scene)) add(g->itemContainer);
    for (const auto* r : All<SimpleRecycleController>(scene)) add(r->itemContainer);
    for (const auto* d : All<MainDrobilkaController>(scene)) add(d->ParticleEffect);
    for (const auto* gc : All<GameController>(scene)) add(gc->Money);
    // Runs by index because add may grow the vector during the loop, which would invalidate
    // iterators. A template added here is searched in its turn: if an item container's Convertor
    // names a note, the note goes to the end of the list and the loop reaches it later.
    for (size_t i = 0; i < spawned.size(); ++i) {
        for (const auto* c : spawned[i]->GetComponentsInChildren<Convertor>(true)) add(c->money);
    }
    for (const Node* t : spawned) {
        CheckRequiredReferences(*t);
        CheckBindings(*t);
    }
}

void GameObjectRules::CheckNamesAndTags(Scene& scene) {
    // Each entry is both a node name and the name of the clip that node has to play. GetTrash
    // stands first because the first usable player sets the parent that the others are compared
    // with.
    static const char* kSounds[] = {"GetTrash", "MoneySound", "ChestSound", "CompleteLevelSound", "UpdateSound"};
    const Node* soundParent = nullptr;
    for (const char* name : kSounds) {
        const Node* node = scene.Find(name);
        if (!node) {
            fail(name, "no node of this name (a sound player)");
            // Without a node, or below without a source, the later tests have nothing to read, so
            // the loop moves on to the next name.
            continue;
        }
        const auto* source = node->GetComponent<AudioSource>();
        if (!source) {
            fail(PathOf(node), "has no AudioSource");
            continue;
        }
        if (source->clip != name) fail(PathOf(node), "plays '" + source->clip + "', not its own name's clip");
        if (!std::filesystem::exists(content / "sounds" / (source->clip + ".wav"))) {
            fail(PathOf(node), "its clip sounds/" + source->clip + ".wav does not exist");
        }
        // The sound switch turns off the parent of "GetTrash": all five must sit under it.
        if (!soundParent) soundParent = node->Parent();
        // The second half catches players that are scene roots: their parents are all null and
        // would otherwise count as equal.
        if (node->Parent() != soundParent || !soundParent) {
            fail(PathOf(node), "is not under the same parent as GetTrash");
        }
    }
    // Every other sound of the level follows the switch too, and plays a clip that exists.
    for (const AudioSource* source : All<AudioSource>(scene)) {
        const Node* node = source->GetNode();
        // Compares the direct parent, so a sound nested one level deeper is reported as well. With
        // no parent found above, this test is skipped and just the clip files are checked.
        if (soundParent && node->Parent() != soundParent) {
            fail(PathOf(node),
                 "plays a sound outside the sound players' parent: the sound switch would not silence it");
        }
        if (!std::filesystem::exists(content / "sounds" / (source->clip + ".wav"))) {
            fail(PathOf(node), "its clip sounds/" + source->clip + ".wav does not exist");
        }
    }
    const Node* moneyImage = scene.Find("MoneyImage");
    if (!moneyImage || !moneyImage->GetComponent<UiRect>()) fail("MoneyImage", "no UI node of this name");

    auto controllers = All<GameController>(scene);
    // The rules from here on rely on a single controller, so any other number ends the method. The
    // sound checks above have already run by then.
    if (controllers.size() != 1) {
        fail("", std::to_string(controllers.size()) + " game controllers, not one");
        return;
    }
    // Looks at the front root alone: a controller on a later root, or on a child of the first,
    // does not satisfy it. The test for an empty list has to come first, because front() needs an
    // element.
    if (scene.Roots().empty() || !scene.Roots().front()->GetComponent<GameController>()) {
        fail(scene.Roots().empty() ? "" : PathOf(scene.Roots().front().get()),
             "the first root does not hold the game controller");
    }
    const GameController& gc = *controllers.front();
    // An unset Player is passed over here, as it is in the table of required fields.
    if (const Node* player = gc.Player.Get()) {
        if (player->tag != "Player") fail(PathOf(player), "the truck is not tagged Player");
        if (!player->GetComponent<PlayerController>() || !player->GetComponent<BoxCollider>()) {
            fail(PathOf(player), "the truck lacks its PlayerController or its collider");
        }
    }
    const auto recyclers = scene.FindAllWithTag("Recycle");
    if (recyclers.empty()) fail("", "no node tagged Recycle");
    for (const Node* r : recyclers) {
        const auto* box = r->GetComponent<BoxCollider>();
        // The box has to be a trigger; a solid collider is treated like a missing one.
        if (!r->GetComponent<SimpleRecycleController>() || !box || !box->isTrigger) {
            fail(PathOf(r), "tagged Recycle without a SimpleRecycleController and a trigger volume");
        }
    }
    // A level may have no bonus money at all, unlike recyclers, of which at least one is needed.
    for (const Node* b : scene.FindAllWithTag("BonusMoney")) {
        if (!b->GetComponent<BonusMoneyController>()) fail(PathOf(b), "tagged BonusMoney without its controller");
    }
    for (const auto* spot : All<MoneySpotController>(scene)) {
        // Every child of the spot is paid out as a note.
        if (spot->GetNode()->ChildCount() != 0) fail(PathOf(spot->GetNode()), "the money spot holds other nodes");
    }
    for (const auto* area : All<UpdateSpotContainer>(scene)) {
        const auto* box = area->GetNode()->GetComponent<BoxCollider>();
        if (!box || !box->isTrigger) fail(PathOf(area->GetNode()), "the upgrade area has no trigger volume");
    }
}

void GameObjectRules::CheckAnimators(Scene& scene) {
    // Reports a missing Animator and returns null, which the state helper below accepts, so the
    // two can be chained without a second message. The role text stands in for the path when there
    // is no node.
    auto animatorOf = [&](const Node* n, const std::string& role) -> const Animator* {
        const Animator* a = n ? n->GetComponent<Animator>() : nullptr;
        if (!a) fail(n ? PathOf(n) : role, role + " has no Animator");
        return a;
    };
    auto state = [&](const Animator* a, const char* name) {
        // A null animator is left alone here: either animatorOf has reported it, or it is a
        // reference from the table of required fields.
        if (a) HasState(a->controller, name, PathOf(a->GetNode()));
    };
    for (const auto* gc : All<GameController>(scene)) state(animatorOf(gc->Player.Get(), "the truck"), "PlayerFastRotate");
    for (const auto* u : All<UpdateSystem>(scene)) {
        auto bounce = [&](const std::vector<Ref<Node>>& models) {
            // The animator is expected on the node that holds the models, so the first model's
            // parent stands for the whole list. An empty list or an unset first entry gives
            // nothing to check.
            if (!models.empty() && models.front()) state(animatorOf(models.front()->Parent(), "a part list's parent"), "Bounce");
        };
        for (const auto& w : u->TruckIdWheels) bounce(w.wheelsArray);
        for (const auto& c : u->TruckIdCabins) bounce(c.cabinsArray);
        for (const auto& c : u->TruckIdContainers) bounce(c.containersArray);
    }
    // Here the field refers to the Animator directly, so no node has to be searched for one.
    for (const auto* s : All<ShowelController>(scene)) state(s->showelAnimator.Get(), "Work");
    for (const auto* m : All<ManipulatorController>(scene)) state(animatorOf(m->GetNode(), "the claw"), "ManipAnim");
    for (const auto* d : All<DrobilkaController>(scene)) state(d->_animator.Get(), "Work");
    for (const auto* d : All<MainDrobilkaController>(scene)) {
        state(d->Line.Get(), "Resize");
        // Some clip of the crusher's own animator calls Effects.
        const Animator* own = animatorOf(d->GetNode(), "the crusher");
        // The controller is read in full here, not through HasState, because the event may belong
        // to any state's clip.
        const AnimatorController* c = own ? Controller(own->controller, PathOf(own->GetNode())) : nullptr;
        if (!c) continue;
        bool effects = false;
        for (const auto& s : c->states) {
            if (!s.clip) continue;
            // The flag gathers over all states and their events, so a single Effects event
            // anywhere is enough.
            for (const auto& e : s.clip->events) effects |= e.action == "Effects";
        }
        if (!effects) fail(PathOf(d->GetNode()), "no clip of its animator has an Effects event");
    }
    for (const auto* g : All<GetSpotController>(scene)) {
        // This is the template that gets instantiated, not a node standing in the scene, so a
        // search of the scene's own animators would not cover it.
        const Node* item = g->itemContainer.Get();
        if (!item) continue;
        const Animator* a = animatorOf(item, "the item container");
        const AnimatorController* c = a ? Controller(a->controller, PathOf(item)) : nullptr;
        if (!c) continue;
        const AnimatorState* recycle = nullptr;
        for (const auto& s : c->states) {
            if (s.name == "ItemRecycle") recycle = &s;
        }
        if (!recycle || !recycle->clip) {
            fail(PathOf(item), "no \"ItemRecycle\" state with a clip");
            continue;
        }
        const auto& events = recycle->clip->events;
        // Gives the position of the first event with this action, or -1 when there is none.
        auto at = [&](const char* action) {
            for (size_t i = 0; i < events.size(); ++i) {
                if (events[i].action == action) return static_cast<int>(i);
            }
            return -1;
        };
        const int convert = at("Convert"), move = at("MoveToStack");
        // With the events Convert, MoveToStack the positions are 0 and 1, and 1 is the last index
        // of two, so it passes. Swapped, they are 1 and 0 and the order test fails. With a third
        // event behind them, MoveToStack at 1 is not the last index 2. An empty list gives -1
        // twice and fails at once.
        if (convert < 0 || move < 0 || convert > move || move != static_cast<int>(events.size()) - 1) {
            fail(PathOf(item), "\"ItemRecycle\" must call Convert and then MoveToStack as its last event");
        }
    }
    for (const auto* ui : All<UiController>(scene)) {
        state(animatorOf(ui->MoneyContainer.Get(), "the money holder"), "Resize");
        if (const Animator* full = animatorOf(ui->FullTextCanva.Get(), "the full indicator")) {
            const AnimatorController* c = Controller(full->controller, PathOf(full->GetNode()));
            bool found = false;
            if (c) {
                // Both name and type have to match, so a parameter "Full" of another type does not
                // count.
                for (const auto& p : c->parameters) found |= p.name == "Full" && p.type == AnimatorParameter::Type::Bool;
            }
            // The test of c keeps a controller that did not load from also being blamed for a
            // missing bool.
            if (c && !found) fail(PathOf(full->GetNode()), "its animator has no bool \"Full\"");
        }
        // The three bars share one clip, so a clip file that does not load is reported at each bar
        // that lists it.
        for (const UiImage* bar : {ui->capacityLevel.Get(), ui->incomeLevel.Get(), ui->speedLevel.Get()}) {
            if (!bar) continue;
            const auto* player = bar->GetComponent<AnimationPlayer>();
            // The player names its clips as text. Being listed and being loadable are separate
            // conditions, and the file is tried only when the name is listed.
            const bool listed = player && std::find(player->clips.begin(), player->clips.end(), "UpdateStripe") !=
                                              player->clips.end();
            std::string error;
            if (!listed) {
                fail(PathOf(bar->GetNode()), "the level bar has no AnimationPlayer with the clip \"UpdateStripe\"");
            } else if (!AnimationLoader::LoadClipFile(content / "animations" / "UpdateStripe.json", error)) {
                fail(PathOf(bar->GetNode()), error);
            }
        }
    }
}

// These sizes are lower limits, so longer lists pass.
void GameObjectRules::CheckCounts(Scene& scene) {
    auto systems = All<UpdateSystem>(scene);
    // Does not return on a wrong number: the part lists of whatever systems were found are still
    // checked.
    if (systems.size() != 1) fail("", std::to_string(systems.size()) + " upgrade systems, not one");
    for (const auto* u : systems) {
        const std::string where = PathOf(u->GetNode());
        // The outer index of the three lists is the truck and the inner one the model. The
        // messages below count trucks from 0, so "truck 1" is the second.
        if (u->TruckIdWheels.size() < 2 || u->TruckIdCabins.size() < 2 || u->TruckIdContainers.size() < 2) {
            fail(where, "part lists for fewer than both trucks");
        }
        for (size_t t = 0; t < u->TruckIdWheels.size(); ++t) {
            if (u->TruckIdWheels[t].wheelsArray.size() < 5) fail(where, "truck " + std::to_string(t) + ": fewer than 5 wheel sets");
        }
        for (size_t t = 0; t < u->TruckIdCabins.size(); ++t) {
            if (u->TruckIdCabins[t].cabinsArray.size() < 3) fail(where, "truck " + std::to_string(t) + ": fewer than 3 cabins");
        }
        for (size_t t = 0; t < u->TruckIdContainers.size(); ++t) {
            const auto& models = u->TruckIdContainers[t].containersArray;
            if (models.size() < 10) fail(where, "truck " + std::to_string(t) + ": fewer than 10 containers");
            for (const auto& m : models) {
                // An unset entry has no path of its own, so it is reported at the upgrade system's
                // node. The check covers each model in the list, not just the first.
                const TrashHolder* h = m ? m->GetComponent<TrashHolder>() : nullptr;
                if (!h) {
                    fail(m ? PathOf(m.Get()) : where, "a container model without a TrashHolder");
                } else if (h->pos.size() < 12) {
                    fail(PathOf(m.Get()), "its TrashHolder has " + std::to_string(h->pos.size()) + " cells, not 12");
                }
            }
        }
    }
    for (const auto* s : All<StackSystem>(scene)) {
        if (s->pos.size() < 9) fail(PathOf(s->GetNode()), "the money stack has fewer than 9 cells");
    }
    for (const auto* gc : All<GameController>(scene)) {
        if (gc->stars.size() < 3) fail(PathOf(gc->GetNode()), "fewer than 3 star icons");
    }
}

void GameObjectRules::CheckHud(Scene& scene) {
    for (const auto* ui : All<UiController>(scene)) {
        // Ties a cost label to the two actions its buttons have to call. The label is the one
        // thing the UI controller refers to, so the buttons are found from it.
        struct Kind {
            const UiText* cost;
            const char* paid;
            const char* free;
        };
        const Kind kinds[] = {{ui->speedCost.Get(), "UpdateSpeed", "TryFreeUpdateSpeed"},
                              {ui->capacityCost.Get(), "UpdateCapacity", "TryFreeUpdateCapacity"},
                              {ui->incomeCost.Get(), "UpdateIncome", "TryFreeUpdateIncome"}};
        for (const Kind& k : kinds) {
            if (!k.cost) continue;
            const Node* label = k.cost->GetNode();
            // Climbs from the label to the button around it and on to the group holding both
            // buttons. In the speed row, that is from the label through Buy to Buttons.
            const Node* group = label->Parent() ? label->Parent()->Parent() : nullptr;
            // The count also protects the calls below, which take children 0 and 1 without asking
            // again.
            if (!group || group->ChildCount() < 2) {
                fail(PathOf(label), "the cost label's parent's parent is not a group of two buttons");
                continue;
            }
            // The position matters as much as the action: child 0 has to be the paid button and
            // child 1 the free one, and swapping them fails twice.
            auto expect = [&](int child, const char* action) {
                const Node* b = group->GetChild(child);
                const auto* button = b->GetComponent<UiButton>();
                bool ok = button && b->GetComponent<UiRect>();
                if (ok) {
                    ok = false;
                    for (const auto& a : button->onClick) {
                        // The cast makes sure that the target is the upgrade system and not
                        // another component with an action of the same name. It gives null for an
                        // unset target, which therefore does not count. Further actions on the
                        // button are allowed.
                        ok |= a.action == action && dynamic_cast<const UpdateSystem*>(a.target.Get()) != nullptr;
                    }
                }
                if (!ok) fail(PathOf(b), std::string("child ") + std::to_string(child) + " is not a button calling UpdateSystem." + action);
            };
            expect(0, k.paid);
            expect(1, k.free);
        }
    }
    // The settings panel hands the player the game's recording (the browser saves it as a file).
    for (const auto* menu : All<SettingsMenu>(scene)) {
        bool handsOut = false;
        Walk(*menu->GetNode(), [&](const Node& n) {
            const auto* button = n.GetComponent<UiButton>();
            // The test of button inside the loop condition skips nodes without one.
            for (size_t i = 0; button && i < button->onClick.size(); ++i) {
                const auto& a = button->onClick[i];
                // All three conditions have to hold for the same button, so a matching action on a
                // node without a UiRect does not count.
                handsOut |= a.action == "SaveReplay" &&
                            dynamic_cast<const ReplayCall*>(a.target.Get()) != nullptr &&
                            n.GetComponent<UiRect>() != nullptr;
            }
        });
        if (!handsOut)
            fail(PathOf(menu->GetNode()), "no button in the settings panel calls ReplayCall.SaveReplay");
    }
    // Kept for the steering check below as well, which needs the pads that really stand in this
    // scene.
    auto pads = All<TouchPad>(scene);
    if (pads.empty()) fail("", "no drag pad (TouchPad)");
    for (const auto* pad : pads) {
        const Node* n = pad->GetNode();
        const auto* r = n->GetComponent<UiRect>();
        const auto* img = n->GetComponent<UiImage>();
        if (!r || !img || !img->raycastTarget) {
            fail(PathOf(n), "the drag pad needs a UiRect and a UiImage that takes the pointer");
            continue;
        }
        // Anchors are fractions of the parent. The pad has to span the full width and reach from
        // the bottom up to at least 0.4: a minimum of (0, 0) with a maximum of (1, 0.5) passes,
        // while a maximum of (1, 0.3) does not.
        if (r->anchorMin.x > 0.0f || r->anchorMax.x < 1.0f || r->anchorMin.y > 0.0f || r->anchorMax.y < 0.4f) {
            fail(PathOf(n), "the drag pad does not cover the lower part of the screen");
        }
        // The image has to exist in order to take the pointer, so it is kept nearly invisible by
        // its alpha and not left out.
        if (img->color.w > 0.1f) fail(PathOf(n), "the drag pad is not nearly transparent");
    }
    for (const auto* players : All<PlayerController>(scene)) {
        // Compares by identity: a pad can be set and still belong to something outside the scene,
        // such as a template.
        if (players->_touchPad && std::find(pads.begin(), pads.end(), players->_touchPad.Get()) == pads.end()) {
            fail(PathOf(players->GetNode()), "steers with a pad that is not in the scene");
        }
    }
    for (const auto* c : All<Canvas>(scene)) {
        const Camera* cam = c->worldCamera.Get();
        // The camera is tested for null before its node's name is read, so this order has to stay.
        if (c->renderMode != Canvas::Mode::Camera || !cam || cam->GetNode()->name != "Main Camera") {
            fail(PathOf(c->GetNode()), "the HUD is not a camera canvas on the Main Camera");
        }
    }
    for (const auto* gc : All<GameController>(scene)) {
        const Node* cam = scene.FindPath("Main Camera");
        const auto* follow = cam ? cam->GetComponent<CameraFollow>() : nullptr;
        // The camera has to follow the very node that the game controller treats as the player;
        // having some target is not enough.
        if (!follow || follow->_target.Get() != gc->Player.Get()) fail("Main Camera", "no CameraFollow on the truck");
    }
    for (const auto* n : All<NextLevelController>(scene)) {
        const Node* control = n->NextLevelContainer.Get();
        const auto* button = control ? control->GetComponent<UiButton>() : nullptr;
        bool ok = false;
        if (button) {
            for (const auto& a : button->onClick) {
                // The target's type is checked along with the name, and one matching action among
                // several is enough.
                ok |= a.action == "NextLevel" && dynamic_cast<const GameController*>(a.target.Get()) != nullptr;
            }
        }
        // The message goes to the control when there is one, otherwise to the node whose reference
        // to it is empty.
        if (!ok) fail(control ? PathOf(control) : PathOf(n->GetNode()), "the next-level control does not call GameController.NextLevel");
    }
    // A set, so several markers with the same value count once. Markers at other percentages are
    // not reported.
    std::set<int> markers;
    for (const auto* s : All<StarsController>(scene)) markers.insert(s->desiredProggres);
    for (int percent : {40, 65, 90}) {
        if (!markers.count(percent)) fail("", "no star marker at " + std::to_string(percent) + " %");
    }
}

// Compares the pieces under the trash parent with the level's description, which gives their
// number and says whether big and very big ones are planned.
void GameObjectRules::CheckTrash(Scene& scene, int planned, bool wantsBig, bool wantsVeryBig) {
    auto controllers = All<GameController>(scene);
    const Node* parent = controllers.empty() ? nullptr : controllers.front()->garbageParent.Get();
    // Without a parent there is nothing to count; the unset reference itself is a matter for the
    // required fields.
    if (!parent) return;
    const std::string where = PathOf(parent);
    if (parent->ChildCount() == 0) fail(where, "the trash parent holds no trash");
    if (static_cast<int>(parent->ChildCount()) != planned) {
        fail(where, "holds " + std::to_string(parent->ChildCount()) + " pieces, the description plans " +
                        std::to_string(planned));
    }
    bool big = false, veryBig = false;
    for (const auto& c : parent->Children()) {
        const auto* t = c->GetComponent<SimpleTrashController>();
        if (c->tag != "Garbage" || !t || !c->GetComponent<SphereCollider>()) {
            fail(PathOf(c.get()), "a piece must be tagged Garbage and carry SimpleTrashController and a sphere collider");
            // A piece that fails here is left out of the size flags, so a badly built big piece
            // cannot meet the plan.
            continue;
        }
        // The two flags form three sizes. With both set a piece is very big and does not count as
        // big; with imBig alone it is big; with imVERYBig alone it counts as neither.
        big |= t->imBig && !t->imVERYBig;
        veryBig |= t->imBig && t->imVERYBig;
    }
    // Works one way only: sizes that are planned have to occur, but a big piece nobody planned is
    // not reported here.
    if (wantsBig && !big) fail(where, "the description plans big pieces, none is imBig");
    if (wantsVeryBig && !veryBig) fail(where, "the description plans very big pieces, none is imVERYBig");
}

// Asks the navigation mesh whether the truck can get from where it stands to each thing the player
// has to drive to.
void GameObjectRules::CheckReachability(Scene& scene) {
    auto controllers = All<GameController>(scene);
    const Node* truck = controllers.empty() ? nullptr : controllers.front()->Player.Get();
    if (!truck) return;
    auto& system = scene.GetSystem<NavigationSystem>();
    const NavMesh& mesh = system.World(scene).Mesh();
    const Vec3 start = truck->Position();
    auto where = [](Vec3 p) {
        char b[48];
        // One decimal is enough to find the spot in the scene. snprintf cuts off a text longer
        // than the buffer and does not write past its end.
        std::snprintf(b, sizeof b, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.z));
        return std::string(b);
    };
    if (!mesh.IsOnMesh(start)) {
        fail(PathOf(truck), "the truck stands off the navigation mesh at " + where(start));
        // Stops here because no way could start from such a point, and each target below would
        // otherwise add a message with the same cause.
        return;
    }
    auto reach = [&](const Node* n) {
        Vec3 p = n->Position();
        // Targets may stand above the ground, so the height is dropped and only x and z decide. A
        // piece at (3, 0.8, 5) is looked up at (3, 0, 5).
        p.y = 0.0f;
        if (!mesh.Connected(start, p)) fail(PathOf(n), "cannot be reached from the truck's start " + where(start));
    };
    if (const Node* trash = controllers.front()->garbageParent.Get()) {
        // Checked piece by piece, so the report names each one that is cut off.
        for (const auto& c : trash->Children()) reach(c.get());
    }
    for (const Node* r : scene.FindAllWithTag("Recycle")) reach(r);
    for (const Node* b : scene.FindAllWithTag("BonusMoney")) reach(b);
    for (const auto* s : All<MoneySpotController>(scene)) reach(s->GetNode());
    // An upgrade area is tested at its node's own position, as are the other targets, and not at
    // the edge of its trigger volume.
    for (const auto* u : All<UpdateSpotContainer>(scene)) reach(u->GetNode());
}

}  // namespace scoop
