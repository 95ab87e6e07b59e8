#include "tutorial/TutorialComponents.h"

#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "engine/scene/Fields.h"
#include "tutorial/CameraClawFollow.h"
#include "tutorial/ClawLevelHints.h"

namespace scoop {

void RegisterTutorialComponents() {
    // The claw level's hint.
    Define<ClawLevelHints>("ClawLevelHints")
        .Field("currentTask", &ClawLevelHints::currentTask)
        .Field("cameraHintFollow", &ClawLevelHints::cameraHintFollow)
        .Field("_pl", &ClawLevelHints::_pl)
        .Field("truckChanges", &ClawLevelHints::truckChanges);
    using C = CameraClawFollow;
    Define<C>("CameraClawFollow")
        .Field("gameHint", &C::gameHint)
        .Field("cameraFollow", &C::cameraFollow)
        .Field("_pl", &C::_pl)
        .Field("smoothness", &C::smoothness)
        .Field("changeTruckCameraPosition", &C::changeTruckCameraPosition)
        .Field("changeTruckCameraRotation", &C::changeTruckCameraRotation)
        .Field("rotationSmoothness", &C::rotationSmoothness)
        .Field("timer", &C::timer);
}

}  // namespace scoop
