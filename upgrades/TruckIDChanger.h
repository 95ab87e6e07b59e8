#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "state/GameData.h"

namespace scoop {

// A truck switch zone: parks a display model of one truck, with its stored part models, and
// makes that truck the active one when the player drives in.
class TruckIDChanger : public Behaviour {
public:
    int _id = 0;  // set per scene: the truck this zone parks and switches to
    // The display truck's part models, set per scene.
    std::vector<Ref<Node>> wheels;
    std::vector<Ref<Node>> cabin;
    std::vector<Ref<Node>> container;
    // Read from the save file by the last ChangeParts.
    GameData gameData;
    int speedLevel = 0;
    int capacityLevel = 0;
    int incomeLevel = 0;
    bool isClawBuyed = false;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void ChangeParts();
    void Reset();
    void ClawBuyCheker();
};

}  // namespace scoop
