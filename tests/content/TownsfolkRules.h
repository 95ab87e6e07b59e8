#pragma once

#include <functional>
#include <string>

namespace scoop {

class GameObjectRules;
class Scene;

// The rules the townsfolk rely on in a level scene: every walker has walk points, and they and
// every pedestrian stand on the navigation mesh; the animators hold the states and parameters the
// pedestrians test and set, and their cheering clips call ResetCheer and CheerParticlePlay; the
// cheer zones list people who can cheer; big houses can turn see-through and a collider tagged
// "CameraHelper" is there to make them; the truck is moving, so people run from it; the people
// live under the root "Townsfolk". Each failure goes to `fail` with the node's path.
void CheckTownsfolk(Scene& scene, GameObjectRules& rules,
                    const std::function<void(const std::string& node, const std::string& what)>& fail);

}  // namespace scoop
