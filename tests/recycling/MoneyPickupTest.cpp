/*
 * Checks what a pick-up is worth and in which frame the worth reaches the balance. The first tests
 * call IncomeValue directly for its rounding and limits; the others let a controller carry a node
 * to its target over counted frames, then look at game->money and at whether the node still
 * exists. A bonus pays its own amount plus the income value, a note pays the income value alone,
 * and decorative money pays nothing.
 */
#include <climits>

#include "RecyclingFixture.h"
#include "upgrades/BonusMoneyController.h"
#include "upgrades/SecondSpecialMoneyController.h"
#include "upgrades/SpecialMoneyController.h"

namespace scoop::recyclingtest {
namespace {

// A frame of 1/64 s is exact in binary, so 100 units a second is exactly 1.5625 a frame.
constexpr float kExactFrame = 1.0f / 64.0f;

TEST(IncomeValue, FirstLevelsInSinglePrecisionWithHalvesToEven) {
    const int table[6][6] = {{1, 2, 2, 3, 4, 5}, {2, 2, 3, 4, 4, 5}, {2, 3, 3, 4, 5, 5},
                             {2, 3, 4, 4, 5, 6}, {3, 3, 4, 5, 6, 6}, {3, 4, 4, 5, 6, 7}};
    UpdateSystem system;
    for (int c = 0; c < 6; ++c) {
        for (int i = 0; i < 6; ++i) {
            system.capacityLevel = c;
            system.incomeLevel = i;
            EXPECT_EQ(system.IncomeValue(), table[c][i]) << "capacity " << c << " income " << i;
        }
    }
}

// Levels come from the save file; absurd ones must not overflow.
TEST(IncomeValue, ExtremeLevelsStayInsideTheIntRange) {
    // With both levels at a limit the weighted sum is about 1.1 times that limit, outside int, so
    // the result has to saturate at either end.
    UpdateSystem system;
    system.capacityLevel = INT_MAX;
    system.incomeLevel = INT_MAX;
    EXPECT_EQ(system.IncomeValue(), INT_MAX);
    system.capacityLevel = INT_MIN;
    system.incomeLevel = INT_MIN;
    EXPECT_EQ(system.IncomeValue(), INT_MIN);
}

class MoneyPickupTest : public RecyclingTest {
protected:
    void SetUp() override {
        RecyclingTest::SetUp();
        icon = MakeNode("MoneyImage");
        icon->SetPosition(Vec3{0.0f, 0.0f, 50.0f});
        // Starting from zero lets the tests compare the balance with the credited amount directly.
        game->money = 0;
    }
    Node* icon = nullptr;
};

TEST_F(MoneyPickupTest, UntouchedBonusStaysWhereItIsUnscaled) {
    Node* bonus = MakeNode("Bonus");
    bonus->tag = "BonusMoney";
    bonus->SetLocalScale(Vec3{2.0f});
    auto* pickup = bonus->AddComponent<BonusMoneyController>();
    pickup->_countOfMoney = 10;
    Frames(30);
    // No target was assigned above, so the controller has to find the icon itself, even before it
    // is taken.
    EXPECT_EQ(pickup->_target.Get(), icon);
    EXPECT_EQ(bonus->Position(), Vec3(0.0f));
    EXPECT_EQ(bonus->LocalScale(), Vec3(2.0f));
}

TEST_F(MoneyPickupTest, TakenBonusLandsAfterHalfASecondAndIsCreditedInThatFrame) {
    Node* bonus = MakeNode("Bonus");
    bonus->SetLocalScale(Vec3{1.0f});
    auto* pickup = bonus->AddComponent<BonusMoneyController>();
    pickup->_countOfMoney = 10;
    Frames(1, kExactFrame);
    pickup->_imTaked = true;
    Ref<Node> bonusRef = bonus;
    // The flight counts from the taking: 31 steps of 1.5625 make 48.4375, and the 32nd lands
    // exactly on 50. That frame removes the bonus and pays 10 plus the level-zero income value of
    // 1.
    Frames(31, kExactFrame);
    EXPECT_TRUE(bonusRef);
    EXPECT_EQ(bonus->Position(), Vec3(0.0f, 0.0f, 48.4375f));
    // Scale moves towards 0.35 by 10 a second and stops there.
    EXPECT_EQ(bonus->LocalScale(), Vec3(0.35f));
    Frames(1, kExactFrame);
    EXPECT_FALSE(bonusRef);
    EXPECT_EQ(game->money, 11);
}

TEST_F(MoneyPickupTest, IncomeValueIsTakenAtArrival) {
    Node* bonus = MakeNode("Bonus");
    auto* pickup = bonus->AddComponent<BonusMoneyController>();
    pickup->_countOfMoney = 10;
    pickup->_imTaked = true;
    Frames(5, kExactFrame);
    // The level changes in mid-flight; a value fixed at the taking would give 11 instead of 12.
    upgrades->incomeLevel = 2;  // 0.4 + 2.1 = 2.5, to the even neighbour 2
    Frames(40, kExactFrame);
    EXPECT_EQ(game->money, 12);
}

TEST_F(MoneyPickupTest, NoteCreditsTheIncomeValueOnce) {
    struct Case {
        int capacity;
        int income;
        int credited;
    };
    const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {0, 2, 2}, {5, 5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.capacity) + "/" + std::to_string(c.income));
        upgrades->capacityLevel = c.capacity;
        upgrades->incomeLevel = c.income;
        game->money = 0;
        Node* note = MakeNode("Note");
        // One unit short of the icon, so a single default frame is enough to land.
        note->SetPosition(Vec3{0.0f, 0.0f, 49.0f});
        note->AddComponent<SpecialMoneyController>()->_target = icon;
        Ref<Node> noteRef = note;
        Frames(1);
        EXPECT_FALSE(noteRef);
        // Extra frames after the landing would expose a second credit.
        Frames(3);
        EXPECT_EQ(game->money, c.credited);
    }
}

