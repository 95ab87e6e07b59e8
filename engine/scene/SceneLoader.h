#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace scoop {

class Node;
class Scene;
class TemplateLibrary;

// Builds scenes and templates from their JSON files.
//
// A node: {"name", "tag", "active", "position": [x,y,z], "rotation": [x,y,z] (Euler degrees),
//          "scale", "components": [{"type": "T", "enabled": bool, "fields": {...}}], "children": [...]}
// A template instance: {"template": "Name", ...the node keys..., "overrides": {"child/path":
//          {"name", "tag", "active", "position", "rotation", "scale", "components": {"T": {fields}}}}}
// A scene: {"name", "fixedTimeStep", "nodes": [...]}. References are {"ref": "path"} from the
// scene's roots (in a template file: from the template's root, "." being the root itself),
// optionally with "component": "T"; {"template": "Name"} names a template.
//
// Anything wrong is refused with a message naming the file, the node path and the field.
class SceneLoader {
public:
    explicit SceneLoader(TemplateLibrary& templates);

    // A document read by ReadJson has had its depth checked already (Depth::Checked).
    enum class Depth { Unchecked, Checked };
    std::unique_ptr<Scene> LoadFile(const std::filesystem::path& file, int buildIndex, std::string& error);
    std::unique_ptr<Scene> Build(const nlohmann::json& doc, const std::string& fileLabel, int buildIndex,
                                 std::string& error, Depth depth = Depth::Unchecked);
    std::unique_ptr<Node> BuildTemplate(const nlohmann::json& doc, const std::string& fileLabel, std::string& error,
                                        Depth depth = Depth::Unchecked);

    // Reads and parses a JSON file; false with `error` naming the file and place.
    static bool ReadJson(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
    // Parses JSON text read elsewhere; false with `error` naming `label` (the file) and the place.
    static bool ParseJson(const std::string& text, const std::string& label, nlohmann::json& out,
                          std::string& error);

private:
    TemplateLibrary& templates;
};

}  // namespace scoop
