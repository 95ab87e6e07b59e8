#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace scoop {

class Node;

// State of one file being loaded: where we are (for messages) and the references that can
// only be resolved once the whole tree exists.
class LoadContext {
public:
    // Picks the object a reference names on a resolved node; nullptr when it has none.
    using Picker = std::function<Object*(Node* node, std::string_view component)>;

    struct Fixup {
        Handle* target;
        std::string path;
        std::string component;
        Picker pick;
        std::string where;
    };

    std::string file;
    std::string nodePath;
    std::vector<Fixup> fixups;
    // Finds a template's prototype root by name; nullptr when there is none.
    std::function<Node*(std::string_view name, std::string& error)> findTemplate;

    std::string Where(std::string_view field) const {
        std::string w = file + ": " + (nodePath.empty() ? std::string("(root)") : nodePath);
        if (!field.empty()) w += ": " + std::string(field);
        return w;
    }
};

}  // namespace scoop
