#include "bot/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "bot/TutorialPlay.h"
#include "collection/TrashHolder.h"
#include "driving/PlayerController.h"
#include "driving/TouchPad.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "recycling/GetSpotController.h"
#include "recycling/MoneySpotController.h"
#include "state/GameController.h"
#include "upgrades/SpecialMoneyController.h"
#include "upgrades/TruckIDChanger.h"
#include "upgrades/UiController.h"
#include "upgrades/UpdateSpotContainer.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

// Tuning of the bot's driving, in frames of the headless runner (60 a second) and metres.
constexpr int kRepathFrames = 20;
constexpr int kRetargetFrames = 30;
constexpr float kCornerReached = 1.2f;
constexpr int kStuckFrames = 90;       // barely moved for this long while driving: stuck
constexpr float kStuckDistance = 0.4f;
constexpr int kUnstickFrames = 30;
constexpr int kDetourFrames = 300;  // the way round a bay given up after 5 s
constexpr float kDetourReached = 2.5f;
constexpr int kNoHeadwayFrames = 240;  // the way left not shorter by this much in 4 s: going nowhere
constexpr float kHeadwayDistance = 1.0f;
constexpr float kUnstuckDistance = 4.0f;  // got this far from where it stuck: a fresh start
constexpr int kNoProgressFrames = 300;  // a piece not come closer for 5 s is left for later
// Nothing taken for 15 s while after trash: the pieces about the one aimed at are left for later
// too (two pieces side by side behind a tree can take turns being the nearest without either
// ever coming closer).
constexpr int kNothingTakenFrames = 900;
constexpr float kSkipAround = 4.0f;
constexpr int kSkipFrames = 1200;
constexpr int kTapGapFrames = 12;      // the panel redraws between taps
constexpr int kRefusalsPerKind = 3;
// With two stars, pieces it has not got at for a minute are not worth more of the player's time.
constexpr int kGiveUpFrames = 3600;
constexpr int kNothingPaysFrames = 1800;

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

int CountChildren(const Node* n) { return n ? n->ChildCount() : 0; }

}  // namespace

// What the bot sees of the level in this frame.
struct PlayerBot::View {
    Scene* scene = nullptr;
    GameController* gc = nullptr;
    UpdateSystem* upd = nullptr;
    Node* truck = nullptr;
    UiRect* pad = nullptr;
    Node* slots = nullptr;  // the active container's slot parent
    int freeSlots = 0;
    int carried = 0;
    std::vector<Node*> lying;  // trash not yet taken
    Node* recycler = nullptr;  // the volume tagged "Recycle"
    Node* moneySpot = nullptr;
    Node* intake = nullptr;
    UpdateSpotContainer* upgradeArea = nullptr;
    int stackedNotes = 0;
    bool converting = false;  // pieces or item containers still at the recycler's intake
};

PlayerBot::PlayerBot(Engine& e) : engine(e), finger(e) {}

bool PlayerBot::Look(View& v) const {
    v.scene = engine.ActiveScene();
    v.gc = GameController::instance.Get();
    if (!v.scene || !v.gc) return false;
    v.upd = v.gc->updSystem.Get();
    v.truck = v.gc->Player.Get();
    if (!v.upd || !v.truck) return false;
    if (auto* pc = v.truck->GetComponent<PlayerController>(); pc && pc->_touchPad) {
        v.pad = pc->_touchPad->GetComponent<UiRect>();
    }
    if (!v.pad) return false;
    if (Node* model = v.upd->ActiveContainerModel()) {
        if (auto* holder = model->GetComponent<TrashHolder>()) v.slots = holder->_parent.Get();
    }
    if (v.slots) {
        for (const auto& s : v.slots->Children()) (s->ChildCount() == 0 ? v.freeSlots : v.carried) += 1;
    }
    TutorialPlay::CollectLyingTrash(*v.scene, v.lying);
    if (Node* r = recyclerNode.Get(); !r || !r->ActiveInHierarchy()) {
        recyclerNode = Ref<Node>(v.scene->FindWithTag("Recycle"));
    }
    v.recycler = recyclerNode.Get();
    if (auto* spot = v.scene->FindComponent<MoneySpotController>()) {
        v.moneySpot = spot->GetNode();
        v.stackedNotes = v.moneySpot->ChildCount();
    }
    if (auto* intake = v.scene->FindComponent<GetSpotController>()) {
        v.intake = intake->GetNode();
        v.converting = CountChildren(v.intake) > 0;
    }
    v.upgradeArea = v.scene->FindComponent<UpdateSpotContainer>();
    return true;
}

