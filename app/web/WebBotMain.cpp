// The browser game with the player bot at its controls when the page asks for it (?bot=1):
// the test build (scoop-bot) that the browser tests and the frame benchmark load. Never shipped.

#include <memory>
#include <nlohmann/json.hpp>

#include "app/WindowedBot.h"
#include "app/web/WebGame.h"
#include "bot/PlayerBot.h"

namespace {

using namespace scoop;

class BrowserBot final : public WebBot {
public:
    explicit BrowserBot(WindowedGame& game) : windowed(game) {}

    void AddStatus(nlohmann::json& s) const override {
        const PlayerBot::Stats& b = windowed.Bot().GetStats();
        s["piecesCollected"] = b.piecesCollected;
        s["notesCredited"] = b.notesCredited;
        s["upgradesBought"] = b.upgradesBought;
    }

private:
    WindowedBot windowed;
};

std::unique_ptr<WebBot> MakeBot(WindowedGame& game) {
    return std::make_unique<BrowserBot>(game);
}

}  // namespace

int main(int argc, char** argv) {
    return RunWebGame(argc, argv, MakeBot);
}
