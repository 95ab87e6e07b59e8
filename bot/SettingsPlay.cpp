#include "bot/SettingsPlay.h"

#include <string>

#include "bot/BotFinger.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "sdk/OfflineSdk.h"
#include "sdk/PublisherSdk.h"

namespace scoop {
namespace {

// Frames of 1/60 s: the panel pops in before its controls hold still; a gear tap that opened
// nothing (a panel or the map in the way) is tried again a few times, then given up.
constexpr int kSettleFrames = 40;
constexpr int kTries = 3;

const char* const kPanel = "HUD/SettingsPanel";

bool Tap(Scene& scene, BotFinger& finger, const char* path) {
    Node* n = scene.FindPath(path);
    const UiRect* r = n && n->ActiveInHierarchy() ? n->GetComponent<UiRect>() : nullptr;
    if (r) finger.Tap(r->ScreenCenter());
    return r != nullptr;
}

// The indicator of a switch that shows now: tapping it turns the setting over.
bool TapSwitch(Scene& scene, BotFinger& finger, const std::string& group) {
    return Tap(scene, finger, (group + "/On").c_str()) || Tap(scene, finger, (group + "/Off").c_str());
}

bool SdkScreenUp() {
    auto* offline = dynamic_cast<OfflineSdk*>(&PublisherSdk::Instance());
    return offline && offline->Showing().has_value();
}

}  // namespace

bool SettingsPlay::BeforeFrame(Scene& scene, BotFinger& finger, int64_t frame) {
    if (dueFrame <= 0 || frame < dueFrame || step == Step::Finished) return false;
    Node* panel = scene.FindPath(kPanel);
    const bool open = panel && panel->ActiveInHierarchy();
    if (frame < nextFrame) return step != Step::Waiting;
    const std::string switches = std::string(kPanel) + "/Window/Switches";
    finger.Release();
    switch (step) {
        case Step::Waiting:
        case Step::Opening:
            if (open) {
                step = Step::Sound;
                nextFrame = frame + kSettleFrames;
                return true;
            }
            if (++tries > kTries || !Tap(scene, finger, "HUD/TopBar/SettingsButton")) {
                step = Step::Finished;
                return false;
            }
            step = Step::Opening;
            nextFrame = frame + kSettleFrames;
            return true;
        case Step::Sound:
            TapSwitch(scene, finger, switches + "/Sound");
            step = Step::Haptics;
            break;
        case Step::Haptics:
            TapSwitch(scene, finger, switches + "/Haptics");
            step = Step::Privacy;
            break;
        case Step::Privacy:
            Tap(scene, finger, (std::string(kPanel) + "/Window/Privacy").c_str());
            step = Step::PrivacyUp;
            break;
        case Step::Replay:
            // As a player reporting something odd would: the platform hands out the recording.
            Tap(scene, finger, (std::string(kPanel) + "/Window/Replay").c_str());
            step = Step::Done;
            break;
        case Step::Done:
            Tap(scene, finger, (std::string(kPanel) + "/Window/Done").c_str());
            step = Step::Finished;
            return true;
        case Step::PrivacyUp:
            // The privacy screen closes by itself headless; the windowed bot closes it.
            if (SdkScreenUp()) return true;
            step = Step::Replay;
            return true;
        case Step::Finished:
            return false;
    }
    nextFrame = frame + kSettleFrames;
    return true;
}

}  // namespace scoop
