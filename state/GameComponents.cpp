#include "state/GameComponents.h"

#include "collection/CollectionComponents.h"
#include "driving/DrivingComponents.h"
#include "feedback/FeedbackComponents.h"
#include "recycling/RecyclingComponents.h"
#include "state/StateComponents.h"
#include "upgrades/UpgradesComponents.h"

namespace scoop {

void RegisterGameComponents() {
    RegisterStateComponents();
    RegisterDrivingComponents();
    RegisterCollectionComponents();
    RegisterRecyclingComponents();
    RegisterUpgradesComponents();
    RegisterFeedbackComponents();
}

}  // namespace scoop
