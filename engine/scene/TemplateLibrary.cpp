/*
 * Keeps one prototype tree per name and builds missing ones from JSON on demand. Get hands the
 * document to a SceneLoader bound to this same library, so a nested template can come back into
 * Get before the outer one is stored. The cache owns the trees: Clear, or Add under the same name,
 * destroys the old one and leaves pointers from Get dangling.
 */
#include "engine/scene/TemplateLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"

namespace scoop {
namespace {

std::size_t CountNodes(const Node& n) {
    std::size_t count = 1;
    for (const auto& c : n.Children()) count += CountNodes(*c);
    return count;
}

}  // namespace

TemplateLibrary::TemplateLibrary(std::filesystem::path f) : folder(std::move(f)) {}

TemplateLibrary::~TemplateLibrary() = default;

Node* TemplateLibrary::Get(std::string_view name) {
    std::string ignored;
    return Get(name, ignored);
}

Node* TemplateLibrary::Get(std::string_view name, std::string& error) {
    // The cache is asked before the name and folder checks, so a prototype put in with Add is
    // found even in a library without a folder.
    if (auto it = prototypes.find(name); it != prototypes.end()) return it->second.get();
    const std::string key(name);
    if (key.empty() || key.find('/') != std::string::npos || key.find("..") != std::string::npos) {
        error = "bad template name '" + key + "'";
        return nullptr;
    }
    if (loading[key]) {
        error = "template '" + key + "' contains itself";
        return nullptr;
    }
    if (folder.empty()) {
        error = "unknown template '" + key + "'";
        return nullptr;
    }
    const auto file = folder / (key + ".json");
    nlohmann::json doc;
    if (!SceneLoader::ReadJson(file, doc, error)) {
        error = "unknown template '" + key + "' (" + error + ")";
        return nullptr;
    }
    loading[key] = true;
    SceneLoader loader(*this);
    auto root = loader.BuildTemplate(doc, file.string(), error, SceneLoader::Depth::Checked);
    // Reset before the null check; otherwise a retry after a failed build would be reported as a
    // template containing itself.
    loading[key] = false;
    if (!root) return nullptr;
    Node* raw = root.get();
    Add(key, std::move(root));
    return raw;
}

std::size_t TemplateLibrary::NodeCount(std::string_view name) const {
    auto it = nodeCounts.find(name);
    return it == nodeCounts.end() ? 0 : it->second;
}

void TemplateLibrary::Add(std::string name, std::unique_ptr<Node> root) {
    // Counted once here, before the tree is moved away; nodes added to the prototype later do not
    // change the count.
    nodeCounts[name] = root ? CountNodes(*root) : 0;
    prototypes[std::move(name)] = std::move(root);
}

void TemplateLibrary::Clear() {
    prototypes.clear();
    nodeCounts.clear();
}

}  // namespace scoop
