/*
 * Ties each feedback component type to a string name, and its bindable methods and exposed fields
 * to names of their own, through chained calls on what Define returns.
 */
#include "feedback/FeedbackComponents.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UiElements.h"
#include "feedback/FullCanvaController.h"
#include "feedback/LaunchScreen.h"
#include "feedback/MiniUiController.h"
#include "feedback/ReplayCall.h"
#include "feedback/SettingsMenu.h"
#include "feedback/ShowWhile.h"
#include "feedback/UVMover.h"
#include "feedback/VellumCall.h"
#include "feedback/Vibration.h"
#include "feedback/showFPS.h"

namespace scoop {

void RegisterFeedbackComponents() {
    // A BoundAction finds its action by string, so these names must match the bindings exactly,
    // odd spellings such as HabticOn included. Renaming only the C++ method leaves the string, and
    // so the bindings, unchanged.
    Define<SettingsMenu>("SettingsMenu")
        .Action("UpdateMenu", &SettingsMenu::UpdateMenu)
        .Action("SoundOn", &SettingsMenu::SoundOn)
        .Action("SoundOff", &SettingsMenu::SoundOff)
        .Action("HabticOn", &SettingsMenu::HabticOn)
        .Action("HabticOff", &SettingsMenu::HabticOff);
    Define<VellumCall>("VellumCall").Action("CallVellum", &VellumCall::CallVellum);
    Define<ReplayCall>("ReplayCall").Action("SaveReplay", &ReplayCall::SaveReplay);
    Define<Vibration>("Vibration").Field("isVibration", &Vibration::isVibration);
    Define<UVMover>("UVMover")
        .Field("move_speed", &UVMover::move_speed)
        .Field("rend", &UVMover::rend)
        .Field("offset_Y", &UVMover::offset_Y)
        .Field("offset_X", &UVMover::offset_X);
    Define<showFPS>("showFPS").Field("fpsText", &showFPS::fpsText).Field("deltaTime", &showFPS::deltaTime);
    Define<FullCanvaController>("FullCanvaController").Action("Destroy", &FullCanvaController::Destroy);
    Define<MiniUiController>("MiniUiController")
        .Field("TaskPanel", &MiniUiController::TaskPanel)
        .Action("Active", &MiniUiController::Active);
    // Registered by name alone: its work is done in Awake, and its static pending flag is shared
    // by all instances, so it is not listed as a field.
    Define<LaunchScreen>("LaunchScreen");
    Define<ShowWhile>("ShowWhile").Field("source", &ShowWhile::source).Field("target", &ShowWhile::target);
}

}  // namespace scoop
