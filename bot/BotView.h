#pragma once

#include <cmath>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace scoop {

class Engine;
class GameController;
class NavMesh;
class Node;
class Scene;
class UiRect;
class UpdateSpotContainer;
class UpdateSystem;

// What the player bot sees of the level in one frame, as a player sees it on the screen.
struct BotView {
    Scene* scene = nullptr;
    GameController* gc = nullptr;
    UpdateSystem* upd = nullptr;
    Node* truck = nullptr;
    UiRect* pad = nullptr;
    Node* slots = nullptr;  // the active container's slot parent
    int freeSlots = 0;
    int carried = 0;
    std::vector<Node*> lying;  // trash not yet taken
    Node* recycler = nullptr;  // the volume tagged "Recycle"
    Node* moneySpot = nullptr;
    Node* intake = nullptr;
    UpdateSpotContainer* upgradeArea = nullptr;
    int stackedNotes = 0;
    bool converting = false;  // pieces or item containers still at the recycler's intake

    // Looks at the active scene; false while there is no level to play in it. `recycler` is
    // kept between frames, found by its tag and looked for again only while missing or hidden.
    bool Look(Engine& engine, Ref<Node>& recycler);
    const NavMesh& Mesh() const;
};

inline float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace scoop