void PlayerBot::StartScene(const View& v) {
    controller = Ref<GameController>(v.gc);
    // Looked up once: the title screen only ever goes away.
    startScreen = Ref<Node>(v.scene->FindPath("HUD/StartScreen"));
    collectedBefore = stats.piecesCollected;
    initialTrash = CountChildren(v.gc->garbageParent.Get());
    levelSum = -1;
    levelTruck = -1;
    flyingNotes.clear();
    finger.Reset();
    mapPlay.Reset();
    goal = Goal::None;
    onMap = false;
    lastLying = -1;
    lyingFrame = frame;
    trashTarget = {};
    path.clear();
    pathFrame = -1000;
    skipped.clear();
    aroundSkipFrame = frame;
    unstickUntil = -1;
    detourUntil = -1;
    unstickTries = 0;
    headwayGoal = Vec3(std::numeric_limits<float>::max());
    lastMoney = v.gc->money;
    moneyFrame = frame;
    stuckFrom = v.truck->Position();
    stuckFrame = frame;
    tappedKind = -1;
    std::fill(std::begin(refusals), std::end(refusals), 0);
    chests.StartScene(*v.scene);
}

int PlayerBot::CheapestAffordable(const View& v) const {
    const int64_t prices[3] = {UpdateSystem::SpeedPrice(v.upd->speedLevel),
                               UpdateSystem::CapacityPrice(v.upd->capacityLevel),
                               UpdateSystem::IncomePrice(v.upd->incomeLevel)};
    int best = -1;
    if (claw.SavingUp(*v.gc)) return best;
    // Every fourth capacity level brings another container, and what the old one holds stays in
    // it, hidden, for good. So that one waits until the container is empty.
    const bool newContainer = (v.upd->capacityLevel + 1) % 4 == 0;
    for (int k = 0; k < 3; ++k) {
        if (refusals[k] >= kRefusalsPerKind || prices[k] <= 0 || prices[k] > v.gc->money) continue;
        if (k == 1 && newContainer && v.carried > 0) continue;
        if (best < 0 || prices[k] < prices[best]) best = k;
    }
    return best;
}

PlayerBot::Goal PlayerBot::Choose(const View& v) {
    const bool full = v.slots && v.freeSlots < 2;
    // Finish what was begun: an unloading, a payout, a round of shopping.
    if (goal == Goal::Recycler && v.carried > 0) return goal;
    if (goal == Goal::Money && (v.stackedNotes > 0 || v.converting)) return goal;
    if (goal == Goal::Upgrade && CheapestAffordable(v) >= 0) return goal;
    if (chestTarget) return Goal::Chest;
    if (v.stackedNotes > 0 || (goal == Goal::Recycler && v.converting)) return Goal::Money;
    if (auto errand = claw.Next(*v.gc, v.truck->Position(), v.carried, frame)) {
        clawErrand = *errand;
        return Goal::Claw;
    }
    // The next container is paid for: empty this one first, or its pieces stay in it.
    const bool newContainerDue = (v.upd->capacityLevel + 1) % 4 == 0 && !claw.SavingUp(*v.gc) &&
                                 refusals[1] < kRefusalsPerKind &&
                                 UpdateSystem::CapacityPrice(v.upd->capacityLevel) <= v.gc->money;
    if (v.carried > 0 &&
        (full || v.lying.empty() || claw.WantsEmptyContainer(*v.gc) || (newContainerDue && v.upgradeArea))) {
        return Goal::Recycler;
    }
    if (v.upgradeArea && CheapestAffordable(v) >= 0) return Goal::Upgrade;
    if (!v.lying.empty()) return Goal::Trash;
    if (v.carried > 0) return Goal::Recycler;
    return Goal::None;
}

