/*
 * Binds the tutorial's component classes to string names, and their members to field names,
 * through chained Define and Field calls. Two file-local helpers split the work by level, and
 * RegisterTutorialComponents runs both.
 */
#include "tutorial/TutorialComponents.h"

#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "engine/scene/Fields.h"
#include "tutorial/ArrowController.h"
#include "tutorial/CameraClawFollow.h"
#include "tutorial/CameraHintFollow.h"
#include "tutorial/ClawLevelHints.h"
#include "tutorial/GameHints.h"
#include "tutorial/HintHelper.h"
#include "tutorial/SecondGameHint.h"

namespace scoop {

namespace {

// The first level's tutorial.
void RegisterFirstLevelTutorial() {
    using G = GameHints;
    // The strings repeat the member names letter for letter, WorlMap and _pl included. Renaming a
    // member without its string still compiles but leaves the old name bound. The private member
    // reported cannot be bound from this free function.
    Define<G>("GameHints")
        .Field("currentTask", &G::currentTask)
        .Field("FirstHint", &G::FirstHint)
        .Field("SecondHint", &G::SecondHint)
        .Field("ThirdHint", &G::ThirdHint)
        .Field("Recycler", &G::Recycler)
        .Field("Main", &G::Main)
        .Field("TruckChanges", &G::TruckChanges)
        .Field("WorlMap", &G::WorlMap)
        .Field("_parent", &G::_parent)
        .Field("cameraHintFollow", &G::cameraHintFollow)
        .Field("_pl", &G::_pl);
    // HintHelper::OnTriggerEnter reads gameHint on entry; while it is unset, the volume has no
    // effect.
    Define<HintHelper>("HintHelper").Field("gameHint", &HintHelper::gameHint);
    using C = CameraHintFollow;
    // C is local to this function. RegisterClawLevelHint reuses the letter for CameraClawFollow,
    // so a line copied between the two refers to a member of another class.
    Define<C>("CameraHintFollow")
        .Field("gameHint", &C::gameHint)
        .Field("cameraFollow", &C::cameraFollow)
        .Field("_pl", &C::_pl)
        .Field("smoothness", &C::smoothness)
        .Field("recyclerCameraPosition", &C::recyclerCameraPosition)
        .Field("recyclerRotation", &C::recyclerRotation)
        .Field("mainCameraPosition", &C::mainCameraPosition)
        .Field("mainCameraRotation", &C::mainCameraRotation)
        .Field("worldMapCameraPosition", &C::worldMapCameraPosition)
        .Field("worldMapCameraRotation", &C::worldMapCameraRotation)
        .Field("changeTruckCameraPosition", &C::changeTruckCameraPosition)
        .Field("changeTruckCameraRotation", &C::changeTruckCameraRotation)
        .Field("rotationSmoothness", &C::rotationSmoothness)
        .Field("timer", &C::timer);
    // SecondGameHint::Update tests Hint1 for null, so an unset field leaves the component idle.
    Define<SecondGameHint>("SecondGameHint").Field("Hint1", &SecondGameHint::Hint1);
    Define<ArrowController>("ArrowController")
        .Field("Player", &ArrowController::Player)
        .Field("Target", &ArrowController::Target);
}

// The claw level's one-step hint.
void RegisterClawLevelHint() {
    // Field names such as currentTask, _pl and timer recur across these classes, so a name
    // identifies a field only together with its class.
    Define<ClawLevelHints>("ClawLevelHints")
        .Field("currentTask", &ClawLevelHints::currentTask)
        .Field("cameraHintFollow", &ClawLevelHints::cameraHintFollow)
        .Field("_pl", &ClawLevelHints::_pl)
        .Field("truckChanges", &ClawLevelHints::truckChanges);
    using C = CameraClawFollow;
    // Of the four position and rotation pairs bound for CameraHintFollow, only the changeTruck
    // pair has a counterpart here.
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

}  // namespace

// Both helpers are visible in this file only, so this call is the way to reach them from outside.
void RegisterTutorialComponents() {
    RegisterFirstLevelTutorial();
    RegisterClawLevelHint();
}

}  // namespace scoop
