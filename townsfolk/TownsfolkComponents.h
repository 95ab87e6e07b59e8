#pragma once

namespace scoop {

// Registers the pedestrian, crowd and see-through house components.
void RegisterTownsfolkComponents();

}  // namespace scoop
