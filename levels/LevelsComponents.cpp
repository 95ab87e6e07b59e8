/*
 * Registers six map and transition components with the engine, each under a string name together
 * with the fields and actions reachable by name. The strings stand apart from the member pointers,
 * so renaming a C++ member leaves its registered name unchanged.
 */
#include "levels/LevelsComponents.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/ui/BoundActionField.h"
#include "levels/LevelMapTrigger.h"
#include "levels/MapCallback.h"
#include "levels/MissionPanelController.h"
#include "levels/RestartLevelPanel.h"
#include "levels/SceneControl.h"
#include "levels/SceneTransition.h"
#include "state/GameDataField.h"

namespace scoop {

void RegisterLevelsComponents() {
    Define<LevelMapTrigger>("LevelMapTrigger").Field("LevelsObject", &LevelMapTrigger::LevelsObject);
    using M = MissionPanelController;
    // A value set through gameData lasts only until the panel is next enabled, when UpdateData
    // loads the save over it.
    Define<M>("MissionPanelController")
        .Field("gameData", &M::gameData)
        .Field("stars", &M::stars)
        .Action("UpdateData", &M::UpdateData)
        .Action("Close", &M::Close)
        .Action("DisableGO", &M::DisableGO);
    using C = MapCallback;
    Define<C>("MapCallback")
        .Field("globalIndex", &C::globalIndex)
        .Field("_animator", &C::_animator)
        .Field("checker", &C::checker)
        .Action("ResetIndex", &C::ResetIndex)
        .Action("NextLevel", &C::NextLevel)
        .Action("DisableMove", &C::DisableMove)
        .Action("EnableMove", &C::EnableMove);
    using R = RestartLevelPanel;
    Define<R>("RestartLevelPanel")
        .Field("_animator", &R::_animator)
        .Action("Open", &R::Open)
        .Action("LoadLevel", &R::LoadLevel)
        .Action("Close", &R::Close)
        .Action("DisablePanel", &R::DisablePanel);
    Define<SceneControl>("SceneControl").Field("Daytime", &SceneControl::Daytime);
    using T = SceneTransition;
    // Start looks _animator up again and replaces a value set here. OnAnimationOver has to be
    // reachable from the closing animation: Cover holds the load back, and this action releases
    // it.
    Define<T>("SceneTransition")
        .Field("LoadingPercentage", &T::LoadingPercentage)
        .Field("_animator", &T::_animator)
        .Action("OnAnimationOver", &T::OnAnimationOver);
}

}  // namespace scoop
