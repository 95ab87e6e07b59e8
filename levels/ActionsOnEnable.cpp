#include "levels/ActionsOnEnable.h"

namespace scoop {

void ActionsOnEnable::OnEnable() {
    // Copy first: an action may change the bindings.
    const std::vector<BoundAction> actions = onEnable;
    for (const BoundAction& a : actions) a.Invoke();
}

}  // namespace scoop
