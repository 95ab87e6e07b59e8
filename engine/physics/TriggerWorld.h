#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Aabb.h"
#include "engine/physics/TriggerEvent.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionWorld;
class btConvexInternalShape;

namespace scoop {

// Trigger volumes on Bullet's collision world: boxes and spheres placed from node transforms,
// overlaps found exactly (no bounding-box approximations), reported as enter/stay/exit after
// each step. No dynamics. The collider components own one entry each, keyed by their own id.
//
// A pair reports when at least one side is a trigger and both are enabled. Events of a step come
// sorted: exits, then enters, then stays; within a kind by the self collider's registration
// order, then the other's. Bullet's pair order never shows through.
class TriggerWorld {
public:
    TriggerWorld();
    ~TriggerWorld();
    TriggerWorld(const TriggerWorld&) = delete;
    TriggerWorld& operator=(const TriggerWorld&) = delete;

    // Shapes are in the node's local space: centre offset and full size (or radius), before the
    // node's scale. A new collider is enabled and sits at the origin until SetTransform.
    void AddBox(ColliderId id, bool isTrigger, glm::vec3 center, glm::vec3 size);
    void AddSphere(ColliderId id, bool isTrigger, glm::vec3 center, float radius);
    // Pairs it was in end at the next Step: the other side gets Exit; the removed side gets
    // nothing (its owner is gone, and its id may already name a new collider).
    void Remove(ColliderId id);

    void SetBox(ColliderId id, glm::vec3 center, glm::vec3 size);
    void SetSphere(ColliderId id, glm::vec3 center, float radius);
    void SetIsTrigger(ColliderId id, bool isTrigger);
    // A disabled collider is in no pair: both sides get Exit at the next Step. Disabling and
    // enabling between two steps still ends the old contact (Exit, then Enter).
    void SetEnabled(ColliderId id, bool enabled);
    // World placement of the collider's node. Cheap when nothing changed, so it can be called
    // for every collider every step; only changed ones get their bounds recomputed.
    void SetTransform(ColliderId id, glm::vec3 position, glm::quat rotation, glm::vec3 lossyScale);

    // Brings the broadphase up to date, finds this step's overlaps and returns the events.
    // The returned list is valid until the next Step.
    const std::vector<TriggerEvent>& Step();

    bool Contains(ColliderId id) const;
    // Exact world bounds of the shape at its latest transform (no Step needed).
    Aabb WorldBounds(ColliderId id) const;
    // Whether the last Step found the two overlapping, for pairs that report events.
    bool Overlaps(ColliderId a, ColliderId b) const;

private:
    enum class ShapeKind : uint8_t { Box, Sphere };

    struct Slot {
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btConvexInternalShape> shape;
        ColliderId id = 0;
        // Unique per AddBox/AddSphere; orders the events.
        uint64_t order = 0;
        // Unique per stretch of being in the world; identifies a contact across steps, so a
        // collider removed and re-added, or disabled and re-enabled, starts new contacts.
        uint64_t life = 0;
        ShapeKind kind = ShapeKind::Box;
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        float radius = 0.5f;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        bool isTrigger = false;
        bool enabled = true;
        bool alive = false;
        // Queued in dirtySlots; its broadphase bounds are stale.
        bool dirty = false;
        // In Bullet's world (an enabled collider joins it at the next Step).
        bool inWorld = false;
    };

    // Held by value across steps: never Bullet pointers. Side A has the smaller life.
    struct Contact {
        uint64_t lifeA, lifeB;
        uint64_t orderA, orderB;
        uint32_t slotA, slotB;
        ColliderId idA, idB;
    };

    struct PendingEvent {
        TriggerEvent::Kind kind;
        uint64_t selfOrder, otherOrder;
        TriggerEvent event;
    };

    void Add(ColliderId id, bool isTrigger, ShapeKind kind, glm::vec3 center, glm::vec3 size, float radius);
    Slot* Find(ColliderId id, const char* operation);
    const Slot* Find(ColliderId id) const;
    void EnterWorld(uint32_t slotIndex);
    void LeaveWorld(Slot& slot);
    void AddToBullet(Slot& slot);
    // Writes the Bullet transform and shape dimensions from the slot's fields.
    void WriteShape(Slot& slot) const;
    void MarkDirty(uint32_t slotIndex);
    void CollectContacts();
    void Emit(TriggerEvent::Kind kind, const Contact& contact);

    std::unique_ptr<btCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btCollisionWorld> world;

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::unordered_map<ColliderId, uint32_t> slotById;
    std::vector<uint32_t> dirtySlots;
    std::vector<uint32_t> entering;  // slots to add to Bullet's world at the next Step
    uint64_t nextSerial = 1;
    int stepCount = 0;  // Steps taken (Bullet's dispatch info carries it to NearUnlessStill)

    // Sorted by (lifeA, lifeB); swapped each step so their storage is reused.
    std::vector<Contact> contacts;
    std::vector<Contact> previousContacts;
    std::vector<PendingEvent> pending;
    std::vector<TriggerEvent> events;
};

}  // namespace scoop
