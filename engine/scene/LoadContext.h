#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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
        // The component and field the reference was read into (see Forget).
        const void* ownerComponent = nullptr;
        const void* ownerField = nullptr;
    };

    std::string file;
    std::string nodePath;
    std::vector<Fixup> fixups;
    // Nodes made so far for this file, template instances counted whole before they are made.
    std::size_t nodes = 0;
    // Fields that have references waiting in fixups.
    std::set<std::pair<const void*, const void*>> owned;
    // Finds a template's prototype root by name; nullptr when there is none.
    std::function<Node*(std::string_view name, std::string& error)> findTemplate;

    // Marks the references read since `first` as read into that component's field.
    void Own(std::size_t first, const void* component, const void* field, const std::string& where) {
        for (std::size_t i = first; i < fixups.size(); ++i) {
            fixups[i].where = where;
            fixups[i].ownerComponent = component;
            fixups[i].ownerField = field;
        }
        owned.insert({component, field});
    }
    // A field read a second time (an instance's override of what its components just set)
    // replaces what the first read left waiting: those references point into storage the new
    // value has taken over (a list may have moved), and the later value wins anyway.
    void Forget(const void* component, const void* field) {
        if (owned.erase({component, field}) == 0) return;
        fixups.erase(std::remove_if(fixups.begin(), fixups.end(),
                                    [&](const Fixup& f) {
                                        return f.ownerComponent == component && f.ownerField == field;
                                    }),
                     fixups.end());
    }

    std::string Where(std::string_view field) const {
        std::string w = file + ": " + (nodePath.empty() ? std::string("(root)") : nodePath);
        if (!field.empty()) w += ": " + std::string(field);
        return w;
    }
};

}  // namespace scoop
