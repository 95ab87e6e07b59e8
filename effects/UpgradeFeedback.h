#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class AudioSource;
class UiImage;
class UiText;

// The upgrade panel answers the finger. A bought level punches its row's buttons, flashes its
// level bar and throws sparks off the truck's part of that kind; a paid button the money does
// not cover is drawn greyed, and tapping it shakes the row with a "no" sound (the tap still does
// what it always does: the purchase is refused). Each row's step label says what the next wheel
// set, container or cabin brings, so the bar emptying every fourth level reads as a step gained.
//
// Each row (speed, capacity, income) holds "Buttons/Buy" (the paid button, its "Cost" label
// under it), "Step" (a text) and an animator with the states "Punch" and "Shake".
class UpgradeFeedback : public Behaviour {
public:
    enum Kind { kSpeed = 0, kCapacity = 1, kIncome = 2 };

    std::vector<Ref<Node>> rows;  // set per scene: speed, capacity, income
    Ref<AudioSource> refuse;      // set per scene, under the game's sound players
    Vec4 greyed{0.55f, 0.57f, 0.62f, 1.0f};
    int sparkParticles = 28;
    // How long a step gained is announced on its row, in seconds.
    float gainedSeconds = 2.0f;

    void LateUpdate() override;

    // Bound before the purchase on each paid button: a tap the money does not cover shakes.
    void TapSpeed() { Tapped(kSpeed); }
    void TapCapacity() { Tapped(kCapacity); }
    void TapIncome() { Tapped(kIncome); }

    // What the step label of a kind says at a level, with `models` part models in its list and
    // `sinceGain` seconds after the level reached a new step (negative: none recently).
    static std::string StepText(int kind, int level, int models, float sinceGain);

private:
    struct Row {
        int level = 0;
        bool affordable = true;
        float gainedAt = -1000.0f;
        // Its paid button, the price on it and the step label, found at the first frame.
        bool found = false;
        Ref<UiImage> buy;
        Ref<UiText> cost;
        Ref<UiText> step;
        Vec4 buyColor{1.0f};
        // What the step label says now.
        int stepLevel = -1;
        int stepModels = 0;
        bool stepGained = false;
    };
    void Tapped(int kind);
    bool Affordable(int kind) const;
    void Bought(int kind, int level, int truck);

    Row state[3];
    int truck = -1;  // the truck whose levels were seen last; -1 before the first frame
};

}  // namespace scoop