bool PlayerBot::LevelDone(const View& v, Goal next) {
    if (static_cast<int>(v.lying.size()) != lastLying) {
        lastLying = static_cast<int>(v.lying.size());
        lyingFrame = frame;
    }
    if (v.gc->money != lastMoney) {
        lastMoney = v.gc->money;
        moneyFrame = frame;
    }
    if (v.gc->countofStars < 2) return false;
    if (v.lying.empty() && frame - moneyFrame > kNothingPaysFrames) return true;
    return next == Goal::None || (next == Goal::Trash && frame - lyingFrame > kGiveUpFrames);
}

Node* PlayerBot::NearestTrash(const View& v) {
    const NavMesh& mesh = v.scene->GetSystem<NavigationSystem>().World(*v.scene).Mesh();
    const Vec3 from = v.truck->Position();
    if (frame >= skipUntil) skipped.clear();
    Node* best = nullptr;
    float bestLength = std::numeric_limits<float>::max();
    for (Node* piece : v.lying) {
        const bool skip = std::any_of(skipped.begin(), skipped.end(), [&](const Ref<Node>& s) { return s.Get() == piece; });
        if (skip) continue;
        // A straight line is never longer than the path: no need to ask for far ones.
        if (FlatDistance(from, piece->Position()) >= bestLength) continue;
        const auto length = mesh.PathLength(from, piece->Position());
        if (length && *length < bestLength) {
            bestLength = *length;
            best = piece;
        }
    }
    if (!best && !skipped.empty()) {
        skipped.clear();
        return NearestTrash(v);
    }
    return best;
}

std::optional<Vec3> PlayerBot::OtherBayOnTheWay(const View& v, Vec3 at, Vec3 aim, Vec3 target) const {
    // Driving through the other truck's bay changes trucks: a player learns to go round it.
    constexpr float kClear = 4.5f;  // from the bay's middle: its half width plus the truck's half length
    const Vec2 from(at.x, at.z), to(aim.x, aim.z);
    const Vec2 seg = to - from;
    const float segLen2 = glm::dot(seg, seg);
    if (segLen2 < 1e-6f) return std::nullopt;
    for (const Ref<TruckIDChanger>& change : v.gc->changes) {
        const TruckIDChanger* bay = change.Get();
        if (!bay || bay->_id == v.gc->CurrentTruckID || !bay->GetNode()->ActiveInHierarchy()) continue;
        const Vec3 b3 = bay->GetNode()->Position();
        if (FlatDistance(b3, target) < 2.0f) continue;  // that bay is where the bot means to go
        const Vec2 b(b3.x, b3.z);
        const float t = std::clamp(glm::dot(b - from, seg) / segLen2, 0.0f, 1.0f);
        if (glm::length(b - (from + seg * t)) < kClear) return b3;
    }
    return std::nullopt;
}

void PlayerBot::DetourAround(const View& v, Vec3 at, Vec3 bay, Vec3 target) {
    // A point beside the bay, on whichever side makes the shorter way to the target, held
    // until reached: choosing the side afresh every frame as the truck swings round the bay
    // sends it into the bay in the end.
    constexpr float kDetour = 7.0f;
    const NavMesh& mesh = v.scene->GetSystem<NavigationSystem>().World(*v.scene).Mesh();
    Vec2 across(-(target.z - at.z), target.x - at.x);
    across = glm::length(across) > 1e-4f ? glm::normalize(across) : Vec2(1.0f, 0.0f);
    float best = std::numeric_limits<float>::max();
    for (const float side : {1.0f, -1.0f}) {
        const Vec3 wanted(bay.x + side * kDetour * across.x, at.y, bay.z + side * kDetour * across.y);
        const auto onMesh = mesh.NearestPoint(wanted);
        if (!onMesh || FlatDistance(*onMesh, bay) < 0.6f * kDetour) continue;
        const Vec3 p(onMesh->x, at.y, onMesh->z);
        const auto there = mesh.PathLength(at, p), on = mesh.PathLength(p, target);
        if (!there || !on || *there + *on >= best) continue;
        best = *there + *on;
        detourPoint = p;
    }
    if (best == std::numeric_limits<float>::max()) return;
    detourFor = target;
    detourUntil = frame + kDetourFrames;
}

