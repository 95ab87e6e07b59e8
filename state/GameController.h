#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "state/GameData.h"

namespace scoop {

class AudioSource;
class TruckIDChanger;
class UiController;
class UpdateSystem;

// The live game state of a level: money, levels, upgrade levels of both trucks, the active
// truck, stars and progress, the claw purchase and the two settings. Mirrors the save record
// and writes it back through UpdateData after every change. One per level scene.
class GameController : public Behaviour {
public:
    int money = 0;
    int level = 0;
    int localLevel = 0;
    // Loaded when the component wakes.
    GameData gameData;
    Ref<UiController> _UIController;  // set per scene
    static inline Ref<GameController> instance;
    int CurrentTruckID = 0;
    // Trash pieces the level started with.
    float levelProgress = 0.0f;
    // Share of the trash removed, 0 to 1; never stored.
    float currentProgress = 0.0f;
    Ref<Node> garbageParent;               // set per scene
    Ref<UpdateSystem> updSystem;           // set per scene
    std::vector<Ref<TruckIDChanger>> changes;  // set per scene
    std::vector<Ref<Node>> stars;          // set per scene, in order of the star they show
    Ref<Node> Player;                      // set per scene
    int speedLevel1 = 0;
    int capacityLevel1 = 0;
    int incomeLevel1 = 0;
    int speedLevel2 = 0;
    int capacityLevel2 = 0;
    int incomeLevel2 = 0;
    int maxReachedLvl = 0;
    int countofStars = 0;
    bool isTutorialpasses = false;
    bool isClawBuyed = false;
    // A fresh record's price until the start mirrors the stored one, so that a save before the
    // start never stores a claw paid off but not bought.
    int clawRemaininPrice = GameData::ClawPrice;
    Ref<Node> Money;         // set per scene: template of the money item of a claw payment
    Ref<Node> Target;        // set per scene
    Ref<Node> NextLevelText; // set per scene
    // Found by node name at start.
    Ref<AudioSource> GetTrash;
    Ref<AudioSource> UpdateSound;
    Ref<AudioSource> CompleteLevelSound;
    Ref<AudioSource> MoneySound;
    Ref<AudioSource> ChestSound;
    bool Sound = false;
    bool Habtic = false;

    void Awake() override;
    void Start() override;

    void UpdateData();
    void AddMoney(int count);
    void MinusMoney(int count);
    void ChangeTruckId(int truckId);
    void PayForClaw(int _price);
    void BuyingClaw();
    void MoneyAnimation();
    void SetSound(bool switcher);
    void SetHabtic(bool switcher);
    void DisableStars();
    void SetStars();
    void PlayTakeSound(bool taked);
    void PlayUpdateSound();
    void PlayMoneySound();
    void PlayChestSound();
    void PlayCompleSound();

    // Level progress and stars.
    void RecalculateProgress();
    void UpdateLevel();
    void NextLevel();
    void LoadLevel(int index);

private:
    // The build index of this controller's scene; -1 for a scene outside the scene list.
    int SceneIndex() const;
    // Stars are stored for the 24 level scenes only.
    bool StarIndexValid() const;
    void ChangeAllParts();
    void FindSoundPlayers();
    Ref<AudioSource> FindSoundPlayer(const char* nodeName) const;
};

}  // namespace scoop
