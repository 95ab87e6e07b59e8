/*
 * Spends a static one-shot flag on waking; a screen that finds it already clear deactivates and
 * destroys its node.
 */
#include "feedback/LaunchScreen.h"

#include "engine/scene/Node.h"

namespace scoop {

void LaunchScreen::Awake() {
    if (pending) {
        pending = false;
        return;
    }
    GetNode()->SetActive(false);
    GetNode()->Destroy();
}

}  // namespace scoop
