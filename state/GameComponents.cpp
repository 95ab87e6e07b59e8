/*
 * Gathers the registration of the game's component types behind one function that calls each
 * folder's own Register function in turn and keeps no state.
 */
#include "state/GameComponents.h"

#include "chests/ChestsComponents.h"
#include "collection/CollectionComponents.h"
#include "driving/DrivingComponents.h"
#include "effects/EffectsComponents.h"
#include "feedback/FeedbackComponents.h"
#include "levels/LevelsComponents.h"
#include "recycling/RecyclingComponents.h"
#include "state/StateComponents.h"
#include "townsfolk/TownsfolkComponents.h"
#include "tutorial/TutorialComponents.h"
#include "upgrades/UpgradesComponents.h"

namespace scoop {

// Nothing here remembers an earlier run, so repeated calls rely on every function below accepting
// them.
void RegisterGameComponents() {
    RegisterStateComponents();
    RegisterDrivingComponents();
    RegisterCollectionComponents();
    RegisterRecyclingComponents();
    RegisterUpgradesComponents();
    RegisterFeedbackComponents();
    RegisterLevelsComponents();
    RegisterChestsComponents();
    RegisterTutorialComponents();
    RegisterTownsfolkComponents();
    RegisterEffectsComponents();
}

}  // namespace scoop
