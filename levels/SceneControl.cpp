/*
 * Sets a global shader value at start: 0 by day, 1 by night.
 */
#include "levels/SceneControl.h"

#include "engine/render/Material.h"

namespace scoop {

void SceneControl::Start() { Shader::SetGlobalFloat("EmissionStrenght", Daytime ? 0.0f : 1.0f); }

}  // namespace scoop
