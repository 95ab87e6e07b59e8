/*
 * Describes the recycling components to the engine, tying each string to a type or member. Field
 * entries expose data, and Action entries expose methods that can be called by name, as animation
 * events do. The strings repeat the C++ names but are not bound to them by the compiler, so
 * renaming a member leaves its string as it was.
 */
#include "recycling/RecyclingComponents.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Fields.h"
#include "recycling/Convertor.h"
#include "recycling/DrobilkaController.h"
#include "recycling/GetSpotController.h"
#include "recycling/InstantiateT.h"
#include "recycling/MainDrobilkaController.h"
#include "recycling/MoneyCollector.h"
#include "recycling/MoneySpotController.h"
#include "recycling/SimpleRecycleController.h"
#include "recycling/StackSystem.h"
#include "recycling/TrashItemController.h"
#include "recycling/TruckController.h"

namespace scoop {

void RegisterRecyclingComponents() {
    // canRecycle is private: only the unloading changes it.
    Define<TruckController>("TruckController")
        .Field("_parent", &TruckController::_parent)
        .Field("RecycleRequest", &TruckController::RecycleRequest)
        .Field("Recycle", &TruckController::Recycle);
    // moveMe has no Action entry, so this registration does not offer it to events by name.
    Define<SimpleRecycleController>("SimpleRecycleController")
        .Field("startPosition", &SimpleRecycleController::startPosition)
        .Field("itemContainer", &SimpleRecycleController::itemContainer)
        .Field("anim", &SimpleRecycleController::anim);
    // OnTriggerEnter needs no Action entry, being an override of a Behaviour method and not an
    // event bound by name.
    Define<DrobilkaController>("DrobilkaController").Field("_animator", &DrobilkaController::_animator);
    // Effects is called by name from the crusher's animation event.
    Define<MainDrobilkaController>("MainDrobilkaController")
        .Field("Line", &MainDrobilkaController::Line)
        .Field("ParticleEffect", &MainDrobilkaController::ParticleEffect)
        .Action("Effects", &MainDrobilkaController::Effects);
    // Both entries are data; no method of this component is offered by name.
    Define<TrashItemController>("TrashItemController")
        .Field("move", &TrashItemController::move)
        .Field("Target", &TrashItemController::Target);
    // A value given to counter shifts the first feedback: 3 lets three pieces pass silently and
    // the fourth sounds, while 0 makes the very first one sound.
    Define<GetSpotController>("GetSpotController")
        .Field("startPosition", &GetSpotController::startPosition)
        .Field("itemContainer", &GetSpotController::itemContainer)
        .Field("anim", &GetSpotController::anim)
        .Field("ss", &GetSpotController::ss)
        .Field("counter", &GetSpotController::counter);
    // Convert and MoveToStack are the events of the item container's "ItemRecycle" clip.
    Define<Convertor>("Convertor")
        .Field("money", &Convertor::money)
        .Field("stackSystem", &Convertor::stackSystem)
        .Action("Convert", &Convertor::Convert)
        .Action("MoveToStack", &Convertor::MoveToStack);
    using St = StackSystem;
    // AddMoney takes its cells from pos, whereas recalculatePosition uses modifier and upModifier.
    // With modifier 2, recalculatePosition puts the second note at x = 2, but the cell of a newly
    // added note does not change with it.
    Define<St>("StackSystem")
        .Field("modifier", &St::modifier)
        .Field("upModifier", &St::upModifier)
        .Field("parent", &St::parent)
        .Field("money", &St::money)
        .Field("StPoint", &St::StPoint)
        .Field("pos", &St::pos)
        .Action("AddMoney", &St::AddMoney)
        .Action("recalculatePosition", &St::recalculatePosition);
    // canStart is private: only the release run changes it.
    Define<MoneySpotController>("MoneySpotController")
        .Field("MoneyIcon", &MoneySpotController::MoneyIcon)
        .Field("cm", &MoneySpotController::cm);
    // The marker has no members to describe, so its name alone is registered.
    Define<MoneyCollector>("MoneyCollector");
    // PUSH has no Action entry: it returns a Routine, which Update hands to StartRoutine.
    Define<InstantiateT>("InstantiateT")
        .Field("trash", &InstantiateT::trash)
        .Field("_target", &InstantiateT::_target)
        .Field("started", &InstantiateT::started);
}

}  // namespace scoop
