#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace scoop {

class Scene;

// What the second truck needs of a level scene: both truck switch zones under the root
// "TruckChanges", all listed in the game controller's `changes`, each parking a display truck
// with every part model of its truck and playing "IN" and "Out"; the claw truck's bay hidden
// until bought; the purchase zone under the root "ClawPurchase" with its parent, trigger,
// price label and `truckChenger`; the claw truck's tools; the claw level's hint; every zone
// reachable from the truck's start; and the shovel truck's bay off the ways from the money spot
// and the upgrade area to the recycler.
void CheckClawTruck(Scene& scene, const std::filesystem::path& content,
                    const std::function<void(const std::string& node, const std::string& what)>& fail);

}  // namespace scoop
