#include "engine/physics/TriggerWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include <btBulletCollisionCommon.h>

#include "engine/core/Debug.h"

namespace scoop {

namespace {

// Broadphase groups: a trigger pairs with anything, a plain collider only with triggers, so two
// plain colliders never even become a broadphase pair.
constexpr int TriggerGroup = 1 << 0;
constexpr int ColliderGroup = 1 << 1;

int GroupOf(bool isTrigger) {
    return isTrigger ? TriggerGroup : ColliderGroup;
}
int MaskOf(bool isTrigger) {
    return isTrigger ? (TriggerGroup | ColliderGroup) : TriggerGroup;
}

btVector3 ToBullet(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 FromBullet(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}

// The collision world as triggers use it: bounds are brought up to date only for what moved
// (TriggerWorld::Step does that), never by sweeping every object each step, since nothing ever
// sleeps in a world without dynamics.
class MovedOnlyCollisionWorld : public btCollisionWorld {
public:
    using btCollisionWorld::btCollisionWorld;
    void updateAabbs() override {}
};

// Still colliders (lying trash, houses, zones) must not cost anything per step. Bullet's tree
// broadphase keeps two trees: what moved lately, and a fixed tree that proxies move to once
// they stop. With deferred collision it pairs only the moving tree with itself and with the
// fixed one once a step, instead of searching both trees for every proxy that is added or moved.
std::unique_ptr<btDbvtBroadphase> MakeBroadphase() {
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->m_deferedcollide = true;
    return broadphase;
}

// A pair neither side of which has changed since the step that last looked at it keeps that
// step's contact points: the same shapes at the same places give the same points, and most
// pairs lie still (trash in its zone, houses beside the road). The object's second user index
// holds the step before which it last changed (see TriggerWorld::WriteShape); the manifolds of
// the pairs looked at again are cleared first, so only points found now count.
void NearUnlessStill(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (pair.m_algorithm != nullptr) {
        if (a->getUserIndex2() < info.m_stepCount && b->getUserIndex2() < info.m_stepCount) {
            return;
        }
        static btManifoldArray manifolds;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) {
            manifolds[i]->clearManifold();
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// A fixed pseudo-random rank, so that proxies added together enter the trees in an order
// unrelated to their positions: Bullet's tree grows one level per leaf when leaves arrive
// sorted along a row, as a level's trash does.
uint64_t Scatter(uint64_t v) {
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdull;
    v ^= v >> 33;
    v *= 0xc4ceb9fe1a85ec53ull;
    return v ^ (v >> 33);
}

void LogMisuse(const char* operation, ColliderId id, const char* problem) {
    Debug::Log(std::string("TriggerWorld::") + operation + ": collider " + std::to_string(id) + " " +
               problem);
}

}  // namespace

TriggerWorld::TriggerWorld()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(MakeBroadphase()),
      world(std::make_unique<MovedOnlyCollisionWorld>(dispatcher.get(), broadphase.get(), configuration.get())) {
    world->setForceUpdateAllAabbs(false);
    dispatcher->setNearCallback(&NearUnlessStill);
}

TriggerWorld::~TriggerWorld() {
    // The world's destructor touches every object still in it, so take them out first.
    for (Slot& slot : slots) {
        if (slot.alive && slot.inWorld) {
            world->removeCollisionObject(slot.object.get());
        }
    }
    slots.clear();
    world.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

void TriggerWorld::AddBox(ColliderId id, bool isTrigger, glm::vec3 center, glm::vec3 size) {
    Add(id, isTrigger, ShapeKind::Box, center, size, 0.0f);
}

void TriggerWorld::AddSphere(ColliderId id, bool isTrigger, glm::vec3 center, float radius) {
    Add(id, isTrigger, ShapeKind::Sphere, center, glm::vec3(0.0f), radius);
}

void TriggerWorld::Add(ColliderId id, bool isTrigger, ShapeKind kind, glm::vec3 center, glm::vec3 size,
                       float radius) {
    if (id == 0) {
        LogMisuse("Add", id, "is not a valid id");
        return;
    }
    if (slotById.count(id) != 0) {
        LogMisuse("Add", id, "already exists");
        return;
    }
    uint32_t index;
    if (freeSlots.empty()) {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    } else {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    Slot& slot = slots[index];
    slot = Slot{};
    slot.id = id;
    slot.order = nextSerial++;
    slot.kind = kind;
    slot.center = center;
    slot.size = size;
    slot.radius = radius;
    slot.isTrigger = isTrigger;
    slot.alive = true;
    if (kind == ShapeKind::Box) {
        auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
        // Bullet keeps a box's margin inside its extents and rounds its corners by it; with no
        // dynamics here there is nothing the margin helps, so boxes are exact.
        box->setMargin(0.0f);
        slot.shape = std::move(box);
    } else {
        slot.shape = std::make_unique<btSphereShape>(0.5f);
    }
    slot.object = std::make_unique<btCollisionObject>();
    slot.object->setCollisionShape(slot.shape.get());
    slot.object->setUserIndex(static_cast<int>(index));
    WriteShape(slot);
    slotById.emplace(id, index);
    EnterWorld(index);
}

void TriggerWorld::Remove(ColliderId id) {
    Slot* slot = Find(id, "Remove");
    if (slot == nullptr) {
        return;
    }
    LeaveWorld(*slot);
    uint32_t index = static_cast<uint32_t>(slot - slots.data());
    slot->object.reset();
    slot->shape.reset();
    slot->alive = false;
    slot->dirty = false;
    slotById.erase(id);
    freeSlots.push_back(index);
}

void TriggerWorld::SetBox(ColliderId id, glm::vec3 center, glm::vec3 size) {
    Slot* slot = Find(id, "SetBox");
    if (slot == nullptr) {
        return;
    }
    if (slot->kind != ShapeKind::Box) {
        LogMisuse("SetBox", id, "is not a box");
        return;
    }
    if (slot->center == center && slot->size == size) {
        return;
    }
    slot->center = center;
    slot->size = size;
    WriteShape(*slot);
    MarkDirty(static_cast<uint32_t>(slot - slots.data()));
}

void TriggerWorld::SetSphere(ColliderId id, glm::vec3 center, float radius) {
    Slot* slot = Find(id, "SetSphere");
    if (slot == nullptr) {
        return;
    }
    if (slot->kind != ShapeKind::Sphere) {
        LogMisuse("SetSphere", id, "is not a sphere");
        return;
    }
    if (slot->center == center && slot->radius == radius) {
        return;
    }
    slot->center = center;
    slot->radius = radius;
    WriteShape(*slot);
    MarkDirty(static_cast<uint32_t>(slot - slots.data()));
}

void TriggerWorld::SetIsTrigger(ColliderId id, bool isTrigger) {
    Slot* slot = Find(id, "SetIsTrigger");
    if (slot == nullptr || slot->isTrigger == isTrigger) {
        return;
    }
    // The broadphase reads group and mask only when a proxy is made. The life stays, so a
    // contact that still qualifies carries on as Stay.
    bool inWorld = slot->inWorld;
    if (inWorld) {
        world->removeCollisionObject(slot->object.get());
    }
    slot->isTrigger = isTrigger;
    if (inWorld) {
        AddToBullet(*slot);
    }
}

void TriggerWorld::SetEnabled(ColliderId id, bool enabled) {
    Slot* slot = Find(id, "SetEnabled");
    if (slot == nullptr || slot->enabled == enabled) {
        return;
    }
    uint32_t index = static_cast<uint32_t>(slot - slots.data());
    if (enabled) {
        slot->enabled = true;
        EnterWorld(index);
    } else {
        LeaveWorld(*slot);
        slot->enabled = false;
    }
}

void TriggerWorld::SetTransform(ColliderId id, glm::vec3 position, glm::quat rotation, glm::vec3 lossyScale) {
    Slot* slot = Find(id, "SetTransform");
    if (slot == nullptr) {
        return;
    }
    if (slot->position == position && slot->rotation == rotation && slot->scale == lossyScale) {
        return;
    }
    slot->position = position;
    slot->rotation = rotation;
    slot->scale = lossyScale;
    WriteShape(*slot);
    MarkDirty(static_cast<uint32_t>(slot - slots.data()));
}

const std::vector<TriggerEvent>& TriggerWorld::Step() {
    for (uint32_t index : dirtySlots) {
        Slot& slot = slots[index];
        // Entries of removed slots stay queued with the flag cleared.
        if (slot.dirty) {
            slot.dirty = false;
            if (slot.inWorld) {
                world->updateSingleAabb(slot.object.get());
            }
        }
    }
    dirtySlots.clear();
    // Colliders that entered since the last step join Bullet's world now, in scattered order
    // (after the moved ones, so that the trees' lists keep that order too).
    entering.erase(std::remove_if(entering.begin(), entering.end(),
                                  [this](uint32_t i) { return !slots[i].alive || !slots[i].enabled || slots[i].inWorld; }),
                   entering.end());
    std::sort(entering.begin(), entering.end(), [this](uint32_t a, uint32_t b) {
        return Scatter(slots[a].life) < Scatter(slots[b].life);
    });
    for (uint32_t index : entering) {
        // A collider disabled and enabled again since the last step is queued twice.
        if (!slots[index].inWorld) {
            AddToBullet(slots[index]);
        }
    }
    entering.clear();

    world->computeOverlappingPairs();
    // Pairs whose bounds parted may linger in the cache; their points are looked at again like
    // any other pair's (NearUnlessStill).
    world->getDispatchInfo().m_stepCount = ++stepCount;
    dispatcher->dispatchAllCollisionPairs(broadphase->getOverlappingPairCache(), world->getDispatchInfo(),
                                          dispatcher.get());

    std::swap(contacts, previousContacts);
    CollectContacts();

    pending.clear();
    auto before = [](const Contact& a, const Contact& b) {
        return std::tie(a.lifeA, a.lifeB) < std::tie(b.lifeA, b.lifeB);
    };
    auto now = contacts.begin();
    auto then = previousContacts.begin();
    while (now != contacts.end() || then != previousContacts.end()) {
        if (then == previousContacts.end() || (now != contacts.end() && before(*now, *then))) {
            Emit(TriggerEvent::Kind::Enter, *now++);
        } else if (now == contacts.end() || before(*then, *now)) {
            Emit(TriggerEvent::Kind::Exit, *then++);
        } else {
            Emit(TriggerEvent::Kind::Stay, *now);
            ++now;
            ++then;
        }
    }
    std::sort(pending.begin(), pending.end(), [](const PendingEvent& a, const PendingEvent& b) {
        return std::tie(a.kind, a.selfOrder, a.otherOrder) < std::tie(b.kind, b.selfOrder, b.otherOrder);
    });
    events.clear();
    for (const PendingEvent& p : pending) {
        events.push_back(p.event);
    }
    return events;
}

void TriggerWorld::CollectContacts() {
    contacts.clear();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        bool touching = false;
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
            // Points just apart are kept too; touching counts as overlapping.
            touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
        }
        if (!touching) {
            continue;
        }
        uint32_t a = static_cast<uint32_t>(manifold->getBody0()->getUserIndex());
        uint32_t b = static_cast<uint32_t>(manifold->getBody1()->getUserIndex());
        if (slots[b].life < slots[a].life) {
            std::swap(a, b);
        }
        const Slot& sa = slots[a];
        const Slot& sb = slots[b];
        contacts.push_back(Contact{sa.life, sb.life, sa.order, sb.order, a, b, sa.id, sb.id});
    }
    std::sort(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) {
        return std::tie(x.lifeA, x.lifeB) < std::tie(y.lifeA, y.lifeB);
    });
    contacts.erase(std::unique(contacts.begin(), contacts.end(),
                               [](const Contact& x, const Contact& y) {
                                   return x.lifeA == y.lifeA && x.lifeB == y.lifeB;
                               }),
                   contacts.end());
}

void TriggerWorld::Emit(TriggerEvent::Kind kind, const Contact& contact) {
    // A removed collider's slot is dead or holds a newer collider; its side hears nothing.
    auto exists = [this](uint32_t slot, uint64_t order) {
        return slots[slot].alive && slots[slot].order == order;
    };
    if (exists(contact.slotA, contact.orderA)) {
        pending.push_back(
            PendingEvent{kind, contact.orderA, contact.orderB, {kind, contact.idA, contact.idB}});
    }
    if (exists(contact.slotB, contact.orderB)) {
        pending.push_back(
            PendingEvent{kind, contact.orderB, contact.orderA, {kind, contact.idB, contact.idA}});
    }
}

bool TriggerWorld::Contains(ColliderId id) const {
    return Find(id) != nullptr;
}

Aabb TriggerWorld::WorldBounds(ColliderId id) const {
    const Slot* slot = Find(id);
    if (slot == nullptr) {
        LogMisuse("WorldBounds", id, "does not exist");
        return Aabb{};
    }
    btVector3 min;
    btVector3 max;
    slot->shape->getAabb(slot->object->getWorldTransform(), min, max);
    return Aabb{FromBullet(min), FromBullet(max)};
}

bool TriggerWorld::Overlaps(ColliderId a, ColliderId b) const {
    const Slot* sa = Find(a);
    const Slot* sb = Find(b);
    if (sa == nullptr || sb == nullptr) {
        return false;
    }
    uint64_t lifeA = std::min(sa->life, sb->life);
    uint64_t lifeB = std::max(sa->life, sb->life);
    auto it = std::lower_bound(contacts.begin(), contacts.end(), std::make_tuple(lifeA, lifeB),
                               [](const Contact& c, const std::tuple<uint64_t, uint64_t>& key) {
                                   return std::tie(c.lifeA, c.lifeB) < key;
                               });
    return it != contacts.end() && it->lifeA == lifeA && it->lifeB == lifeB;
}

TriggerWorld::Slot* TriggerWorld::Find(ColliderId id, const char* operation) {
    auto it = slotById.find(id);
    if (it == slotById.end()) {
        LogMisuse(operation, id, "does not exist");
        return nullptr;
    }
    return &slots[it->second];
}

const TriggerWorld::Slot* TriggerWorld::Find(ColliderId id) const {
    auto it = slotById.find(id);
    return it == slotById.end() ? nullptr : &slots[it->second];
}

void TriggerWorld::EnterWorld(uint32_t slotIndex) {
    Slot& slot = slots[slotIndex];
    slot.life = nextSerial++;
    // Pairs are only looked for in Step, so joining Bullet's world can wait until then.
    entering.push_back(slotIndex);
    slot.dirty = false;
}

void TriggerWorld::AddToBullet(Slot& slot) {
    // Adding computes the proxy's bounds from the current transform; updating them at once
    // widens them by the contact threshold, as for every moved collider.
    world->addCollisionObject(slot.object.get(), GroupOf(slot.isTrigger), MaskOf(slot.isTrigger));
    slot.object->setUserIndex2(stepCount + 1);
    world->updateSingleAabb(slot.object.get());
    slot.inWorld = true;
}

void TriggerWorld::LeaveWorld(Slot& slot) {
    if (slot.inWorld) {
        world->removeCollisionObject(slot.object.get());
        slot.inWorld = false;
    }
}

void TriggerWorld::WriteShape(Slot& slot) const {
    glm::vec3 absScale = glm::abs(slot.scale);
    if (slot.kind == ShapeKind::Box) {
        // Margin is zero, so the implicit dimensions are the half extents themselves.
        slot.shape->setImplicitShapeDimensions(ToBullet(0.5f * slot.size * absScale));
    } else {
        float maxScale = std::max(absScale.x, std::max(absScale.y, absScale.z));
        static_cast<btSphereShape*>(slot.shape.get())->setUnscaledRadius(slot.radius * maxScale);
    }
    glm::vec3 origin = slot.position + slot.rotation * (slot.center * slot.scale);
    btTransform transform(btQuaternion(slot.rotation.x, slot.rotation.y, slot.rotation.z, slot.rotation.w),
                          ToBullet(origin));
    slot.object->setWorldTransform(transform);
    // Changed before the next step: its pairs are looked at then (NearUnlessStill).
    slot.object->setUserIndex2(stepCount + 1);
}

void TriggerWorld::MarkDirty(uint32_t slotIndex) {
    Slot& slot = slots[slotIndex];
    if (!slot.dirty) {
        slot.dirty = true;
        dirtySlots.push_back(slotIndex);
    }
}

}  // namespace scoop
