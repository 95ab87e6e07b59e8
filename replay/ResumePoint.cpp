/*
 * Copies the state that lives outside the data folder into a recording's resume data, and puts it
 * back for a replay. Take refuses unless the moment is quiet, then reads the globals and the SDK's
 * pacing. The return trip has two halves, PutBackGame before the game runs and PutBackEngine once
 * engine and SDK exist, so a new field needs a place in Take and in one of these.
 */
#include "replay/ResumePoint.h"

#include "engine/core/Input.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "feedback/LaunchScreen.h"
#include "levels/SceneTransition.h"
#include "replay/DataFolder.h"
#include "sdk/OfflineSdk.h"
#include "state/SaveSystem.h"

namespace scoop {

bool ResumePoint::Take(const Scene& next, bool saveFaults, Recording::Resume& r,
                       std::vector<Recording::File>& files, std::string& why) {
    // The pacing is read through OfflineSdk; with another SDK the cast gives null and the moment
    // is refused as busy.
    auto* sdk = dynamic_cast<OfflineSdk*>(&PublisherSdk::Instance());
    if (!sdk || !sdk->Idle()) {
        why = "the SDK is busy";
        return false;
    }
    if (saveFaults || SaveSystem::FileIsBehind()) {
        why = "the save file is not the live record";
        return false;
    }
    // The last step that can fail comes before the resume data is filled, so a refusal leaves `r`
    // untouched.
    if (!DataFolder::Snapshot(Paths::PersistentDataPath(), files, why)) return false;
    r.scene = next.BuildIndex();
    for (int i = 0; i < 4; ++i) r.random[i] = Random::State().s[i];
    r.sinceStart = Time::sinceStart;
    r.frameCount = Time::frameCount;
    r.deltaTime = Time::deltaTime;
    r.screenWidth = Screen::width;
    r.screenHeight = Screen::height;
    r.insets = Screen::safeInsets;
    r.openingAnimation = SceneTransition::shouldPlayOpeningAnimation;
    const OfflineSdk::Pacing p = sdk->GetPacing();
    r.sdkStarted = p.started;
    r.sdkSessionStart = p.sessionStart;
    r.sdkNow = p.now;
    r.sdkLastInterstitialAt = p.lastInterstitialAt;
    r.sdkVideoReadyAt = p.videoReadyAt;
    r.sdkLevel = p.currentLevel;
    r.sdkFirstGamePlayed = p.firstGamePlayed;
    r.sdkLastPlaySeconds = p.lastPlaySeconds;
    r.sdkLevelEnded = p.levelEnded;
    return true;
}

void ResumePoint::PutBackGame(const Recording::Resume& r) {
    Random::Generator g;
    for (int i = 0; i < 4; ++i) g.s[i] = r.random[i];
    Random::SetState(g);
    Screen::width = r.screenWidth;
    Screen::height = r.screenHeight;
    Screen::safeInsets = r.insets;
    SceneTransition::shouldPlayOpeningAnimation = r.openingAnimation;
    // A replay from between two levels goes straight into its scene, with no title screen waiting.
    LaunchScreen::pending = false;
}

void ResumePoint::PutBackEngine(const Recording::Resume& r) {
    Time::sinceStart = r.sinceStart;
    Time::frameCount = r.frameCount;
    Time::deltaTime = r.deltaTime;
    // The scheduler is given the same time and frame count as Time, so that the two clocks agree.
    RoutineScheduler::SetClock(r.sinceStart, r.frameCount);
    if (auto* sdk = dynamic_cast<OfflineSdk*>(&PublisherSdk::Instance())) {
        // The values go by position, so their order must match Pacing's.
        sdk->SetPacing({r.sdkStarted, r.sdkSessionStart, r.sdkNow, r.sdkLastInterstitialAt, r.sdkVideoReadyAt,
                        r.sdkLevel, r.sdkFirstGamePlayed, r.sdkLastPlaySeconds, r.sdkLevelEnded});
    }
}

}  // namespace scoop
