// The world map in the window: drawn over the first level, and a finger's tap on an entry,
// through SDL's event queue, loads the chosen level.
#include <SDL.h>

#include <cstdlib>

#include "GameWindowFixture.h"
#include "app/Screenshot.h"
#include "engine/core/Paths.h"
#include "engine/ui/UiElements.h"
#include "levels/GameStart.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"

namespace scoop::test {
namespace {

class MapWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        Paths::SetPersistentDataPath(data.Path());
        // Four levels open, the first two with stars.
        GameData saved;
        saved.maxReachedLvl = 3;
        saved.isTutorialPasses = true;
        saved.levelsStars[0] = 3;
        saved.levelsStars[1] = 2;
        saved.levelsStars[2] = 1;
        ASSERT_TRUE(SaveSystem::Save(saved));
        RegisterGameComponents();
        realGame = true;
        GameWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, 0, error)) << error;
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        Paths::ResetPersistentDataPath();
    }
    Node* Path(const char* path) const { return engine->ActiveScene()->FindPath(path); }
    // A tap through SDL's queue at an element's centre (engine pixels to window coordinates).
    void Tap(const UiRect& rect) {
        const glm::ivec2 win = game->Window().WindowSize();
        const Vec2 at = rect.ScreenCenter();
        const int x = static_cast<int>(at.x * static_cast<float>(win.x) / static_cast<float>(size.x));
        const int y = win.y - static_cast<int>(at.y * static_cast<float>(win.y) / static_cast<float>(size.y));
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
    }

    // Writes the next frame to the PNG file an environment variable names, if it names one.
    void Keep(const char* variable) {
        const char* file = std::getenv(variable);
        if (!file) return;
        ASSERT_TRUE(game->Frame());
        std::string error;
        EXPECT_TRUE(Screenshot::WritePng(file, size.x, size.y, error)) << error;
        game->Present();
    }

    // A finger's tap through SDL's queue: touch events in normalised window coordinates.
    void Touch(const UiRect& rect) {
        const Vec2 at = rect.ScreenCenter();
        SDL_Event e{};
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = at.x / static_cast<float>(size.x);
        e.tfinger.y = 1.0f - at.y / static_cast<float>(size.y);
        e.tfinger.pressure = 1.0f;
        e.type = SDL_FINGERDOWN;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        e.type = SDL_FINGERUP;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    TempDir data{"map-window"};
};

TEST_F(MapWindowTest, TheOpenMapShowsItsEntriesAndATapOnOneLoadsThatLevel) {
    RunFrames(10);
    Node* panel = Path("HUD/WorldMap/MapPanel");
    ASSERT_NE(panel, nullptr);
    // What driving into the map's trigger does.
    panel->SetActive(true);
    RunFrames(30);
    // SCOOP_MAP_SCREENSHOT=file.png keeps this view (the README's picture of the map).
    Keep("SCOOP_MAP_SCREENSHOT");

    // The unlocked entry's disc and the locked entry's are drawn where they are, each in its
    // level's own colour (level 3's sunny yellow, level 5's harbour blue, muted while locked).
    const std::string entries = "HUD/WorldMap/MapPanel/Sheet/Entries/";
    auto* open = Path((entries + "Entry03").c_str())->GetComponent<UiRect>();
    auto* shut = Path((entries + "Entry05").c_str())->GetComponent<UiRect>();
    ASSERT_TRUE(open && shut);
    const Rgb sunny =
        ToRgb(Path((entries + "Entry03/Look/Unlocked").c_str())->GetComponent<UiImage>()->color);
    const Rgb harbour =
        ToRgb(Path((entries + "Entry05/Look/Locked").c_str())->GetComponent<UiImage>()->color);
    EXPECT_GT(sunny.Distance(harbour), 120) << "two levels' entries in one colour";
    const Vec2 r(6.0f);
    const Vec2 ring(0.0f, (open->screenMax.y - open->screenMin.y) * 0.35f);
    EXPECT_GT(CountNear(open->ScreenCenter() + ring - r, open->ScreenCenter() + ring + r, sunny, 40), 60);
    EXPECT_GT(CountNear(shut->ScreenCenter() + ring - r, shut->ScreenCenter() + ring + r, harbour, 40), 60);
    EXPECT_GT(open->screenMax.x - open->screenMin.x, size.x / 14.0f) << "an entry big enough for a finger";

    // Level 3 has one star and is not this one: it opens without a question.
    Tap(*open);
    for (int i = 0; i < 120 && engine->ActiveScene()->BuildIndex() != 2; ++i) RunFrames(1);
    EXPECT_EQ(engine->ActiveScene()->BuildIndex(), 2);
    EXPECT_EQ(SaveSystem::Load().localLevel, 2);
}

// With a finger this time.
TEST_F(MapWindowTest, AStarredLevelAsksFirstAndYesLoadsIt) {
    RunFrames(5);
    Path("HUD/WorldMap/MapPanel")->SetActive(true);
    RunFrames(20);
    Touch(*Path("HUD/WorldMap/MapPanel/Sheet/Entries/Entry02")->GetComponent<UiRect>());
    RunFrames(20);
    Node* popUp = Path("HUD/WorldMap/MapPanel/PopUpLayer/PopUp");
    ASSERT_TRUE(popUp->ActiveInHierarchy());
    Keep("SCOOP_POPUP_SCREENSHOT");
    EXPECT_EQ(engine->ActiveScene()->BuildIndex(), 0);
    Touch(*Path("HUD/WorldMap/MapPanel/PopUpLayer/PopUp/Body/Yes")->GetComponent<UiRect>());
    for (int i = 0; i < 120 && engine->ActiveScene()->BuildIndex() != 1; ++i) RunFrames(1);
    EXPECT_EQ(engine->ActiveScene()->BuildIndex(), 1);
}

}  // namespace
}  // namespace scoop::test
