#include "feedback/FeedbackComponents.h"

#include "engine/scene/Fields.h"
#include "feedback/SettingsMenu.h"
#include "feedback/VellumCall.h"
#include "feedback/Vibration.h"

namespace scoop {

void RegisterFeedbackComponents() {
    Define<SettingsMenu>("SettingsMenu")
        .Action("UpdateMenu", &SettingsMenu::UpdateMenu)
        .Action("SoundOn", &SettingsMenu::SoundOn)
        .Action("SoundOff", &SettingsMenu::SoundOff)
        .Action("HabticOn", &SettingsMenu::HabticOn)
        .Action("HabticOff", &SettingsMenu::HabticOff);
    Define<VellumCall>("VellumCall").Action("CallVellum", &VellumCall::CallVellum);
    Define<Vibration>("Vibration").Field("isVibration", &Vibration::isVibration);
}

}  // namespace scoop