void PlayerBot::DriveTo(const View& v, Vec3 target, float arriveRadius, bool stopThere) {
    const Vec3 at = v.truck->Position();
    if (stopThere && FlatDistance(at, target) <= arriveRadius) {
        finger.Release();
        stuckFrom = at;
        stuckFrame = frame;
        return;
    }
    // On the way round the other truck's bay: the point beside it comes first.
    const bool detour = frame < detourUntil && FlatDistance(target, detourFor) <= 0.5f &&
                        FlatDistance(at, detourPoint) > kDetourReached;
    if (!detour) detourUntil = -1;
    const Vec3 goalPoint = detour ? detourPoint : target;
    const NavMesh& mesh = v.scene->GetSystem<NavigationSystem>().World(*v.scene).Mesh();
    if (frame - pathFrame >= kRepathFrames || FlatDistance(goalPoint, pathGoal) > 0.5f || path.empty()) {
        path = mesh.FindPath(at, goalPoint);
        pathGoal = goalPoint;
        pathFrame = frame;
    }
    auto firstCorner = [&] {
        for (size_t i = 1; i < path.size(); ++i) {
            if (FlatDistance(at, path[i]) > kCornerReached || i + 1 == path.size()) return i;
        }
        return size_t{0};
    };
    size_t aimIndex = firstCorner();
    if (!detour) {
        if (const auto bay = OtherBayOnTheWay(v, at, aimIndex ? path[aimIndex] : target, target)) {
            DetourAround(v, at, *bay, target);
            if (frame < detourUntil) {
                path = mesh.FindPath(at, detourPoint);
                pathGoal = detourPoint;
                pathFrame = frame;
                aimIndex = firstCorner();
            }
        }
    }
    const Vec3 aim = aimIndex ? path[aimIndex] : pathGoal;
    Vec2 dir(aim.x - at.x, aim.z - at.z);
    const float len = glm::length(dir);
    dir = len > 1e-4f ? dir / len : Vec2(0.0f, 1.0f);

    // The way still to go along the path: the truck is wider than the mesh's agent, so a path
    // that grazes a tree can throw it back and forth beside the trunk without it ever stopping.
    float remaining = FlatDistance(at, aim);
    for (size_t i = aimIndex + 1; aimIndex > 0 && i < path.size(); ++i) remaining += FlatDistance(path[i - 1], path[i]);
    if (FlatDistance(pathGoal, headwayGoal) > 0.5f) {
        headwayGoal = pathGoal;
        headwayBest = remaining;
        headwayFrame = frame;
    } else if (remaining < headwayBest - kHeadwayDistance) {
        headwayBest = remaining;
        headwayFrame = frame;
    }

    // Pressed against a wall, or going nowhere: turn aside for a moment.
    const bool stuck = FlatDistance(at, stuckFrom) <= kStuckDistance && frame - stuckFrame > kStuckFrames;
    const bool noHeadway = frame - headwayFrame > kNoHeadwayFrames && frame >= unstickUntil;
    if (FlatDistance(at, stuckFrom) > kStuckDistance) {
        stuckFrom = at;
        stuckFrame = frame;
    }
    if (finger.Pressed() && (stuck || noHeadway)) {
        // Stuck again where the last way out was tried: try the other side, then back out,
        // each a little longer.
        if (unstickTries == 0 || FlatDistance(at, unstickFrom) > kUnstuckDistance) {
            unstickTries = 0;
            unstickFrom = at;
        }
        ++unstickTries;
        unstickUntil = frame + kUnstickFrames + 15 * std::min(unstickTries - 1, 4);
        stuckFrame = frame;
        headwayBest = remaining;
        headwayFrame = frame;
    }
    if (frame < unstickUntil) {
        switch (unstickTries % 3) {
            case 1: dir = Vec2(-dir.y, dir.x); break;
            case 2: dir = Vec2(dir.y, -dir.x); break;
            default: dir = -dir; break;
        }
    }

    // Screen right is world +x and screen up is world +z: the camera never turns.
    finger.Drive(v.pad->ScreenCenter(), dir);
}

