#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Scene.h"

namespace scoop {

class MeshRenderer;

// The scene's drawn meshes, kept as they come on and go off rather than gathered each frame:
// a MeshRenderer joins when it is enabled on a node active in the hierarchy and leaves when it
// stops being so. Each has a slot; a freed slot is reused, with a new generation, so a
// renderer keeping its own data per slot sees that the slot holds another renderer now.
//
// The list exists once something asked for it (the windowed game's renderer): headless games
// never pay for it. On creation it takes the scene's renderers that are on already.
class RenderList : public SceneSystem {
public:
    struct Slot {
        MeshRenderer* renderer = nullptr;  // null: free
        uint64_t order = 0;                // the renderer's place in the scene's creation order
        uint32_t generation = 0;
    };

    RenderList();
    // The scene's list, made and filled on first use.
    static RenderList& Of(Scene& scene);

    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    // The renderer's material was asked for or set (it may have changed).
    void MaterialChanged(const MeshRenderer& r);
    const std::vector<Slot>& Slots() const { return slots; }
    // Slots that were taken, freed or whose material changed since the last TakeChanges, each
    // once; for the one renderer that mirrors the list. Transforms are not in it: the nodes'
    // own marks tell those (Node::MovedSince).
    const std::vector<uint32_t>& Changes() const { return changes; }
    void TakeChanges();
    size_t Count() const { return count; }
    // Unique for each list made in this process: a renderer that meets another one knows the
    // scene changed, even if the new scene took the old one's memory.
    uint64_t Serial() const { return serial; }

private:
    void Changed(uint32_t slot);

    std::vector<Slot> slots;
    std::vector<uint8_t> changed;  // by slot: already in changes
    std::vector<uint32_t> changes;
    std::vector<uint32_t> freeSlots;
    size_t count = 0;
    uint64_t serial;
};

}  // namespace scoop
