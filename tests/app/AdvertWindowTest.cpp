// The offline SDK's interstitial in the window, at the one place a player meets it mid-level: the
// truck driven into the upgrade area and stopped there, the finger lifted.
#include <fstream>

#include "PlayWindowFixture.h"
#include "app/AppSdkHost.h"
#include "bot/BotFinger.h"
#include "sdk/OfflineSdk.h"
#include "upgrades/UpdateSpotContainer.h"

namespace scoop::test {
namespace {

constexpr int kLevel = 5;

class AdvertWindowTest : public PlayWindowTest {
protected:
    void SetUp() override {
        // The player's first three minutes are behind.
        std::ofstream(data.Path() / OfflineSdk::playerFileName) << "{\"firstGameSeconds\": 200}\n";
        OpenLevel(kLevel);
    }
};

TEST_F(AdvertWindowTest, AnInterstitialComesOnlyOnceTheTruckHasStoppedInTheUpgradeArea) {
    auto* area = Level().FindComponent<UpdateSpotContainer>();
    ASSERT_NE(area, nullptr);
    AppSdkHost* screens = game->SdkScreens();
    ASSERT_NE(screens, nullptr);
    const Vec3 spot = area->GetNode()->Position();
    PlaceTruck(spot - Vec3(0.0f, 0.0f, 12.0f));
    RunFrames(30);
    BotFinger finger(*engine);
    for (int i = 0; i < 200 && glm::distance(Truck()->Position(), spot) > 1.0f; ++i) {
        finger.Drive(PadCentre(), Vec2(0.0f, 1.0f));
        RunFrames(1);
        ASSERT_FALSE(screens->Showing().has_value()) << "not while the truck drives in";
    }
    finger.Release();
    RunFrames(3);
    ASSERT_EQ(screens->Showing(), SdkScreen::Interstitial) << "stopped there, the finger off the screen";
    RunFrames(1);
    Keep("advert-upgrade-area.png");
}

}  // namespace
}  // namespace scoop::test