void PlayerBot::Buy(const View& v) {
    UiController* ui = v.gc->_UIController.Get();
    Node* panel = v.upgradeArea->updatePanel.Get();
    if (!ui || !panel || !panel->ActiveInHierarchy() || frame < nextTapFrame) return;
    const int sum = v.upd->speedLevel + v.upd->capacityLevel + v.upd->incomeLevel;
    if (tappedKind >= 0) {
        // The last tap bought nothing (the level bar still playing, say): count it against the kind.
        if (sum == tapLevelSum) ++refusals[tappedKind];
        tappedKind = -1;
    }
    const int kind = CheapestAffordable(v);
    if (kind < 0) return;
    const UiText* cost = kind == 0 ? ui->speedCost.Get() : kind == 1 ? ui->capacityCost.Get() : ui->incomeCost.Get();
    // The cost label sits on the paid button.
    Node* button = cost ? cost->GetNode()->Parent() : nullptr;
    const UiRect* rect = button ? button->GetComponent<UiRect>() : nullptr;
    if (!rect || !button->ActiveInHierarchy()) {
        // The panel offers this kind's free button (a video) instead, drawn before the money
        // came in and not redrawn since: a player takes the video.
        Node* group = button ? button->Parent() : nullptr;
        Node* free = group ? group->GetChild(1) : nullptr;
        const UiRect* freeRect = free ? free->GetComponent<UiRect>() : nullptr;
        if (freeRect && free->ActiveInHierarchy()) {
            finger.Tap(freeRect->ScreenCenter());
            tappedKind = kind;
            tapLevelSum = sum;
            nextTapFrame = frame + kTapGapFrames;
            return;
        }
        ++refusals[kind];
        return;
    }
    finger.Tap(rect->ScreenCenter());
    tappedKind = kind;
    tapLevelSum = sum;
    nextTapFrame = frame + kTapGapFrames;
}

void PlayerBot::Act(const View& v) {
    switch (goal) {
        case Goal::None:
            finger.Release();
            break;
        case Goal::Trash: {
            Node* target = trashTarget.Get();
            const bool lying = target && std::find(v.lying.begin(), v.lying.end(), target) != v.lying.end();
            if (!lying || frame % kRetargetFrames == 0) {
                Node* next = NearestTrash(v);
                if (next != target) {
                    trashTarget = Ref<Node>(next);
                    bestDistance = std::numeric_limits<float>::max();
                    bestFrame = frame;
                }
                target = next;
            }
            if (!target) {
                finger.Release();
                break;
            }
            const float d = FlatDistance(v.truck->Position(), target->Position());
            if (frame - lyingFrame > kNothingTakenFrames && frame - aroundSkipFrame > kNothingTakenFrames) {
                for (Node* piece : v.lying) {
                    if (FlatDistance(piece->Position(), target->Position()) <= kSkipAround)
                        skipped.emplace_back(piece);
                }
                skipUntil = frame + kSkipFrames;
                aroundSkipFrame = frame;
                trashTarget = {};
                break;
            }
            if (d < bestDistance - 0.5f) {
                bestDistance = d;
                bestFrame = frame;
            } else if (frame - bestFrame > kNoProgressFrames) {
                // Circling a piece it cannot get at: try the others first.
                skipped.emplace_back(target);
                skipUntil = frame + kSkipFrames;
                trashTarget = {};
                break;
            }
            DriveTo(v, target->Position(), 0.0f, false);
            break;
        }
        case Goal::Recycler: {
            if (!v.recycler) {
                // Not in view yet (the tutorial shows it later).
                finger.Release();
                break;
            }
            DriveTo(v, v.recycler->Position(), 1.0f, true);
            break;
        }
        case Goal::Money:
            if (v.moneySpot) DriveTo(v, v.moneySpot->Position(), 2.5f, true);
            break;
        case Goal::Claw:
            DriveTo(v, clawErrand.target, clawErrand.arriveRadius, true);
            break;
        case Goal::Chest:
            DriveTo(v, chestTarget->Position(), 0.0f, false);
            break;
        case Goal::Upgrade: {
            Node* area = v.upgradeArea->GetNode();
            DriveTo(v, area->Position(), 1.2f, true);
            if (!finger.Pressed()) Buy(v);
            break;
        }
    }
}

