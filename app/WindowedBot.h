#pragma once

#include <memory>

namespace scoop {

class PlayerBot;
class WindowedGame;

// The player bot at the window's controls: the same PlayerBot as in the headless game drives
// the truck through the game's step hooks, and the SDK's screens, which pause the game, are
// closed the way a player closes them: the card's close button once it shows, the settings'
// close button; a rewarded video is watched to its end.
class WindowedBot {
public:
    explicit WindowedBot(WindowedGame& game);
    ~WindowedBot();
    WindowedBot(const WindowedBot&) = delete;
    WindowedBot& operator=(const WindowedBot&) = delete;

    PlayerBot& Bot() { return *bot; }
    const PlayerBot& Bot() const { return *bot; }

private:
    void CloseSdkScreen();

    WindowedGame& game;
    std::unique_ptr<PlayerBot> bot;
};

}  // namespace scoop
