/*
 * Plays a recording through a temporary engine with the global services swapped. The SDK, audio
 * backend and vibration bridge are installed before the engine is built and replaced again only
 * after it is destroyed. In between, the replayer attaches, the recorded level opens and frames
 * play until the recording is done or one fails to play. The result says only whether the first
 * scene opened.
 */
#include "replay/HeadlessReplay.h"

#include <memory>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "feedback/RecordingBridge.h"
#include "feedback/VibrationManager.h"
#include "levels/GameStart.h"
#include "replay/Replayer.h"
#include "sdk/OfflineSdk.h"
#include "state/PlayMomentReader.h"

namespace scoop {

bool HeadlessReplay::Run(Replayer& replayer, const std::filesystem::path& contentDir, std::string& error,
                         const std::function<void(int64_t)>& beforeFrame) {
    auto sdk = std::make_unique<OfflineSdk>(replayer.MakeSdkHost());
    // Taken before the move below; the pointer stays valid until the previous SDK is put back.
    OfflineSdk* offline = sdk.get();
    auto previousSdk = PublisherSdk::SetInstance(std::move(sdk));
    auto previousAudio = Audio::SetBackend(std::make_unique<NullAudioBackend>());
    VibrationManager::SetBridge(std::make_unique<RecordingBridge>());
    bool started = false;
    {
        Engine engine(Engine::Options{contentDir});
        // The advert policy reads the game as the recorded run's SDK did.
        PlayMomentReader moments(engine);
        offline->SetMomentSource([&moments] { return moments.Read(); });
        replayer.Attach(engine);
        started = GameStart::OpenFirstScene(engine, replayer.GetRecording().header.level, error);
        std::optional<float> stepped;
        while (started && !replayer.Done()) {
            if (beforeFrame) beforeFrame(replayer.FramesPlayed());
            // A frame that does not play ends the loop early, but the verdict is still drawn
            // below.
            if (!replayer.PlayFrame(stepped)) break;
        }
        // The verdict reads the game's state, which goes with the engine.
        if (started) replayer.Conclude();
    }
    // The source refers to a reader that went with the block above, so it is cleared first, while
    // the offline SDK still exists.
    offline->SetMomentSource(nullptr);
    PublisherSdk::SetInstance(std::move(previousSdk));
    Audio::SetBackend(std::move(previousAudio));
    VibrationManager::SetBridge(nullptr);
    return started;
}

}  // namespace scoop
