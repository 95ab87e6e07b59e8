/*
 * Logs each game call as a Call and holds the advert actions in completions under the ticket it
 * returns. Delivery is a separate step: DeliverPending, called directly or through Tick, settles
 * an outcome for each held ticket and then runs the actions. The videos list remembers which
 * tickets were video requests and whether one was ready at that moment.
 */
#include "sdk/RecordingSdk.h"

#include <utility>

namespace scoop {

void RecordingSdk::LevelStart(int level) {
    Call call{CallKind::LevelStart};
    call.level = level;
    calls.push_back(call);
}

void RecordingSdk::LevelEnd(bool completed, int score) {
    Call call{CallKind::LevelEnd};
    call.completed = completed;
    call.score = score;
    calls.push_back(call);
}

SdkTicket RecordingSdk::ShowInterstitial(InterstitialAction onClosed, double delaySeconds, bool forced) {
    Call call{CallKind::ShowInterstitial};
    call.delaySeconds = delaySeconds;
    call.forced = forced;
    // Must be read before onClosed is moved from below.
    call.hasAction = static_cast<bool>(onClosed);
    SdkCompletions::Action action;
    if (onClosed) action = [onClosed = std::move(onClosed)](bool) { onClosed(); };
    call.ticket = completions.Hold(std::move(action));
    calls.push_back(call);
    return call.ticket;
}

SdkTicket RecordingSdk::ShowRewardedVideo(RewardedAction onComplete) {
    Call call{CallKind::ShowRewardedVideo};
    call.hasAction = static_cast<bool>(onComplete);
    call.answer = videoReady;
    call.ticket = completions.Hold(std::move(onComplete));
    // Readiness is fixed at the request; a later SetRewardedVideoReady does not change how this
    // video ends.
    videos.push_back({call.ticket, videoReady});
    calls.push_back(call);
    return call.ticket;
}

bool RecordingSdk::IsRewardedVideoReady() {
    Call call{CallKind::IsRewardedVideoReady};
    call.answer = videoReady;
    calls.push_back(call);
    return videoReady;
}

void RecordingSdk::OpenSettingsScreen() { calls.push_back(Call{CallKind::OpenSettingsScreen}); }

void RecordingSdk::Cancel(SdkTicket ticket) {
    Call call{CallKind::Cancel};
    call.ticket = ticket;
    calls.push_back(call);
    // The ticket's entry in videos stays until the next DeliverPending sweeps it out.
    completions.Cancel(ticket);
}

void RecordingSdk::Tick(double) {
    if (deliverOnTick) DeliverPending();
}

int RecordingSdk::DeliverPending() {
    for (SdkTicket ticket : completions.HeldTickets()) {
        bool success = true;  // an interstitial ignores it
        for (const auto& video : videos) {
            // The outcome is read at delivery: a video requested while ready still fails if
            // SetVideoOutcome(false) comes before it is delivered.
            if (video.ticket == ticket) success = video.wasReady && videoOutcome;
        }
        completions.Resolve(ticket, success);
    }
    // All held tickets are resolved before the first action runs, so a request made by an action
    // is still unresolved and waits for the next delivery.
    int delivered = completions.DeliverDue();
    // Drops the delivered and the cancelled; requests made by the actions stay.
    std::erase_if(videos, [this](const VideoRequest& v) { return !completions.IsPending(v.ticket); });
    return delivered;
}

std::vector<RecordingSdk::CallKind> RecordingSdk::Kinds() const {
    std::vector<CallKind> kinds;
    for (const auto& call : calls) kinds.push_back(call.kind);
    return kinds;
}

int RecordingSdk::Count(CallKind kind) const {
    int n = 0;
    for (const auto& call : calls) {
        if (call.kind == kind) ++n;
    }
    return n;
}

}  // namespace scoop
