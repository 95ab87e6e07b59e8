#include "sdk/AdvertPolicy.h"

namespace scoop {

AdvertPolicy::Verdict AdvertPolicy::Decide(Break at, const PlayMoment& now, bool sdkScreenUp,
                                           const History& history, const Settings& settings) {
    if (at == Break::None) return Verdict::Refuse;
    if (at == Break::UpgradeArea && !now.inUpgradeArea) return Verdict::Refuse;
    if (history.firstGamePlayed < settings.firstGameSeconds) return Verdict::Refuse;
    if (history.lastShownAt && now.gameSeconds - *history.lastShownAt < settings.spacing)
        return Verdict::Refuse;
    // Busy: a level's end does not come back, the stop in the upgrade area may come yet.
    if (now.fingerDown || now.truckMoving || now.panelOpen || sdkScreenUp) {
        return at == Break::UpgradeArea ? Verdict::Wait : Verdict::Refuse;
    }
    return Verdict::Show;
}

}  // namespace scoop
