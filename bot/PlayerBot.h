#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "bot/BotFinger.h"
#include "bot/ClawPlay.h"
#include "bot/ChestPlay.h"
#include "bot/MapPlay.h"
#include "bot/SettingsPlay.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace scoop {

class Engine;
class GameController;
class Node;
class Scene;
class SpecialMoneyController;

// A scripted player. Before each frame it looks at the level the way a player looks at the
// screen and moves its finger: it holds the drag pad and slides towards the next corner of the
// navigation path to its goal, and taps the upgrade panel's buttons. It never calls game code.
//
// Goals, like a sensible player: the nearest lying trash along the navigation mesh; the
// recycler once the container is full (or nothing is left to collect); the money spot while
// notes are stacked or on their way; the upgrade area, buying the cheapest affordable upgrade,
// whenever the money allows one; the claw truck once it is on offer (ClawPlay); a visible chest
// when one is near (ChestPlay); once the level has two stars and nothing worth doing is left,
// the world map, to go on to the next level (MapPlay).
class PlayerBot {
public:
    enum class Goal { None, Trash, Recycler, Money, Upgrade, Claw, Chest };
    struct Stats {
        int64_t piecesCollected = 0;  // pieces that left a level's trash parent
        int64_t notesCredited = 0;    // money notes that reached the money icon
        int64_t upgradesBought = 0;   // upgrade levels gained
        int64_t piecesByClaw = 0;     // of the pieces collected, those the claw truck took
    };

    explicit PlayerBot(Engine& engine);

    // Plays with a human's hand (BotFinger::SetJitter).
    void SetJitter(uint64_t seed) { finger.SetJitter(seed); }
    // Looks at the settings once, this many frames into its play (SettingsPlay).
    void PlanSettingsVisit(int64_t frames) { settings.Plan(frames); }
    // Decides and queues this frame's pointer input.
    void BeforeFrame();
    // Counts what the frame did.
    void AfterFrame();

    Goal CurrentGoal() const { return goal; }
    // The bot is on its way to the map, on the map, or leaving the level through it.
    bool OnMap() const { return onMap; }
    const Stats& GetStats() const { return stats; }
    const ChestPlay::Stats& GetChestStats() const { return chests.GetStats(); }

private:
    struct View;
    bool Look(View& v) const;
    void StartScene(const View& v);
    Goal Choose(const View& v);
    bool LevelDone(const View& v, Goal next);
    void Act(const View& v);
    void DriveTo(const View& v, Vec3 target, float arriveRadius, bool stopThere);
    // The other truck's bay when the straight way from `at` to `aim` crosses it.
    std::optional<Vec3> OtherBayOnTheWay(const View& v, Vec3 at, Vec3 aim, Vec3 target) const;
    // Picks the point beside `bay` to drive to first on the way to `target`.
    void DetourAround(const View& v, Vec3 at, Vec3 bay, Vec3 target);
    void Buy(const View& v);
    Node* NearestTrash(const View& v);
    // The cheapest upgrade the money pays for, as 0 speed, 1 capacity, 2 income; -1 for none.
    int CheapestAffordable(const View& v) const;

    Engine& engine;
    BotFinger finger;
    MapPlay mapPlay{finger};
    SettingsPlay settings;
    Stats stats;
    ChestPlay chests;
    Ref<Node> chestTarget;
    Goal goal = Goal::None;
    bool onMap = false;
    int lastLying = -1;
    int64_t lyingFrame = 0;  // when the last piece left

    // The level being played; its start resets everything below.
    Ref<GameController> controller;
    Ref<Node> startScreen;  // the launch's title screen, if this scene shows it
    mutable Ref<Node> recyclerNode;  // found by its tag, looked for again only while it is missing or hidden
    int64_t frame = 0;
    int initialTrash = 0;
    int64_t collectedBefore = 0;  // pieces of earlier levels
    int levelSum = -1;            // the upgrade levels last seen, to count purchases
    int levelTruck = -1;
    std::vector<Ref<SpecialMoneyController>> flyingNotes;
    ClawPlay claw;
    ClawPlay::Errand clawErrand;

    // Steering.
    Ref<Node> trashTarget;
    std::vector<Vec3> path;
    Vec3 pathGoal{0.0f};
    int64_t pathFrame = -1000;
    float bestDistance = 0.0f;
    int64_t bestFrame = 0;
    std::vector<Ref<Node>> skipped;  // pieces the truck could not get at, left for later
    int64_t skipUntil = 0;
    int64_t aroundSkipFrame = 0;  // when the pieces about a target were last left for later
    Vec3 stuckFrom{0.0f};
    int64_t stuckFrame = 0;
    int64_t unstickUntil = -1;
    int unstickTries = 0;     // in a row at one place: each tries another way out
    Vec3 unstickFrom{0.0f};
    Vec3 detourPoint{0.0f};  // beside the other truck's bay, on the way to detourFor
    Vec3 detourFor{0.0f};
    int64_t detourUntil = -1;
    Vec3 headwayGoal{0.0f};  // the target the way left is measured to
    float headwayBest = 0.0f;
    int64_t headwayFrame = 0;

    // Buying.
    int64_t nextTapFrame = 0;
    int tappedKind = -1;
    int tapLevelSum = 0;
    int refusals[3] = {0, 0, 0};
    // The money last seen and when it last changed: with nothing left lying, a level that
    // pays nothing more for half a minute is done (pieces left in the other truck's container).
    int lastMoney = 0;
    int64_t moneyFrame = 0;
};

}  // namespace scoop
