#pragma once

#include <cstdint>

namespace scoop {

class BotFinger;
class ClawPlay;
struct BotView;

// The player bot in the upgrade area: it taps the cheapest upgrade the money pays for, one tap
// at a time as the panel redraws, and gives up on a kind after three taps that bought nothing.
class Shopping {
public:
    void StartScene();
    // The cheapest upgrade the money pays for, as 0 speed, 1 capacity, 2 income; -1 for none,
    // and none while the money is kept for the claw truck.
    int CheapestAffordable(const BotView& v, const ClawPlay& claw) const;
    // The capacity upgrade that brings the next container is affordable and wanted: the
    // container in use is to be emptied first, or its pieces stay in it.
    bool NewContainerDue(const BotView& v, const ClawPlay& claw) const;
    // Standing in the upgrade area: taps this frame's button, if any.
    void Buy(const BotView& v, BotFinger& finger, const ClawPlay& claw);
    // The bot turned to another goal; `leftArea` when it was shopping.
    void GoalChanged(bool leftArea);

private:
    void Tapped(int kind, int levelSum);

    int tappedKind = -1;  // the kind last tapped, while its outcome is awaited
    int tapLevelSum = 0;
    int refusals[3] = {0, 0, 0};
};

}  // namespace scoop
