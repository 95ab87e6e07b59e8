#include "recycling/RecyclingComponents.h"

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

// Animator fields need the animator's complete type; they register as soon as the animation
// headers are part of the engine.
#if __has_include("engine/animation/Animator.h")
#include "engine/animation/Animator.h"
#define SCOOP_REGISTER_ANIMATOR_FIELDS 1
#else
#define SCOOP_REGISTER_ANIMATOR_FIELDS 0
#endif

namespace scoop {

void RegisterRecyclingComponents() {
    // canRecycle is private: only the unloading changes it.
    Define<TruckController>("TruckController")
        .Field("_parent", &TruckController::_parent)
        .Field("RecycleRequest", &TruckController::RecycleRequest)
        .Field("Recycle", &TruckController::Recycle);
    auto recycle = Define<SimpleRecycleController>("SimpleRecycleController");
    recycle.Field("startPosition", &SimpleRecycleController::startPosition)
        .Field("itemContainer", &SimpleRecycleController::itemContainer);
    [[maybe_unused]] auto drobilka = Define<DrobilkaController>("DrobilkaController");
    auto mainDrobilka = Define<MainDrobilkaController>("MainDrobilkaController");
    mainDrobilka.Action("Effects", &MainDrobilkaController::Effects);
    Define<TrashItemController>("TrashItemController")
        .Field("move", &TrashItemController::move)
        .Field("Target", &TrashItemController::Target);
    auto spot = Define<GetSpotController>("GetSpotController");
    spot.Field("startPosition", &GetSpotController::startPosition)
        .Field("itemContainer", &GetSpotController::itemContainer);
#if SCOOP_REGISTER_ANIMATOR_FIELDS
    recycle.Field("anim", &SimpleRecycleController::anim);
    drobilka.Field("_animator", &DrobilkaController::_animator);
    mainDrobilka.Field("Line", &MainDrobilkaController::Line);
    spot.Field("anim", &GetSpotController::anim);
#endif
    // Declaration order kept: ParticleEffect follows Line.
    mainDrobilka.Field("ParticleEffect", &MainDrobilkaController::ParticleEffect);
    spot.Field("ss", &GetSpotController::ss).Field("counter", &GetSpotController::counter);
    Define<Convertor>("Convertor")
        .Field("money", &Convertor::money)
        .Field("stackSystem", &Convertor::stackSystem)
        .Action("Convert", &Convertor::Convert)
        .Action("MoveToStack", &Convertor::MoveToStack);
    using St = StackSystem;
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
    Define<MoneyCollector>("MoneyCollector");
    Define<InstantiateT>("InstantiateT")
        .Field("trash", &InstantiateT::trash)
        .Field("_target", &InstantiateT::_target)
        .Field("started", &InstantiateT::started);
}

}  // namespace scoop
