#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace scoop {

class BotFinger;
class ChestController;
class NavMesh;
class Node;
class Scene;

// The bot's way with chests and the reward panel, as a player would: claim the free level
// reward when it shows, drive to a visible chest when one is near, and watch the video for a
// chest's amount, then close the panel. While the panel or a video is up it keeps its finger
// off the drag pad.
class ChestPlay {
public:
    struct Stats {
        int64_t chestsSeen = 0;    // chests shown by the draw, over the levels played
        int64_t chestsOpened = 0;  // chests driven into
        int64_t chestRewards = 0;  // chest amounts credited after a video
        int64_t chestMoney = 0;
        int64_t freeRewards = 0;  // free level rewards claimed
        int64_t freeMoney = 0;
        int64_t videosWatched = 0;  // claims of a chest amount (a video asked for)
    };

    // A new level: forgets the last one's panel and chests and counts this one's.
    void StartScene(Scene& scene);
    // Deals with the reward panel and a video on screen; true when that took the frame, with
    // the finger lifted off the pad.
    bool BeforeFrame(Scene& scene, BotFinger& finger, int64_t frame, int money);
    // After the frame: what the level's chests and rewards did.
    void AfterFrame(int64_t frame, int money);
    // A chest shown on the level, near enough along the roads to be worth the detour.
    Node* NearChest(Scene& scene, const NavMesh& mesh, Vec3 from) const;

    const Stats& GetStats() const { return stats; }

private:
    enum class Offer { None, Free, Chest };
    Offer OfferShown(const ChestController& c) const;

    Stats stats;
    Ref<ChestController> group;
    Offer offer = Offer::None;
    int64_t offerFrame = 0;    // when the panel last opened
    int64_t actFrame = -1000;  // when the bot last tapped on it
    int claims = 0;            // video claims for the chest offer on the panel
    bool paid = false;         // the chest offer on the panel has been credited
    bool awaitingVideo = false;
    int64_t videoEndFrame = -1;
    int moneyBeforeVideo = 0;
    int amountOnVideo = 0;
    bool freeWasClaimed = false;
    int moneyBeforeFree = 0;
    int visibleChests = 0;
};

}  // namespace scoop
