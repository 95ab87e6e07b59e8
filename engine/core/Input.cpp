/*
 * Turns key reports into held state plus one-frame press and release flags, which EndFrame clears.
 */
#include "engine/core/Input.h"

namespace scoop {

void Input::SetKey(Key k, bool down) {
    const size_t i = Index(k);
    if (i >= kCount) return;
    // Only a change counts, so a repeated down report for a held key is no new press.
    if (down && !held[i]) pressed[i] = true;
    if (!down && held[i]) released[i] = true;
    held[i] = down;
}

void Input::EndFrame() {
    pressed.fill(false);
    released.fill(false);
}

uint32_t Input::Bits() {
    uint32_t bits = 0;
    for (size_t i = 0; i < kCount; ++i) {
        bits |= (held[i] ? 1u : 0u) << i;
        // With nine keys, Escape (index 1) uses bits 1, 10 and 19.
        bits |= (pressed[i] ? 1u : 0u) << (i + kCount);
        bits |= (released[i] ? 1u : 0u) << (i + 2 * kCount);
    }
    return bits;
}

void Input::SetBits(uint32_t bits) {
    for (size_t i = 0; i < kCount; ++i) {
        held[i] = (bits >> i) & 1u;
        pressed[i] = (bits >> (i + kCount)) & 1u;
        released[i] = (bits >> (i + 2 * kCount)) & 1u;
    }
}

void Input::Reset() {
    held.fill(false);
    EndFrame();
}

}  // namespace scoop
