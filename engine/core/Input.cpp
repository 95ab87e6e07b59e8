/*
 * Turns key reports into held state and one-frame edges; repeating a report for an unchanged key
 * adds no edge.
 */
#include "engine/core/Input.h"

namespace scoop {

void Input::SetKey(Key k, bool down) {
    const size_t i = Index(k);
    if (i >= kCount) return;
    if (down && !held[i]) pressed[i] = true;
    if (!down && held[i]) released[i] = true;
    held[i] = down;
}

void Input::EndFrame() {
    pressed.fill(false);
    released.fill(false);
}

void Input::Reset() {
    held.fill(false);
    EndFrame();
}

}  // namespace scoop
