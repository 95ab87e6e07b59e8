/*
 * Binds the effect components to the names that scene data uses. Each Define ties a component name
 * to its class, each Field ties a name to a public member, and each Action ties a name to a method
 * that can be called by that name. The strings match the C++ names but are separate from them, so
 * renaming a member leaves its string as it was. Running state, such as the last money or star
 * count seen, is not bound and starts from the defaults in the class.
 */
#include "effects/EffectsComponents.h"

#include "effects/CashInFeedback.h"
#include "effects/CrusherFeedback.h"
#include "effects/EnginePitch.h"
#include "effects/LevelIntro.h"
#include "effects/MoneyRoll.h"
#include "effects/PickupFeedback.h"
#include "effects/StarFanfare.h"
#include "effects/TitleCamera.h"
#include "effects/UiSounds.h"
#include "effects/UpgradeFeedback.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UiElements.h"

namespace scoop {

void RegisterEffectsComponents() {
    Define<UiSounds>("UiSounds")
        .Field("tap", &UiSounds::tap)
        .Field("open", &UiSounds::open)
        .Field("close", &UiSounds::close)
        .Field("panels", &UiSounds::panels);
    Define<PickupFeedback>("PickupFeedback")
        .Field("pops", &PickupFeedback::pops)
        .Field("puffParticles", &PickupFeedback::puffParticles)
        .Field("popHeight", &PickupFeedback::popHeight);
    // Only the label and the rate are set from outside; the number shown is taken from the game's
    // money on the first frame.
    Define<MoneyRoll>("MoneyRoll").Field("label", &MoneyRoll::label).Field("rate", &MoneyRoll::rate);
    Define<CashInFeedback>("CashInFeedback").Field("coin", &CashInFeedback::coin);
    Define<UpgradeFeedback>("UpgradeFeedback")
        .Field("rows", &UpgradeFeedback::rows)
        .Field("refuse", &UpgradeFeedback::refuse)
        .Field("greyed", &UpgradeFeedback::greyed)
        .Field("sparkParticles", &UpgradeFeedback::sparkParticles)
        .Field("gainedSeconds", &UpgradeFeedback::gainedSeconds)
        .Action("TapSpeed", &UpgradeFeedback::TapSpeed)
        .Action("TapCapacity", &UpgradeFeedback::TapCapacity)
        .Action("TapIncome", &UpgradeFeedback::TapIncome);
    // The star count has no field: it must start at -1 for the first frame to stay silent.
    Define<StarFanfare>("StarFanfare")
        .Field("chime", &StarFanfare::chime)
        .Field("fanfare", &StarFanfare::fanfare);
    Define<EnginePitch>("EnginePitch")
        .Field("idlePitch", &EnginePitch::idlePitch)
        .Field("pitchPerSpeed", &EnginePitch::pitchPerSpeed)
        .Field("idleLevel", &EnginePitch::idleLevel)
        .Field("fullSpeed", &EnginePitch::fullSpeed)
        .Field("ease", &EnginePitch::ease);
    // The field "crunch" and the action "Crunch" differ only in the case of one letter.
    Define<CrusherFeedback>("CrusherFeedback")
        .Field("crunch", &CrusherFeedback::crunch)
        .Action("Crunch", &CrusherFeedback::Crunch);
    Define<LevelIntro>("LevelIntro")
        .Field("focus", &LevelIntro::focus)
        .Field("offset", &LevelIntro::offset)
        .Field("pitch", &LevelIntro::pitch)
        .Field("hold", &LevelIntro::hold);
    Define<TitleCamera>("TitleCamera")
        .Field("_camera", &TitleCamera::_camera)
        .Field("focus", &TitleCamera::focus)
        .Field("offset", &TitleCamera::offset)
        .Field("pitch", &TitleCamera::pitch)
        .Field("sweep", &TitleCamera::sweep)
        .Field("period", &TitleCamera::period);
}

}  // namespace scoop