void PlayerBot::BeforeFrame() {
    ++frame;
    finger.BeginFrame();
    View v;
    if (!Look(v)) {
        finger.Reset();
        return;
    }
    if (controller.Get() != v.gc) StartScene(v);
    // The title screen at launch: tap to play, as a player does.
    if (Node* start = startScreen.Get(); start && start->ActiveInHierarchy()) {
        if (auto* r = start->GetComponent<UiRect>(); r && frame >= nextTapFrame) {
            finger.Tap(r->ScreenCenter());
            nextTapFrame = frame + kTapGapFrames;
        }
        return;
    }
    // The reward panel and the SDK's video cover the pad and the map alike: they come first.
    if (chests.BeforeFrame(*v.scene, finger, frame, v.gc->money)) return;
    if (!onMap && settings.BeforeFrame(*v.scene, finger, frame)) {
        // Standing while the settings are open is neither being stuck nor losing interest.
        stuckFrom = v.truck->Position();
        stuckFrame = frame;
        bestFrame = frame;
        headwayFrame = frame;
        return;
    }
    chestTarget = Ref<Node>(chests.NearChest(*v.scene, v.scene->GetSystem<NavigationSystem>().World(*v.scene).Mesh(),
                                             v.truck->Position()));
    const Goal next = Choose(v);
    // The open map holds the truck too: it is played before a halt is waited out.
    onMap = mapPlay.Step(*v.scene, *v.gc, LevelDone(v, next), frame);
    if (onMap && !mapPlay.WantsDrive()) return;
    if (TutorialPlay::Halted(*v.truck) || finger.Resting()) {
        // Waiting for the camera, or resting a hand: neither stuck nor losing interest in the piece ahead.
        finger.Release();
        stuckFrom = v.truck->Position();
        stuckFrame = frame;
        bestFrame = frame;
        return;
    }
    if (onMap) {
        DriveTo(v, mapPlay.DriveTarget(), 0.0f, false);
        return;
    }
    if (next != goal) {
        if (goal == Goal::Upgrade) std::fill(std::begin(refusals), std::end(refusals), 0);
        goal = next;
        tappedKind = -1;
        path.clear();
    }
    Act(v);
}

void PlayerBot::AfterFrame() {
    GameController* gc = GameController::instance.Get();
    if (!gc || controller.Get() != gc) {
        // The level was left: notes still in flight are gone without pay.
        flyingNotes.clear();
        return;
    }
    chests.AfterFrame(frame, gc->money);
    if (Node* trash = gc->garbageParent.Get()) {
        const int64_t collected = collectedBefore + std::max(0, initialTrash - trash->ChildCount());
        if (gc->CurrentTruckID == 1) stats.piecesByClaw += collected - stats.piecesCollected;
        stats.piecesCollected = collected;
    }
    for (auto it = flyingNotes.begin(); it != flyingNotes.end();) {
        if (!it->Get()) {
            ++stats.notesCredited;
            it = flyingNotes.erase(it);
        } else {
            ++it;
        }
    }
    if (Scene* scene = engine.ActiveScene()) {
        for (SpecialMoneyController* note : scene->FindComponents<SpecialMoneyController>()) {
            const bool known = std::any_of(flyingNotes.begin(), flyingNotes.end(),
                                           [&](const Ref<SpecialMoneyController>& n) { return n.Get() == note; });
            if (!known) flyingNotes.emplace_back(note);
        }
    }
    if (const UpdateSystem* upd = gc->updSystem.Get()) {
        const int sum = upd->speedLevel + upd->capacityLevel + upd->incomeLevel;
        if (levelTruck == gc->CurrentTruckID && levelSum >= 0 && sum > levelSum) stats.upgradesBought += sum - levelSum;
        levelSum = sum;
        levelTruck = gc->CurrentTruckID;
    }
}

}  // namespace scoop