TEST_F(MoneyPickupTest, NoteWhoseTargetIsGoneWaitsInPlace) {
    Node* note = MakeNode("Note");
    note->AddComponent<SpecialMoneyController>();
    Frames(10);
    EXPECT_EQ(note->Position(), Vec3(0.0f));
    EXPECT_EQ(game->money, 0);
}

TEST_F(MoneyPickupTest, DecorativeMoneyReachesItsTargetAndVanishesWithoutCredit) {
    Node* target = MakeNode("Target");
    target->SetPosition(Vec3{75.0f, 0.0f, 0.0f});
    Node* money = MakeNode("Money");
    money->AddComponent<SecondSpecialMoneyController>()->_target = target;
    Ref<Node> moneyRef = money;
    // The 75 units take one second, 64 exact frames, so after 63 the money must still exist.
    Frames(63, kExactFrame);
    EXPECT_TRUE(moneyRef);
    Frames(1, kExactFrame);
    EXPECT_FALSE(moneyRef);
    EXPECT_EQ(game->money, 0);
}

// A scene-set base amount near the int limit must not wrap into a debit.
TEST_F(MoneyPickupTest, HugeBonusAmountIsCreditedWithoutWrapping) {
    game->money = 0;
    Node* bonus = MakeNode("Bonus");
    bonus->SetPosition(icon->Position());
    auto* pickup = bonus->AddComponent<BonusMoneyController>();
    // The income value of 1 on top would pass the int limit, so the balance must stop at INT_MAX.
    // The bonus already sits on the icon and lands in the first frame.
    pickup->_countOfMoney = INT_MAX;
    pickup->_imTaked = true;
    Frames(1);
    EXPECT_EQ(game->money, INT_MAX);
}

}  // namespace
}  // namespace scoop::recyclingtest
