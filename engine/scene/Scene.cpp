/*
 * Runs a scene's life: it owns the node tree, calls component hooks in creation order and tears
 * nodes down at a chosen moment. RegisterBehaviour puts a component on raw-pointer lists, one for
 * each frame hook it may have, and among the pending starts. While the frame passes walk those
 * lists, entries are nulled or flagged as dying, and Compact drops them afterwards. Destruction is
 * queued for FlushDestroyed, which runs the hooks, cleans the lists and then frees.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/scene/Registry.h"

namespace scoop {

Scene::Scene(std::string n, int index) : name(std::move(n)), buildIndex(index) {}

Scene::~Scene() {
    // Hooks run by Unload can still reach the systems, which is why these go last.
    Unload();
    systems.clear();
}

Node* Scene::CreateNode(std::string nodeName, Node* parent) {
    auto node = std::make_unique<Node>(std::move(nodeName));
    if (parent) return parent->AddChild(std::move(node));
    return AddRoot(std::move(node));
}

Node* Scene::AddRoot(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    raw->parent = nullptr;
    raw->Touch();
    // The node joins roots before its scene and activity are set, so code run from those two calls
    // can already find it through the scene.
    roots.push_back(std::move(node));
    if (raw->scene != this) raw->SetSceneRecursive(this);
    raw->RefreshActivity(true);
    return raw;
}

namespace {

// Depth first, a parent before its children and siblings in order. With activeOnly an inactive
// node ends the search of its branch, since nothing below it can be active in the hierarchy.
Node* FindInTree(Node* n, std::string_view name, bool activeOnly) {
    if (activeOnly && !n->ActiveInHierarchy()) return nullptr;
    if (n->name == name) return n;
    for (const auto& c : n->Children()) {
        if (Node* f = FindInTree(c.get(), name, activeOnly)) return f;
    }
    return nullptr;
}

Node* FindTagInTree(Node* n, std::string_view tag) {
    if (!n->ActiveInHierarchy()) return nullptr;
    if (n->tag == tag) return n;
    for (const auto& c : n->Children()) {
        if (Node* f = FindTagInTree(c.get(), tag)) return f;
    }
    return nullptr;
}

void CollectTag(Node* n, std::string_view tag, std::vector<Node*>& out) {
    if (!n->ActiveInHierarchy()) return;
    if (n->tag == tag) out.push_back(n);
    for (const auto& c : n->Children()) CollectTag(c.get(), tag, out);
}

}  // namespace

// For "Canvas/Money" slash is 6, first is "Canvas" and the rest, "Money", is looked up below that
// root. Roots may share a name: when one lacks the rest, the next is tried. Without a slash the
// whole text is a root's name.
Node* Scene::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots) {
        if (r->name != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

Node* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        Node* n = FindPath(nameOrPath);
        return n && n->ActiveInHierarchy() ? n : nullptr;
    }
    for (const auto& r : roots) {
        if (Node* n = FindInTree(r.get(), nameOrPath, true)) return n;
    }
    return nullptr;
}

Node* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& r : roots) {
        if (Node* n = FindTagInTree(r.get(), tag)) return n;
    }
    return nullptr;
}

std::vector<Node*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    for (const auto& r : roots) CollectTag(r.get(), tag, out);
    return out;
}

void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    const int order = system->Order();
    // Goes in before the first system of a higher order, so equal orders keep the order they were
    // added in: with 0, 0, 5 present, a new 0 lands third.
    auto it = std::find_if(systems.begin(), systems.end(),
                           [order](const SystemEntry& e) { return e.system->Order() > order; });
    systems.insert(it, SystemEntry{type, std::move(system)});
}

void Scene::RegisterBehaviour(Behaviour* b) {
    // A component moving in from another scene leaves that scene's index.
    if (b->indexPlace.in) b->indexPlace.in->IndexRemove(b);
    // Numbers only grow, so pendingStarts stays sorted and RunPendingStarts can use a binary
    // search. MayStart reads the number and IndexAdd refuses a component that is not listed, so
    // both are set before those calls.
    b->indexPlace.order = nextOrder++;
    MayStart(*b);
    b->indexPlace.listed = true;
    if (b->node && b->node->ActiveInHierarchy()) IndexAdd(b);
    behaviours.push_back(b);
    // A hook the type does not override would only learn so at its first call.
    const uint8_t lacks = b->type ? b->type->lacksHooks : 0;
    b->MarkLacking(lacks);
    if (!(lacks & Behaviour::kUpdate)) updateList.push_back(b);
    if (!(lacks & Behaviour::kFixedUpdate)) fixedList.push_back(b);
    if (!(lacks & Behaviour::kLateUpdate)) lateList.push_back(b);
    pendingStarts.push_back({b, b->indexPlace.order});
}

void Scene::MayStart(const Behaviour& b) {
    startsMayRun = true;
    startsFrom = std::min(startsFrom, b.indexPlace.order);
}

void Scene::IndexAdd(Behaviour* b) {
    // Refuses while unloading, once forgotten, and when already in an index, so a repeated call
    // does no harm.
    if (unloading || !b->indexPlace.listed || b->indexPlace.in) return;
    index.Add(b);
    b->indexPlace.in = this;
}

void Scene::IndexRemove(Behaviour* b) {
    if (b->indexPlace.in != this) return;
    index.Remove(b);
    b->indexPlace.in = nullptr;
}

void Scene::Forget(Behaviour* b) {
    for (std::vector<Behaviour*>* list : {&behaviours, &updateList, &fixedList, &lateList}) {
        std::replace(list->begin(), list->end(), b, static_cast<Behaviour*>(nullptr));
    }
    for (PendingStart& p : pendingStarts) {
        if (p.behaviour == b) p.behaviour = nullptr;
    }
    IndexRemove(b);
    b->indexPlace.listed = false;
    needsCompact = true;
}

void Scene::Wake(Behaviour* b) {
    MayStart(*b);
    if (!b->lifecycle.awoken) {
        // Set before the call, so that a Wake from inside Awake does not run it twice.
        b->lifecycle.awoken = true;
        b->Awake();
    }
    b->SyncEnabledState();
}

void Scene::Activate() {
    live = true;
    // Awake (and OnEnable) for every component in creation order, then every Start, so
    // each Start sees a fully awake scene.
    for (size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->GetNode()->ActiveInHierarchy()) Wake(b);
    }
    RunPendingStarts();
    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->OnSceneStarted(*this);
}

void Scene::RunPendingStarts() {
    // Nothing can have become ready to start since the last pass unless a component joined,
    // woke or was enabled or activated; those set the flag and say which (so do they inside
    // this pass). The pass goes through the list in creation order from the earliest of them:
    // one that becomes ready behind it waits for the next pass, one ahead of it starts in this.
    if (pendingStarts.empty() || !startsMayRun) return;
    // Both are reset before a Start runs: what a Start makes ready is then noted for the next pass
    // instead of being wiped at the end of this one.
    startsMayRun = false;
    const uint64_t from = std::exchange(startsFrom, UINT64_MAX);
    bool any = false;
    // With orders 4, 7, 9 pending and from at 7, i is 1. If the Start of 7 readies 4 and 9, 9
    // starts in this pass and 4 waits.
    size_t i = static_cast<size_t>(
        std::lower_bound(pendingStarts.begin(), pendingStarts.end(), from,
                         [](const PendingStart& p, uint64_t order) { return p.order < order; }) -
        pendingStarts.begin());
    for (; i < pendingStarts.size(); ++i) {
        Behaviour* b = pendingStarts[i].behaviour;
        if (!b) continue;
        if (b->lifecycle.started || b->lifecycle.dying) {
            pendingStarts[i].behaviour = nullptr;
            any = true;
            continue;
        }
        // The entry is cleared and the flag set before Start, which may append to pendingStarts
        // and move its storage; b is a copy, so it survives that. An entry that is not ready stays
        // in the list.
        if (b->lifecycle.awoken && b->IsActiveAndEnabled()) {
            pendingStarts[i].behaviour = nullptr;
            any = true;
            b->lifecycle.started = true;
            b->Start();
        }
    }
    if (any) {
        pendingStarts.erase(std::remove_if(pendingStarts.begin(), pendingStarts.end(),
                                           [](const PendingStart& p) { return p.behaviour == nullptr; }),
                            pendingStarts.end());
    }
}

// A component that has not started is passed over, so Start comes before its first update hook.
// The state is asked at each entry because an earlier hook may have changed it.
template <class Fn>
void Scene::Tick(std::vector<Behaviour*>& list, Behaviour::Hook hook, Fn&& call) {
    // Index loop: hooks may add components (they append and wait for their Start).
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b || !b->lifecycle.started || b->lifecycle.dying || !b->IsActiveAndEnabled()) continue;
        call(b);
        // A component that turns out during the call to lack the hook is dropped from this list by
        // Compact, not here, where the loop still counts by index.
        if (b->Lacks(hook)) needsCompact = true;
    }
}

void Scene::FixedUpdate(float dt) {
    RunPendingStarts();
    Tick(fixedList, Behaviour::kFixedUpdate, [](Behaviour* b) { b->FixedUpdate(); });
    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->FixedStep(*this, dt);
}

void Scene::Update(float dt) {
    // Systems go before the pending starts, so what they add or enable here can start and update
    // in the same frame.
    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->BeforeUpdate(*this, dt);
    RunPendingStarts();
    Tick(updateList, Behaviour::kUpdate, [](Behaviour* b) { b->Update(); });
}

void Scene::Animate(float dt) {
    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->Animate(*this, dt);
}

void Scene::LateUpdate() {
    Tick(lateList, Behaviour::kLateUpdate, [](Behaviour* b) { b->LateUpdate(); });
    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->EndOfFrame(*this);
    if (needsCompact) Compact();
}

void Scene::RequestDestroy(Node* node) {
    if (!node || node->destroyRequested) return;
    node->destroyRequested = true;
    destroyQueue.push_back(node);
}

void Scene::RequestDestroy(Behaviour* component) {
    if (!component) return;
    componentDestroyQueue.push_back(component);
}

void Scene::DisableTree(Node* node) {
    // Index loops: OnDisable may add components or children to the dying node.
    if (node->activeInHierarchy) {
        // Cleared first, so that SyncEnabledState finds the node already off.
        node->activeInHierarchy = false;
        for (size_t i = 0; i < node->components.size(); ++i) {
            Behaviour* c = node->components[i].get();
            IndexRemove(c);
            c->SyncEnabledState();
            RoutineScheduler::StopAllOf(c->GetHandle());
        }
    }
    for (size_t i = 0; i < node->children.size(); ++i) DisableTree(node->children[i].get());
}

// Goes from the leaves up: children get OnDestroy before the components of their parent. A
// component that was not awoken gets no OnDestroy, and dying is set before the call so it is not
// repeated.
void Scene::CallOnDestroy(Node* node) {
    node->dying = true;
    for (size_t i = 0; i < node->children.size(); ++i) CallOnDestroy(node->children[i].get());
    for (size_t i = 0; i < node->components.size(); ++i) {
        Behaviour* c = node->components[i].get();
        if (c->lifecycle.dying) continue;
        c->lifecycle.dying = true;
        if (c->lifecycle.awoken) c->OnDestroy();
        RoutineScheduler::StopAllOf(c->GetHandle());
    }
}

// Flags without calling hooks, for what was added to the subtree after CallOnDestroy had passed.
void Scene::MarkDying(Node* node) {
    node->dying = true;
    for (auto& c : node->components) c->lifecycle.dying = true;
    for (auto& ch : node->children) MarkDying(ch.get());
}

// Has to run before dying components are freed, since the lists hold bare pointers. remove_if
// keeps the order of what stays, which the search in pendingStarts depends on.
void Scene::Compact() {
    auto prune = [](std::vector<Behaviour*>& list, auto&& drop) {
        list.erase(std::remove_if(list.begin(), list.end(), drop), list.end());
    };
    auto dead = [](Behaviour* b) { return b == nullptr || b->lifecycle.dying; };
    prune(behaviours, [this](Behaviour* b) {
        if (b && b->lifecycle.dying) {
            b->indexPlace.listed = false;
            IndexRemove(b);
        }
        return b == nullptr || b->lifecycle.dying;
    });
    prune(updateList, [](Behaviour* b) { return b == nullptr || b->lifecycle.dying || b->Lacks(Behaviour::kUpdate); });
    prune(fixedList, [](Behaviour* b) { return b == nullptr || b->lifecycle.dying || b->Lacks(Behaviour::kFixedUpdate); });
    prune(lateList, [](Behaviour* b) { return b == nullptr || b->lifecycle.dying || b->Lacks(Behaviour::kLateUpdate); });
    pendingStarts.erase(std::remove_if(pendingStarts.begin(), pendingStarts.end(),
                                       [&](const PendingStart& p) { return dead(p.behaviour); }),
                        pendingStarts.end());
    needsCompact = false;
}

void Scene::FlushDestroyed() {
    std::vector<Ref<Node>> nodes;
    std::vector<Ref<Behaviour>> comps;
    // Hooks may ask for more destructions; these land in the emptied queues and get another round.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        nodes.swap(destroyQueue);
        comps.swap(componentDestroyQueue);
        destroyQueue.clear();
        componentDestroyQueue.clear();

        for (auto& ref : comps) {
            Behaviour* c = ref.Get();
            if (!c || c->lifecycle.dying) continue;
            c->SetEnabled(false);
            c->lifecycle.dying = true;
            if (c->lifecycle.awoken) c->OnDestroy();
            RoutineScheduler::StopAllOf(c->GetHandle());
        }
        for (auto& ref : nodes) {
            Node* n = ref.Get();
            if (!n || n->dying) continue;
            DisableTree(n);
            CallOnDestroy(n);
        }
        // What the hooks added to a dying subtree dies with it; it must leave the tick lists too.
        for (auto& ref : nodes) {
            if (Node* n = ref.Get()) MarkDying(n);
        }
        Compact();
        // Resolve again: a node may already be gone with an ancestor deleted before it.
        for (auto& ref : comps) {
            Behaviour* c = ref.Get();
            if (c && c->node) c->node->DetachComponent(c);
        }
        for (auto& ref : nodes) {
            Node* n = ref.Get();
            if (!n) continue;
            if (n->parent) {
                n->parent->DetachChild(n);
            } else {
                auto it = std::find_if(roots.begin(), roots.end(), [n](const auto& r) { return r.get() == n; });
                if (it != roots.end()) roots.erase(it);
            }
        }
        nodes.clear();
        comps.clear();
    }
}

void Scene::Unload() {
    // The destructor calls this again after an explicit unload; the flag also makes IndexAdd
    // refuse what the hooks below still create.
    if (unloading) return;
    unloading = true;
    live = false;
    // The index empties at once rather than one component at a time as the tree deactivates.
    for (Behaviour* b : behaviours) {
        if (b) {
            b->indexPlace.listed = false;
            if (b->indexPlace.in == this) b->indexPlace.in = nullptr;
        }
    }
    index.Clear();
    // Index loops: OnDisable and OnDestroy may still create nodes; those die with the rest.
    for (size_t i = 0; i < roots.size(); ++i) DisableTree(roots[i].get());
    for (size_t i = 0; i < roots.size(); ++i) CallOnDestroy(roots[i].get());
    // Pending requests are dropped, since their targets go with the roots. The pointer lists are
    // emptied before the roots free what they point to.
    destroyQueue.clear();
    componentDestroyQueue.clear();
    behaviours.clear();
    updateList.clear();
    fixedList.clear();
    lateList.clear();
    pendingStarts.clear();
    roots.clear();
}

}  // namespace scoop
