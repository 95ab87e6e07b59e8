#pragma once

#include <cstddef>
#include <vector>

#include "sdk/PublisherSdk.h"
#include "sdk/SdkCompletions.h"

namespace scoop {

// A test double: records every call in order, answers from a script, and keeps every
// completion action pending until the test delivers it. By default no video is ready and a
// video that was ready reports success.
class RecordingSdk : public PublisherSdk {
public:
    enum class CallKind {
        LevelStart,
        LevelEnd,
        ShowInterstitial,
        ShowRewardedVideo,
        IsRewardedVideoReady,
        OpenSettingsScreen,
        Cancel,
    };

    struct Call {
        CallKind kind;
        int level = 0;               // LevelStart
        bool completed = false;      // LevelEnd
        int score = 0;               // LevelEnd
        double delaySeconds = 0.0;   // ShowInterstitial
        bool forced = false;         // ShowInterstitial
        bool hasAction = false;      // ShowInterstitial, ShowRewardedVideo
        bool answer = false;         // IsRewardedVideoReady; ShowRewardedVideo: was ready
        SdkTicket ticket{};          // the requests' tickets; Cancel: the one cancelled
    };

    void LevelStart(int level) override;
    void LevelEnd(bool completed, int score) override;
    SdkTicket ShowInterstitial(InterstitialAction onClosed, double delaySeconds, bool forced) override;
    SdkTicket ShowRewardedVideo(RewardedAction onComplete) override;
    bool IsRewardedVideoReady() override;
    void OpenSettingsScreen() override;
    void Cancel(SdkTicket ticket) override;
    // Delivers what is pending only after SetDeliverOnTick(true); not recorded.
    void Tick(double nowSeconds) override;

    void SetRewardedVideoReady(bool ready) { videoReady = ready; }
    // The outcome of videos requested while one was ready, as delivered; the others fail.
    void SetVideoOutcome(bool success) { videoOutcome = success; }
    void SetDeliverOnTick(bool deliver) { deliverOnTick = deliver; }

    // Runs every pending action in request order (and none that they request); returns how many.
    int DeliverPending();
    std::size_t PendingCount() const { return completions.Size(); }

    const std::vector<Call>& Calls() const { return calls; }
    std::vector<CallKind> Kinds() const;
    int Count(CallKind kind) const;
    void ClearCalls() { calls.clear(); }

private:
    struct VideoRequest {
        SdkTicket ticket;
        bool wasReady;
    };

    std::vector<Call> calls;
    std::vector<VideoRequest> videos;
    SdkCompletions completions;
    bool videoReady = false;
    bool videoOutcome = true;
    bool deliverOnTick = false;
};

}  // namespace scoop
