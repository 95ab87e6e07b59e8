#pragma once

#include <cstdint>
#include <vector>

#include "bot/BotFinger.h"
#include "bot/BotView.h"
#include "bot/ChestPlay.h"
#include "bot/ClawPlay.h"
#include "bot/MapPlay.h"
#include "bot/SettingsPlay.h"
#include "bot/Shopping.h"
#include "bot/Steering.h"
#include "bot/TrashHunt.h"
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
// Goals, like a sensible player: the nearest lying trash along the navigation mesh (TrashHunt);
// the recycler once the container is full (or nothing is left to collect); the money spot while
// notes are stacked or on their way; the upgrade area, buying the cheapest affordable upgrade,
// whenever the money allows one (Shopping); the claw truck once it is on offer (ClawPlay); a
// visible chest when one is near (ChestPlay); once the level has two stars and nothing worth
// doing is left, the world map, to go on to the next level (MapPlay). Steering drives it to
// each, BotView is what it sees; this class chooses the goal.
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
    void StartScene(const BotView& v);
    Goal Choose(const BotView& v);
    bool LevelDone(const BotView& v, Goal next);
    void Act(const BotView& v);

    Engine& engine;
    BotFinger finger;
    MapPlay mapPlay{finger};
    SettingsPlay settings;
    Stats stats;
    ChestPlay chests;
    Ref<Node> chestTarget;
    ClawPlay claw;
    ClawPlay::Errand clawErrand;
    Steering steering{finger};
    TrashHunt trash;
    Shopping shopping;
    Goal goal = Goal::None;
    bool onMap = false;

    // The level being played; its start resets everything below.
    Ref<GameController> controller;
    Ref<Node> startScreen;  // the launch's title screen, if this scene shows it
    Ref<Node> recyclerNode;  // found by its tag (BotView::Look)
    int64_t frame = 0;
    int initialTrash = 0;
    int64_t collectedBefore = 0;  // pieces of earlier levels
    int levelSum = -1;            // the upgrade levels last seen, to count purchases
    int levelTruck = -1;
    std::vector<Ref<SpecialMoneyController>> flyingNotes;
    // The money last seen and when it last changed: with nothing left lying, a level that
    // pays nothing more for half a minute is done (pieces left in the other truck's container).
    int lastMoney = 0;
    int64_t moneyFrame = 0;
};

}  // namespace scoop
