#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scoop {

// The icons a phone shows for the installed browser game: the title screen's yellow truck
// (the HUD's "icon-truck" distance field, drawn by the game's own UI renderer) on its green.
// "any" icons are rounded squares with clear corners; maskable ones and Apple's touch icon
// fill the square (the phone cuts its own shape), the truck inside the maskable safe circle.
class AppIcon {
public:
    struct Kind {
        const char* file;  // its name in web/icons/
        int size;          // pixels a side
        bool maskable;     // fills the square
        float truck;       // the truck's drawing square, a share of the side
    };
    static const std::vector<Kind>& Kinds();
    // Draws one in a window of its size (a display is needed): RGBA rows, top to bottom.
    static bool Draw(const Kind& kind, std::vector<uint8_t>& rgba, std::string& error);
};

}  // namespace scoop
