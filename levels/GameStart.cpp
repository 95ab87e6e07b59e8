/*
 * Works out which scene a run opens with and, through OpenFirstScene, loads it. The scene list is
 * read first because both range checks need its count. A materials.json is optional, but one that
 * fails to load stops the start.
 */
#include "levels/GameStart.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "state/GameData.h"
#include "state/SaveSystem.h"

namespace scoop {

bool GameStart::OpenFirstScene(Engine& engine, std::optional<int> level, std::string& error) {
    int scene = 0;
    return PrepareFirstScene(engine, level, scene, error) && engine.LoadSceneNow(scene, error);
}

bool GameStart::PrepareFirstScene(Engine& engine, std::optional<int> level, int& scene, std::string& error) {
    if (!engine.LoadSceneList(error)) return false;
    const auto materials = engine.ContentDir() / "materials.json";
    if (std::filesystem::exists(materials) && !MaterialLibrary::Load(materials, error)) return false;

    GameData data = SaveSystem::Load();
    scene = data.localLevel;
    if (level) {
        // Checked before anything is saved: with 5 scenes, level 5 is refused and Save is not
        // reached. A stored index out of range is replaced further down instead of refused.
        if (*level < 0 || *level >= engine.SceneCount()) {
            error = "--level " + std::to_string(*level) + ": the game has scenes 0 to " +
                    std::to_string(engine.SceneCount() - 1);
            return false;
        }
        data.level = *level;
        data.localLevel = *level;
        SaveSystem::Save(data);
        scene = *level;
    }
    // The controller's own rule for a stored scene past the list; it redirects there anyway.
    if (scene < 0 || scene >= engine.SceneCount()) scene = engine.SceneCount() > 1 ? 1 : 0;
    return true;
}

}  // namespace scoop
