// The first level in the window from a fresh save: the tutorial's first hint is on screen, its
// text drawn where its box is and the arrow ahead of the truck; with the tutorial passed, the
// same place of the screen shows no hint.
#include "GameWindowFixture.h"
#include "engine/core/Paths.h"
#include "engine/ui/UiElements.h"
#include "levels/GameStart.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"

namespace scoop::test {
namespace {

class TutorialWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        Paths::SetPersistentDataPath(data.Path());
        RegisterGameComponents();
        realGame = true;
        GameWindowTest::SetUp();
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        Paths::ResetPersistentDataPath();
    }
    void Open() {
        std::string error;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, 0, error)) << error;
        RunFrames(30);
    }
    UiRect* Rect(const char* path) const {
        Node* n = engine->ActiveScene()->FindPath(path);
        return n ? n->GetComponent<UiRect>() : nullptr;
    }
    // Where the hint's first line lies on screen, worked out from its box's and its own
    // rectangle (the layout of a hidden hint is not kept up to date).
    std::pair<Vec2, Vec2> LineArea() const {
        const float s = engine->ActiveScene()->FindPath("HUD")->GetComponent<Canvas>()->ScaleFactor();
        // A rectangle inside its parent's [lo, lo + extent], in canvas units.
        auto place = [](const UiRect& r, Vec2 lo, Vec2 extent) {
            const Vec2 aMin = lo + extent * r.anchorMin, aMax = lo + extent * r.anchorMax;
            const Vec2 sz = (aMax - aMin) + r.sizeDelta;
            const Vec2 corner = aMin + (aMax - aMin) * r.pivot + r.anchoredPosition - sz * r.pivot;
            return std::pair{corner, sz};
        };
        const auto [boxLo, boxSize] = place(*Rect("Tutorial/FirstHint/Panel/Box"), Vec2(0.0f), Vec2(size) / s);
        const auto [lineLo, lineSize] = place(*Rect("Tutorial/FirstHint/Panel/Box/Line1"), boxLo, boxSize);
        return {lineLo * s, (lineLo + lineSize) * s};
    }
    // Pixels of the hint's text colour where its first line goes.
    int HintTextPixels() const {
        const auto [lo, hi] = LineArea();
        const UiText* text = Rect("Tutorial/FirstHint/Panel/Box/Line1")->GetComponent<UiText>();
        return CountNear(lo, hi, ToRgb(text->color), 60);
    }

    TempDir data{"tutorial-window"};
};

TEST_F(TutorialWindowTest, AFreshSaveOpensOnTheFirstHintAndItsArrow) {
    if (IsSkipped()) return;
    Open();
    const UiRect* box = Rect("Tutorial/FirstHint/Panel/Box");
    ASSERT_NE(box, nullptr);
    // Inside the window, under the top bar and above the truck, which the camera keeps in the
    // lower middle.
    EXPECT_GE(box->screenMin.x, 0.0f);
    EXPECT_LE(box->screenMax.x, static_cast<float>(size.x));
    EXPECT_GT(box->screenMin.y, size.y * 0.6f);
    EXPECT_LT(box->screenMax.y, size.y * 0.85f);
    const Node* truck = GameController::instance->Player.Get();
    EXPECT_GT(box->screenMin.y,
              Camera::main->WorldToScreenPoint(truck->Position() + Vec3(0.0f, 3.0f, 4.4f)).y)
        << "the truck's nose shows below the box";
    const UiRect* line = Rect("Tutorial/FirstHint/Panel/Box/Line1");
    EXPECT_EQ(line->GetComponent<UiText>()->text, "DRIVE INTO THE TRASH");
    const auto [lo, hi] = LineArea();
    EXPECT_NEAR(glm::distance(lo, line->screenMin), 0.0f, 1.0f);
    EXPECT_NEAR(glm::distance(hi, line->screenMax), 0.0f, 1.0f);
    EXPECT_GT(HintTextPixels(), 300);

    // The arrow's head lies just ahead of the truck, in its own yellow.
    Node* head = engine->ActiveScene()->FindPath("Tutorial/FirstHint/Arrow/Shape/Head");
    ASSERT_NE(head, nullptr);
    const Vec3 at = Camera::main->WorldToScreenPoint(head->Position());
    const Rgb yellow = ToRgb(head->GetComponent<MeshRenderer>()->SharedMaterial()->color);
    const Vec2 r(10.0f);
    EXPECT_GT(CountNear(Vec2(at.x, at.y) - r, Vec2(at.x, at.y) + r, yellow, 90), 40)
        << "no arrow at " << at.x << ", " << at.y;
}

TEST_F(TutorialWindowTest, WithTheTutorialPassedNoHintIsDrawn) {
    if (IsSkipped()) return;
    GameData passed;
    passed.isTutorialPasses = true;
    ASSERT_TRUE(SaveSystem::Save(passed));
    Open();
    EXPECT_FALSE(engine->ActiveScene()->FindPath("Tutorial/FirstHint")->ActiveInHierarchy());
    EXPECT_LT(HintTextPixels(), 30);
}

}  // namespace
}  // namespace scoop::test
