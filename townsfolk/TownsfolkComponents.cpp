/*
 * Ties five component classes to text names, so that scene data can fill their fields and
 * animation events can call their actions. Each field or action string repeats its C++ identifier
 * exactly, odd spellings included, and pairs it with a member pointer. The compiler checks the
 * pointer but not the string, so renaming a member leaves the text name as it was.
 */
#include "townsfolk/TownsfolkComponents.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/render/MaterialField.h"
#include "engine/scene/Fields.h"
#include "townsfolk/BigHouseController.h"
#include "townsfolk/CheerController.h"
#include "townsfolk/RunHumanController.h"
#include "townsfolk/StaticHumanController.h"
#include "townsfolk/WalkingPersonController.h"

namespace scoop {

void RegisterTownsfolkComponents() {
    using W = WalkingPersonController;
    // The private truck lookup and report flags stay unlisted, as they are run-time state. Listing
    // i lets a walker begin partway round its loop.
    Define<W>("WalkingPersonController")
        .Field("walkPoints", &W::walkPoints)
        .Field("navMeshAgent", &W::navMeshAgent)
        .Field("Player", &W::Player)
        .Field("startRun", &W::startRun)
        .Field("SafetyDistance", &W::SafetyDistance)
        .Field("runSpeed", &W::runSpeed)
        .Field("walkSpeed", &W::walkSpeed)
        .Field("RunParticle", &W::RunParticle)
        .Field("_animator", &W::_animator)
        .Field("i", &W::i)
        .Action("DangerCheck", &W::DangerCheck);
    using R = RunHumanController;
    // A startPosition given here does not last: the resident takes its home anew at start.
    Define<R>("RunHumanController")
        .Field("Player", &R::Player)
        .Field("_animator", &R::_animator)
        .Field("_nawMesh", &R::_nawMesh)
        .Field("runSpeed", &R::runSpeed)
        .Field("walkSpeed", &R::walkSpeed)
        .Field("startRun", &R::startRun)
        .Field("startCheering", &R::startCheering)
        .Field("SafetyDistance", &R::SafetyDistance)
        .Field("newPos", &R::newPos)
        .Field("RunParticle", &R::RunParticle)
        .Field("startPosition", &R::startPosition)
        .Field("cheerParticle", &R::cheerParticle)
        .Action("DangerCheck", &R::DangerCheck)
        .Action("ResetCheer", &R::ResetCheer)
        .Action("CheerParticlePlay", &R::CheerParticlePlay);
    Define<CheerController>("CheerController").Field("nearPersons", &CheerController::nearPersons);
    using S = StaticHumanController;
    // startCheering has to be listed, since only the scene's value or its animations can set it.
    Define<S>("StaticHumanController")
        .Field("cheerParticle", &S::cheerParticle)
        .Field("startCheering", &S::startCheering)
        .Action("ResetCheer", &S::ResetCheer)
        .Action("CheerParticlePlay", &S::CheerParticlePlay);
    using B = BigHouseController;
    // A startMaterial given here is replaced at start by the renderer's own.
    Define<B>("BigHouseController")
        .Field("startMaterial", &B::startMaterial)
        .Field("TransparentMat", &B::TransparentMat);
}

}  // namespace scoop
