// Bakes the navigation meshes of scenes: loads each scene as the game does, gathers its ground
// pieces and footprints, builds the Detour mesh and writes it beside the scene file.
//
//     navbake --content DIR scenes/level_01.json [...]
//
// Exit code 0 when every scene was baked, 1 naming the scene otherwise.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/Debug.h"
#include "engine/navigation/BakedNavMesh.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"
#include "state/GameComponents.h"

namespace {

using namespace scoop;

// The bytes for one scene, or an empty list with `error` set.
std::vector<unsigned char> Bake(SceneLoader& loader, const std::filesystem::path& file, std::string& error) {
    auto scene = loader.LoadFile(file, 0, error);
    if (!scene) return {};
    const NavBuildInput input = NavigationSystem::GatherSources(*scene);
    const NavBuildSettings settings;
    const NavBuildResult built = NavMeshBuilder::Build(input, settings);
    if (!built.Built()) {
        error = file.string() + ": " + built.message;
        return {};
    }
    std::vector<unsigned char> bytes = BakedNavMesh::Encode(built, BakedNavMesh::SourceHash(input, settings));
    if (bytes.empty()) error = file.string() + ": navigation: Detour refused the built tile";
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Bakes the navigation meshes of scenes beside the scene files."};
    std::string content = ".";
    std::vector<std::string> scenes;
    app.add_option("--content", content, "The content folder (templates, materials.json, the scenes)")->required();
    app.add_option("scenes", scenes, "Scene files relative to the content folder")->required();
    CLI11_PARSE(app, argc, argv);

    Debug::SetEchoToStderr(true);
    RegisterEngineComponents();
    RegisterGameComponents();
    const std::filesystem::path root(content);
    std::string error;
    if (!MaterialLibrary::Load(root / "materials.json", error)) {
        std::fprintf(stderr, "navbake: %s\n", error.c_str());
        return 1;
    }
    TemplateLibrary templates(root / "templates");
    SceneLoader loader(templates);
    for (const std::string& rel : scenes) {
        const std::filesystem::path file = root / rel;
        const std::vector<unsigned char> bytes = Bake(loader, file, error);
        if (bytes.empty()) {
            std::fprintf(stderr, "navbake: %s\n", error.c_str());
            return 1;
        }
        const std::filesystem::path out = BakedNavMesh::PathFor(file);
        std::ofstream f(out, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        f.close();
        if (!f) {
            std::fprintf(stderr, "navbake: %s: could not write\n", out.string().c_str());
            return 1;
        }
    }
    return 0;
}
