#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace scoop {

class Node;

// Template prototypes: detached node trees that are never awake and never tick. Loaded on
// first use from <folder>/<Name>.json, or added by code (tests).
class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path folder = {});
    ~TemplateLibrary();

    // The prototype's root, loading it if needed; nullptr with `error` set when it cannot be had.
    Node* Get(std::string_view name, std::string& error);
    Node* Get(std::string_view name);
    // Nodes in the prototype's tree, its root included; 0 for a template not loaded.
    std::size_t NodeCount(std::string_view name) const;
    void Add(std::string name, std::unique_ptr<Node> root);
    void Clear();
    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> prototypes;
    std::map<std::string, std::size_t, std::less<>> nodeCounts;
    std::map<std::string, bool, std::less<>> loading;  // cycle guard
};

}  // namespace scoop
