/*
 * Plays the reward panels for the bot and keeps the chest statistics. BeforeFrame looks at the
 * panel, taps its buttons through the finger and returns true while a panel or an SDK screen holds
 * the bot's attention. AfterFrame then compares the money with the amount noted at the tap to
 * decide whether a reward came. The two share the awaitingVideo state: BeforeFrame sets it with
 * the tap and stays idle until AfterFrame clears it. StartScene must run first, since it finds the
 * chest group.
 */
#include "bot/ChestPlay.h"

#include <cmath>
#include <string>

#include "bot/BotFinger.h"
#include "chests/Chest.h"
#include "chests/ChestController.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "sdk/OfflineSdk.h"
#include "sdk/PublisherSdk.h"

namespace scoop {
namespace {

// In frames of 1/60 s and metres.
constexpr int kSettleFrames = 30;  // the panel pops in before its buttons hold still
constexpr int kRetryFrames = 180;  // a video that was not ready loads again meanwhile
constexpr int kClaimsPerOffer = 3;
constexpr int kVideoSettleFrames = 10;
constexpr float kNearChest = 35.0f;  // along the roads

// With any SDK other than OfflineSdk the cast gives null and this reports no screen.
bool SdkScreenUp() {
    auto* offline = dynamic_cast<OfflineSdk*>(&PublisherSdk::Instance());
    return offline && offline->Showing().has_value();
}

// The first button under `root` bound to `action`.
UiRect* ButtonFor(Node* root, const char* action) {
    // An inactive node ends the search of its whole subtree, so a hidden panel's button is not
    // tapped.
    if (!root || !root->ActiveInHierarchy()) return nullptr;
    if (auto* button = root->GetComponent<UiButton>()) {
        for (const auto& a : button->onClick) {
            if (a.action == action) return root->GetComponent<UiRect>();
        }
    }
    for (const auto& c : root->Children()) {
        if (UiRect* r = ButtonFor(c.get(), action)) return r;
    }
    return nullptr;
}

// The group's last child is left out of the count, as in NearChest; a group with one child or none
// gives 0.
int ShownChests(const ChestController& c) {
    int n = 0;
    const Node* g = c.GetNode();
    for (int i = 0; i + 1 < g->ChildCount(); ++i) {
        const Node* child = g->GetChild(i);
        n += child->ActiveSelf() && child->GetComponent<Chest>() ? 1 : 0;
    }
    return n;
}

}  // namespace

void ChestPlay::StartScene(Scene& scene) {
    group = Ref<ChestController>(scene.FindComponent<ChestController>());
    offer = Offer::None;
    awaitingVideo = false;
    claims = 0;
    freeWasClaimed = false;
    visibleChests = -1;  // counted after the group's start has drawn them
}

ChestPlay::Offer ChestPlay::OfferShown(const ChestController& c) const {
    const Node* panel = c.rewardCanva.Get();
    if (!panel || !panel->ActiveInHierarchy()) return Offer::None;
    if (c.g1 && c.g1->ActiveInHierarchy()) return Offer::Free;
    if (c.g2 && c.g2->ActiveInHierarchy()) return Offer::Chest;
    return Offer::None;
}

bool ChestPlay::BeforeFrame(Scene&, BotFinger& finger, int64_t frame, int money) {
    ChestController* c = group.Get();
    // Tested before the group, so an SDK screen stops the driving even in a scene without chests.
    if (SdkScreenUp()) {
        finger.Release();
        return true;
    }
    if (!c) return false;
    const Offer shown = OfferShown(*c);
    if (shown != offer) {
        offer = shown;
        offerFrame = frame;
        // The tries are counted per offer: only a newly shown chest panel clears them, not a retry
        // on the same one.
        if (shown == Offer::Chest) {
            claims = 0;
            paid = false;
        }
    }
    if (shown == Offer::None) return false;
    finger.Release();
    // Waits both after the panel changes and after the last tap, so one press is not repeated on
    // the next frame.
    if (frame - offerFrame < kSettleFrames || frame - actFrame < kSettleFrames) return true;
    if (shown == Offer::Free) {
        // Claimed: the panel is on its way out.
        if (!c->freePr) return true;
        if (UiRect* claim = ButtonFor(c->g1.Get(), "ClaimReward")) {
            moneyBeforeFree = money;
            finger.Tap(claim->ScreenCenter());
            actFrame = frame;
        }
        return true;
    }
    // A chest's amount: watch the video, then close; a video that did not pay is tried again.
    if (awaitingVideo) return true;
    UiRect* claim = ButtonFor(c->g2.Get(), "ClaimReward");
    // The first try goes at once; after a tap at frame 1000 the next is due at 1180.
    const bool retryDue = claims == 0 || frame - actFrame >= kRetryFrames;
    if (!paid && claims < kClaimsPerOffer && claim) {
        if (!retryDue) return true;
        moneyBeforeVideo = money;
        amountOnVideo = c->tReward;
        awaitingVideo = true;
        videoEndFrame = -1;
        ++claims;
        ++stats.videosWatched;
        finger.Tap(claim->ScreenCenter());
    } else if (UiRect* close = ButtonFor(c->rewardCanva.Get(), "Close")) {
        finger.Tap(close->ScreenCenter());
    }
    // Also set when no Close button was found, which spaces the next look by kSettleFrames.
    actFrame = frame;
    return true;
}

void ChestPlay::AfterFrame(int64_t frame, int money) {
    ChestController* c = group.Get();
    if (!c) return;
    if (visibleChests < 0) {
        visibleChests = ShownChests(*c);
        stats.chestsSeen += visibleChests;
    } else {
        const int now = ShownChests(*c);
        // Only a fall counts as opening: from 5 shown to 3 adds 2, while a rise just moves the
        // baseline.
        if (now < visibleChests) stats.chestsOpened += visibleChests - now;
        visibleChests = now;
    }
    if (c->freeClaimed && !freeWasClaimed) {
        freeWasClaimed = true;
        ++stats.freeRewards;
        stats.freeMoney += money - moneyBeforeFree;
    }
    if (!awaitingVideo) return;
    // The SDK runs the completion at one of its next ticks after the video closes.
    if (SdkScreenUp()) {
        videoEndFrame = -1;
        return;
    }
    // The wait starts at the first frame without an SDK screen; a screen coming back resets it
    // above.
    if (videoEndFrame < 0) videoEndFrame = frame;
    const int gained = money - moneyBeforeVideo;
    // With 50 on offer and 100 before the tap, the money must reach 150.
    if (gained > 0 && gained >= amountOnVideo) {
        ++stats.chestRewards;
        stats.chestMoney += amountOnVideo;
        paid = true;
        awaitingVideo = false;
    } else if (frame - videoEndFrame >= kVideoSettleFrames) {
        // Skipped, or not ready: nothing came.
        awaitingVideo = false;
        // A zero amount can never show as a gain, so it counts as paid here and the panel gets
        // closed instead of retried.
        paid = amountOnVideo == 0 && claims > 0;
    }
}

Node* ChestPlay::NearChest(Scene&, const NavMesh& mesh, Vec3 from) const {
    const ChestController* c = group.Get();
    if (!c || offer != Offer::None) return nullptr;
    Node* best = nullptr;
    float bestLength = kNearChest;
    const Node* g = c->GetNode();
    for (int i = 0; i + 1 < g->ChildCount(); ++i) {
        Node* chest = g->GetChild(i);
        if (!chest->ActiveInHierarchy() || !chest->GetComponent<Chest>()) continue;
        const Vec3 p = chest->Position();
        // A road path is no shorter than the straight line, so chests already too far that way
        // skip the costlier mesh query.
        if (std::hypot(p.x - from.x, p.z - from.z) >= bestLength) continue;
        const auto length = mesh.PathLength(from, p);
        if (length && *length < bestLength) {
            bestLength = *length;
            best = chest;
        }
    }
    return best;
}

}  // namespace scoop
