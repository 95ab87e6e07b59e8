#pragma once

// A level built in code with a chest group, the reward panel and the confetti holder around
// the game controller of the state tests' level fixture.

#include <memory>
#include <string>
#include <vector>

#include "chests/Chest.h"
#include "chests/ChestController.h"
#include "chests/ChestUIController.h"
#include "chests/ConfettiController.h"
#include "chests/UIOpenCloser.h"
#include "engine/animation/AnimationLoader.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiElements.h"
#include "state/LevelFixture.h"

namespace scoop::testing {

struct ChestLevel {
    Level level;
    ChestController* group = nullptr;
    std::vector<Chest*> chests;
    Node* last = nullptr;  // the group's last child
    Node* panel = nullptr;
    Node* g1 = nullptr;
    Node* g2 = nullptr;
    Node* freeClaim = nullptr;  // the claim controls, which the panel's animator switches
    Node* videoClaim = nullptr;
    UiText* label = nullptr;
    ConfettiController* confetti = nullptr;
    Node* confettiChild = nullptr;

    GameController& Game() const { return *level.game; }
};

class ChestTest : public LevelTest {
protected:
    struct Setup {
        int chests = 3;
        int chancec = 7;
        int maxReachedLvl = 1;
        int pieces = 10;
        int sceneSetReward = 0;
        bool lastActive = true;
        uint64_t seed = 5;
        // The panel closes through the general UIOpenCloser instead of its own component.
        bool openCloser = false;
    };

    // The scene starts inside this call; the draw has then switched the chests.
    ChestLevel Build(const Setup& s) {
        GameData record = RecordAt(3);
        record.maxReachedLvl = s.maxReachedLvl;
        Store(record);
        Random::InitState(s.seed);
        ChestLevel c;
        c.level = StartLevel(3, s.pieces, [&](Level& l) {
            l.player->AddComponent<BoxCollider>()->size = Vec3(2.0f);
            l.player->SetPosition(Vec3(0.0f, 0.0f, -50.0f));
            c.panel = l.scene->CreateNode("RewardPanel");
            c.panel->SetActive(false);
            if (s.openCloser) {
                c.panel->AddComponent<UIOpenCloser>();
            } else {
                c.panel->AddComponent<ChestUIController>();
            }
            std::string error;
            auto controller = AnimationLoader::LoadControllerFile(
                std::filesystem::path(SCOOP_SOURCE_DIR) / "content" / "animators" / "RewardPanel.json",
                error);
            EXPECT_TRUE(controller) << error;
            c.panel->AddComponent<Animator>()->SetController(controller);
            Node* card = l.scene->CreateNode("Card", c.panel);
            c.g1 = l.scene->CreateNode("Free", card);
            c.g2 = l.scene->CreateNode("Chest", card);
            c.freeClaim = l.scene->CreateNode("Claim", c.g1);
            c.videoClaim = l.scene->CreateNode("Claim", c.g2);
            c.label = l.scene->CreateNode("Amount", card)->AddComponent<UiText>();

            Node* groupNode = l.scene->CreateNode("Chests");
            c.group = groupNode->AddComponent<ChestController>();
            c.group->chancec = s.chancec;
            c.group->rewardCanva = c.panel;
            c.group->g1 = c.g1;
            c.group->g2 = c.g2;
            c.group->reward = c.label;
            for (int i = 0; i < s.chests; ++i) {
                Node* n = l.scene->CreateNode("Chest" + std::to_string(i), groupNode);
                n->SetPosition(Vec3(10.0f * static_cast<float>(i + 1), 0.0f, 0.0f));
                auto* chest = n->AddComponent<Chest>();
                chest->reward = s.sceneSetReward;
                auto* box = n->AddComponent<BoxCollider>();
                box->isTrigger = true;
                box->size = Vec3(2.0f);
                c.chests.push_back(chest);
            }
            c.last = l.scene->CreateNode("GroupEnd", groupNode);
            c.last->SetActive(s.lastActive);

            Node* holder = l.scene->CreateNode("ConfettiHolder");
            c.confetti = holder->AddComponent<ConfettiController>();
            c.confettiChild = l.scene->CreateNode("Confetti", holder);
            c.confettiChild->SetActive(false);
            l.scene->CreateNode("Emitter", c.confettiChild)->AddComponent<ParticleEmitter>()->emitting = true;
        });
        return c;
    }

    // Shows a chest whatever the draw said (its amount routine starts with it).
    static void Reveal(Chest* chest) { chest->GetNode()->SetActive(true); }

    // Drives the truck into a chest: two frames hold a fixed step and its trigger step.
    void Touch(ChestLevel& c, Chest* chest) {
        c.level.player->SetPosition(chest->GetNode()->Position());
        Step();
        Step();
        c.level.player->SetPosition(Vec3(0.0f, 0.0f, -50.0f));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    int Plays(const char* clip) const { return audio->CountOf(clip); }
};

}  // namespace scoop::testing
