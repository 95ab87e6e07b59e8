/*
 * Ties the player bot to the windowed game's hooks for as long as this object lives: the bot acts
 * around each engine step, and taps on SDK screens are queued at the start of every frame.
 */
#include "app/WindowedBot.h"

#include "app/AppSdkHost.h"
#include "app/WindowedGame.h"
#include "bot/PlayerBot.h"

namespace scoop {
namespace {

// A finger of its own, apart from the bot's pad and tap fingers.
constexpr int kSdkFinger = 7;

}  // namespace

WindowedBot::WindowedBot(WindowedGame& g) : game(g), bot(std::make_unique<PlayerBot>(g.GetEngine())) {
    game.beforeStep = [this] { bot->BeforeFrame(); };
    game.afterStep = [this] { bot->AfterFrame(); };
    game.beforeFrame = [this] { CloseSdkScreen(); };
}

WindowedBot::~WindowedBot() {
    // The hooks capture this, so they are cleared before the bot goes; the game must outlive this
    // object.
    game.beforeStep = nullptr;
    game.afterStep = nullptr;
    game.beforeFrame = nullptr;
}

void WindowedBot::CloseSdkScreen() {
    AppSdkHost* host = game.SdkScreens();
    if (!host || !host->Showing()) return;
    for (AppSdkHost::Control c : {AppSdkHost::Control::Close, AppSdkHost::Control::SettingsDone}) {
        if (const auto box = host->ControlBox(c)) {
            // Down and Up on one spot make a whole tap within a single frame.
            game.QueuePointer({PointerInput::Kind::Down, kSdkFinger, box->Centre()});
            game.QueuePointer({PointerInput::Kind::Up, kSdkFinger, box->Centre()});
            return;
        }
    }
}

}  // namespace scoop
