#pragma once

namespace scoop {

// The player's choices on the SDK's settings screen. Until the player says otherwise no
// personalised adverts are shown, while anonymous play analytics are collected.
struct ConsentChoices {
    bool personalisedAds = false;
    bool analytics = true;

    friend bool operator==(const ConsentChoices&, const ConsentChoices&) = default;
};

}  // namespace scoop
