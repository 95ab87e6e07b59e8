#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class UiText;

// The chest group: its children are the level's chests followed by one node it leaves alone.
// At start each chest is shown by a draw of 0..14 hitting `chancec`. It offers the chests'
// amounts and, once 90 % of the trash is gone, the free level reward on the reward panel.
class ChestController : public Behaviour {
public:
    // Set per scene: a value outside 0..14 shows no chest at all.
    int chancec = 0;
    Ref<Node> rewardCanva;  // set per scene: the reward panel
    Ref<Node> g1;           // set per scene: the panel's free-reward part
    Ref<Node> g2;           // set per scene: the panel's chest-reward (video) part
    Ref<UiText> reward;     // set per scene: the amount label
    // The amount offered last; a successful video credits what it holds when the video ends.
    int tReward = 0;
    bool freeClaimed = false;
    bool freePr = false;

    void Start() override;
    void Update() override;

    void ShowReward(int rew);
    void UpdateUI();
    // The claim control's action: the free reward at once, a chest's amount through a video.
    void ClaimReward();
};

}  // namespace scoop
