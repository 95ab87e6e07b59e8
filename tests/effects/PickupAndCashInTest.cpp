// The scoop and the cash-in, felt: a "+1" and a puff at the tool for each piece taken, the money
// rolling up with a pulse of the coin and a coin's sound per credited frame.

#include "EffectsFixture.h"
#include "collection/ShowelController.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "upgrades/UiController.h"

namespace scoop::test {
namespace {

TEST_F(EffectsTest, APieceTakenPopsAPlusOneAtTheShovelAndPuffsDust) {
    Open(1);
    Run(120);  // the level's opening view has given way to the truck
    Node* shovel = nullptr;
    for (ShowelController* s : ActiveScene().FindComponents<ShowelController>()) shovel = s->GetNode();
    ASSERT_NE(shovel, nullptr);
    Node* piece = Gc().garbageParent->GetChild(0);
    ASSERT_NE(piece, nullptr);
    piece->SetPosition(shovel->Position() + Vec3(0.0f, -shovel->Position().y, 0.9f));
    Run(2);
    ASSERT_NE(piece->Parent(), Gc().garbageParent.Get()) << "the shovel did not take the piece";

    // One pop plays, standing over the shovel as the camera sees it.
    Node* pop = nullptr;
    for (int k = 1; k <= 8 && !pop; ++k) {
        Node* p = At("HUD/Pops/Pop" + std::to_string(k));
        if (p && p->GetComponent<Animator>()->CurrentStateIs("Pop")) pop = p;
    }
    ASSERT_NE(pop, nullptr);
    const Canvas* canvas = pop->GetComponentInParent<Canvas>();
    const Camera& camera = *canvas->worldCamera;
    const Vec3 tool = camera.WorldToScreenPoint(shovel->Position());
    const Vec3 over = camera.WorldToScreenPoint(shovel->Position() + Vec3(0.0f, 1.5f, 0.0f));
    const Vec2 at = pop->GetComponent<UiRect>()->anchoredPosition * canvas->ScaleFactor();
    EXPECT_NEAR(at.x, over.x, 30.0f);
    EXPECT_NEAR(at.y, over.y, 30.0f);
    EXPECT_GT(at.y, tool.y) << "the +1 starts over the shovel";
    Run(10);
    EXPECT_GT(pop->Find("Label/Text")->GetComponent<UiText>()->color.a, 0.5f) << "the +1 shows";
    EXPECT_GT(shovel->Find("Puff")->GetComponent<ParticleEmitter>()->TakeBurst(), 0) << "no puff";
    EXPECT_EQ(audio->CountOf("GetTrash"), 1);
}

TEST_F(EffectsTest, MoneyCreditedRollsTheLabelUpAndPulsesTheCoinWithACoinsSound) {
    Open(1, 40);
    UiText* label = Gc()._UIController->money.Get();
    Node* icon = At("HUD/TopBar/MoneyHolder/MoneyImage");
    const Vec3 where = icon->Position();
    EXPECT_EQ(label->text, "40") << "a level opens on its money, with no roll";

    Gc().AddMoney(200);
    Run(1);
    const int shown = std::stoi(label->text);
    EXPECT_GT(shown, 40);
    EXPECT_LT(shown, 240) << "the label rolls, it does not jump";
    EXPECT_TRUE(At("HUD/TopBar/MoneyHolder")->GetComponent<Animator>()->CurrentStateIs("Resize"));
    EXPECT_EQ(audio->CountOf("Coin"), 1);
    Run(4);
    EXPECT_GT(At("HUD/TopBar/MoneyHolder/MoneyImage/Coin")->LocalScale().x, 1.05f) << "the coin pulses";
    // Notes fly to the icon's own place, which the pulse leaves where it is.
    EXPECT_LT(glm::length(icon->Position() - where), 1e-4f);
    Run(60);
    EXPECT_EQ(label->text, "240");

    // Spending rolls down, and no coin sounds for it.
    Gc().MinusMoney(100);
    Run(60);
    EXPECT_EQ(label->text, "140");
    EXPECT_EQ(audio->CountOf("Coin"), 1);
}

}  // namespace
}  // namespace scoop::test
