#include "state/GameController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "collection/BezierMover.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "feedback/VibrationManager.h"
#include "sdk/PublisherSdk.h"
#include "state/SaveSystem.h"
#include "upgrades/BuyingClawZone.h"
#include "upgrades/SetTruckForLevel.h"
#include "upgrades/TruckIDChanger.h"
#include "upgrades/UiController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

namespace {

// Money and prices are int32 in the save file; sums past its range would be undefined.
int SaturatingAdd(int a, std::int64_t b) {
    // b is 64 bits wide so that callers can negate any int, even the smallest. Adding 1 to
    // 2147483647 gives 2147483647 again.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

constexpr float kSoundVolumeScale = 0.2f;

void PlayAtGameVolume(const Ref<AudioSource>& source) {
    if (source) source->PlayOneShot(kSoundVolumeScale);
}

}  // namespace

void GameController::Awake() {
    instance = this;
    gameData = SaveSystem::Load();
    // The settings are taken over at once: a truck switch early in the start saves the
    // controller before the settings are applied, and would otherwise store them as off.
    Sound = gameData.Sound;
    Habtic = gameData.Habtic;
    // Vibrations are gated by the live controller's switch; with no controller (between
    // scenes, or a scene without one) nothing is asked of the vibrator.
    VibrationManager::SetHapticsProvider([] {
        // Looked up at each call and not captured, so the provider follows the controller of
        // whichever level is running.
        GameController* current = instance.Get();
        return current != nullptr && current->Habtic;
    });
}

void GameController::Start() {
    Application::targetFrameRate = 60;
    Application::vSyncCount = 0;

    levelProgress = garbageParent ? static_cast<float>(garbageParent->ChildCount()) : 0.0f;

    money = gameData.money;
    isTutorialpasses = gameData.isTutorialPasses;
    level = gameData.level;
    localLevel = gameData.localLevel;
    CurrentTruckID = gameData.CurrentTruckID;

    // A scene without star storage starts at 0, and UpdateData stores nothing for it.
    countofStars = StarIndexValid() ? gameData.levelsStars[static_cast<size_t>(SceneIndex())] : 0;

    if (_UIController) {
        _UIController->UpdateUI();
        _UIController->UpdateUpgradePanel();
    }

    speedLevel1 = gameData.speedLevel1;
    capacityLevel1 = gameData.capacityLevel1;
    incomeLevel1 = gameData.incomeLevel1;
    maxReachedLvl = gameData.maxReachedLvl;
    speedLevel2 = gameData.speedLevel2;
    capacityLevel2 = gameData.capacityLevel2;
    incomeLevel2 = gameData.incomeLevel2;
    isClawBuyed = gameData.isClawBuyed;
    clawRemaininPrice = gameData.remainingMoney;

    // Past the last scene, play goes on at scene 1, not 0. NextLevel wraps the same way.
    if (localLevel >= SceneManager::SceneCount()) localLevel = 1;
    // Takes effect after this frame; the rest of the start still runs here.
    if (SceneIndex() != localLevel) SceneManager::LoadScene(localLevel);

    if (updSystem) updSystem->SetTruck();

    // This saves the record, so the fields had to be copied from gameData first; run earlier, it
    // would store their initial zeros.
    if (SetTruckForLevel* forLevel = GetNode()->GetComponent<SetTruckForLevel>()) ChangeTruckId(forLevel->_truckID);

    DisableStars();
    SetStars();

    if (NextLevelText) NextLevelText->SetActive(false);

    if (maxReachedLvl >= 2 && BuyingClawZone::instance) BuyingClawZone::instance->ClawBuyCheker();

    ChangeAllParts();

    PublisherSdk::Instance().LevelStart(level);

    // SetSound below reaches the sound players' parent through GetTrash, so the lookup has to come
    // first.
    FindSoundPlayers();

    Habtic = gameData.Habtic;
    Sound = gameData.Sound;
    SetSound(Sound);

    UpdateData();
}

// The live fields win: a change made only in gameData is overwritten here for the fields copied.
// startPrice is not among them and keeps its loaded value.
void GameController::UpdateData() {
    gameData.level = level;
    gameData.localLevel = localLevel;
    gameData.money = money;
    gameData.isTutorialPasses = isTutorialpasses;
    gameData.CurrentTruckID = CurrentTruckID;
    gameData.isClawBuyed = isClawBuyed;
    gameData.remainingMoney = clawRemaininPrice;
    gameData.Habtic = Habtic;
    gameData.Sound = Sound;

    // Only the active truck's levels: the other truck's stay as stored.
    if (gameData.CurrentTruckID == 1) {
        // An id other than 0 and 1 leaves the levels of both trucks as stored.
        gameData.speedLevel2 = speedLevel2;
        gameData.capacityLevel2 = capacityLevel2;
        gameData.incomeLevel2 = incomeLevel2;
    } else if (gameData.CurrentTruckID == 0) {
        gameData.speedLevel1 = speedLevel1;
        gameData.capacityLevel1 = capacityLevel1;
        gameData.incomeLevel1 = incomeLevel1;
    }

    gameData.maxReachedLvl = maxReachedLvl;

    // Stored under the scene the controller is in, not under localLevel, which NextLevel has
    // already moved on when it saves.
    if (StarIndexValid()) gameData.levelsStars[static_cast<size_t>(SceneIndex())] = countofStars;

    SaveSystem::Save(gameData);
}

void GameController::AddMoney(int count) {
    money = SaturatingAdd(money, count);
    if (_UIController) _UIController->UpdateUI();
    UpdateData();
}

void GameController::MinusMoney(int count) {
    // Widened before the negation, as the negative of the smallest int does not fit an int.
    // Nothing here stops at zero, so the caller checks the balance first, as PayForClaw does.
    money = SaturatingAdd(money, -static_cast<std::int64_t>(count));
    if (_UIController) _UIController->UpdateUI();
    UpdateData();
    if (_UIController) _UIController->UpdateUpgradePanel();
}

void GameController::ChangeTruckId(int truckId) {
    // With the id changed first, the save below stores the new truck's levels; those of the truck
    // being left must have been saved before.
    CurrentTruckID = truckId;
    // The upgrade system reads the file back, so it must hold the new id first.
    UpdateData();
    if (updSystem) {
        updSystem->UpdateData();
        updSystem->SetTruck();
    }
    if (_UIController) _UIController->UpdateUpgradePanel();
    if (Player) {
        if (Animator* animator = Player->GetComponent<Animator>()) animator->Play("PlayerFastRotate");
    }
    ChangeAllParts();
}

void GameController::PayForClaw(int _price) {
    if (isClawBuyed || _price <= 0 || money < _price) return;
    // Never more than what remains: a rest paid past 0 could never come back to it, and the
    // claw would stay unbought with the money gone.
    const int instalment = std::max(0, std::min(_price, clawRemaininPrice));
    // The money and the price still to pay reach the file together.
    SaveSystem::Batch batch;
    MinusMoney(instalment);
    clawRemaininPrice -= instalment;
    isClawBuyed = clawRemaininPrice == 0;
    UpdateData();
}

void GameController::BuyingClaw() {
    // Takes no payment; the flag follows from the remaining price, so the claw stays unbought
    // while anything is left to pay.
    isClawBuyed = clawRemaininPrice == 0;
    UpdateData();
}

void GameController::MoneyAnimation() {
    // The item is only for show and no balance changes here, so without a template or a player it
    // is left out.
    if (!Money || !Player) return;
    Node* item = Instantiate(Money.Get(), Player->Position(), math::Identity);
    if (!item) return;
    BezierMover* mover = item->AddComponent<BezierMover>();
    mover->p0 = GetNode();
    mover->_target = Target;
    mover->_parent = Target;
    mover->_stage = 4;
    mover->Move();
}

void GameController::SetSound(bool switcher) {
    Sound = switcher;
    // The game's sound players sit under one parent; switching it silences them all.
    if (GetTrash) {
        if (Node* parent = GetTrash->GetNode()->Parent()) parent->SetActive(switcher);
    }
    UpdateData();
}

void GameController::SetHabtic(bool switcher) {
    // Nothing else needs telling: the provider set in Awake reads this field whenever it is asked.
    Habtic = switcher;
    UpdateData();
}

void GameController::DisableStars() {
    for (const Ref<Node>& star : stars) {
        if (star) star->SetActive(false);
    }
}

void GameController::SetStars() {
    // Bounded by both counts, so a scene with fewer star nodes lights those it has.
    for (int i = 0; i < countofStars && i < static_cast<int>(stars.size()); ++i) {
        if (stars[static_cast<size_t>(i)]) stars[static_cast<size_t>(i)]->SetActive(true);
    }
}

void GameController::PlayTakeSound(bool taked) {
    if (!GetTrash) return;
    GetTrash->PlayOneShot(kSoundVolumeScale);
    // Single precision on purpose: the ramp's last step lands just above 2.0.
    float& pitch = GetTrash->pitch;
    if (taked) {
        if (pitch < 2.0f) pitch += 0.05f;
    } else {
        // The bound is tested before the step, so the last one can end below 1.0: 1.05 becomes
        // 0.9.
        if (pitch > 1.0f) pitch -= 0.15f;
    }
}

void GameController::PlayUpdateSound() { PlayAtGameVolume(UpdateSound); }
void GameController::PlayMoneySound() { PlayAtGameVolume(MoneySound); }
void GameController::PlayChestSound() { PlayAtGameVolume(ChestSound); }
void GameController::PlayCompleSound() { PlayAtGameVolume(CompleteLevelSound); }

void GameController::RecalculateProgress() {
    PlayTakeSound(true);
    VibrationManager::Vibrate(15);
    if (maxReachedLvl >= 1) PublisherSdk::Instance().ShowInterstitial({}, -1, false);

    const int lying = garbageParent ? garbageParent->ChildCount() : 0;
    bool firstStar = false;
    if (lying == 0) {
        currentProgress = 1.0f;
        firstStar = true;
    } else if (levelProgress > 0.0f) {
        currentProgress = 1.0f - static_cast<float>(lying) / levelProgress;
        firstStar = static_cast<double>(currentProgress) >= 0.4;
    } else {
        // No trash was counted at start (an empty trash parent) yet some lies there now:
        // nothing of what the level started with can have been cleared.
        currentProgress = 0.0f;
    }
    if (firstStar) {
        if (countofStars <= 0) countofStars = 1;
        UpdateData();
    }

    if (static_cast<double>(currentProgress) >= 0.65 && countofStars <= 1) {
        countofStars = 2;
        if (NextLevelText) NextLevelText->SetActive(true);
        UpdateLevel();
        UpdateData();
    }

    if (static_cast<double>(currentProgress) >= 0.9 && countofStars <= 2) {
        countofStars = 3;
        UpdateData();
    }

    if (_UIController) _UIController->UpdateProggres();
}

void GameController::UpdateLevel() {
    // Only the furthest level moves the mark: at 3, scene 3 makes it 4, while replaying scene 2
    // leaves it at 3.
    if (maxReachedLvl == SceneIndex()) {
        maxReachedLvl = SaturatingAdd(maxReachedLvl, 1);
        UpdateData();
    }
}

void GameController::NextLevel() {
    // level keeps counting past the last scene, while localLevel is a scene index and wraps.
    level = SaturatingAdd(level, 1);
    localLevel = SaturatingAdd(localLevel, 1);
    if (localLevel >= SceneManager::SceneCount()) localLevel = 1;
    // Must come before the load: the next controller reads localLevel from the file, and its Start
    // would switch back to the old scene if that were stale.
    UpdateData();
    // Leaving the level: make the save survive a power loss before the next scene loads.
    SaveSystem::SyncToDisk();
    SceneManager::LoadScene(localLevel);
}

void GameController::LoadLevel(int index) {
    // Both take the chosen scene index, so a count that NextLevel had run past the last scene is
    // given up.
    level = index;
    localLevel = index;
    UpdateData();
    SaveSystem::SyncToDisk();
    PublisherSdk::Instance().LevelEnd(true, 0);
    if (maxReachedLvl >= 1) PublisherSdk::Instance().ShowInterstitial({}, -1, false);
    SceneManager::LoadScene(index);
}

int GameController::SceneIndex() const {
    const Scene* scene = GetScene();
    return scene ? scene->BuildIndex() : -1;
}

bool GameController::StarIndexValid() const {
    const int index = SceneIndex();
    // The lower bound keeps -1 from reaching the callers' cast to size_t, where it would become a
    // huge index.
    return index >= 0 && index < static_cast<int>(gameData.levelsStars.size());
}

void GameController::ChangeAllParts() {
    for (const Ref<TruckIDChanger>& zone : changes) {
        if (zone) zone->ChangeParts();
    }
}

void GameController::FindSoundPlayers() {
    GetTrash = FindSoundPlayer("GetTrash");
    MoneySound = FindSoundPlayer("MoneySound");
    ChestSound = FindSoundPlayer("ChestSound");
    CompleteLevelSound = FindSoundPlayer("CompleteLevelSound");
    UpdateSound = FindSoundPlayer("UpdateSound");
}

Ref<AudioSource> GameController::FindSoundPlayer(const char* nodeName) const {
    const Scene* scene = GetScene();
    Node* node = scene ? scene->Find(nodeName) : nullptr;
    // A missing node or component gives an empty Ref, which the play methods treat as silence.
    return node ? Ref<AudioSource>(node->GetComponent<AudioSource>()) : Ref<AudioSource>();
}

}  // namespace scoop
