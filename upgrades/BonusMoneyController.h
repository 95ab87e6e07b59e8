#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A bonus money pick-up on the level: once a tool touches it, flies to the money icon and
// credits its base amount plus the income value.
class BonusMoneyController : public Behaviour {
public:
    int _countOfMoney = 0;  // set per scene
    // The node named "MoneyImage", looked up at start.
    Ref<Node> _target;
    // Set by the shovel or the claw.
    bool _imTaked = false;

    void Start() override;
    void Update() override;

private:
    // Credited once: the node lives on until the end of the frame.
    bool arrived = false;
};

}  // namespace scoop
