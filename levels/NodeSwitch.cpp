/*
 * Sets the target's active state through calls without arguments; an unset target is ignored.
 */
#include "levels/NodeSwitch.h"

#include "engine/scene/Node.h"

namespace scoop {

void NodeSwitch::Activate() {
    if (target) target->SetActive(true);
}

void NodeSwitch::Deactivate() {
    if (target) target->SetActive(false);
}

}  // namespace scoop
