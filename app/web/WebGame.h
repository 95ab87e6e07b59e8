#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace scoop {

class WindowedGame;

// A player at the browser game's controls other than the person at the page: the test build's
// bot. The shipped game links none.
class WebBot {
public:
    virtual ~WebBot() = default;
    // Its own figures, added to the page's status().
    virtual void AddStatus(nlohmann::json& status) const = 0;
};

// Puts the bot at the controls; called once the first scene is open.
using MakeWebBot = std::unique_ptr<WebBot> (*)(WindowedGame& game);

// The browser game's main, with the page's query as arguments. With makeBot (the test build)
// --bot puts the bot at the controls; without it --bot is refused as an argument the game does
// not have. Returns once the browser's frame loop is set going.
int RunWebGame(int argc, char** argv, MakeWebBot makeBot);

}  // namespace scoop
