#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentIndex.h"
#include "engine/scene/Node.h"

namespace scoop {

class Scene;

// An engine system living with a scene (triggers, navigation, animation, UI). Systems are
// created on first use and called at fixed points of the frame.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every FixedUpdate of one fixed step; lower order runs first.
    virtual void FixedStep(Scene& /*scene*/, float /*dt*/) {}
    // Before the update pass (after input).
    virtual void BeforeUpdate(Scene& /*scene*/, float /*dt*/) {}
    // After routines resume: animators advance here.
    virtual void Animate(Scene& /*scene*/, float /*dt*/) {}
    // After LateUpdate, before destruction.
    virtual void EndOfFrame(Scene& /*scene*/) {}
    // Once, after every Awake and Start of a loaded scene.
    virtual void OnSceneStarted(Scene& /*scene*/) {}
    virtual int Order() const { return 0; }
};

// A loaded scene: root nodes, every component in creation order, the systems, and the
// queue of destructions that take effect at the end of the frame.
class Scene {
public:
    explicit Scene(std::string name = "Scene", int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    // The file the scene was loaded from; empty for a scene built in code. Data baked from the
    // scene at content time (its navigation mesh) lies beside it.
    const std::filesystem::path& SourceFile() const { return sourceFile; }
    void SetSourceFile(std::filesystem::path file) { sourceFile = std::move(file); }
    int BuildIndex() const { return buildIndex; }
    float FixedTimeStep() const { return fixedTimeStep; }
    void SetFixedTimeStep(float s) { fixedTimeStep = s; }

    // Creates a node at the root, or as the last child of parent.
    Node* CreateNode(std::string nodeName, Node* parent = nullptr);
    Node* AddRoot(std::unique_ptr<Node> node);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return roots; }

    // First node active in the hierarchy with this name, in hierarchy order. A name with
    // slashes is a path from a root ("Canvas/Money").
    Node* Find(std::string_view nameOrPath) const;
    // Like Find but also reaches inactive nodes; for loaders and tools.
    Node* FindPath(std::string_view path) const;
    Node* FindWithTag(std::string_view tag) const;
    std::vector<Node*> FindAllWithTag(std::string_view tag) const;
    // Components on nodes active in the hierarchy, in creation order, from the scene's index:
    // the cost is that of what is found.
    template <class T>
    T* FindComponent() const {
        return index.First<T>();
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        index.All<T>(out);
        return out;
    }
    // The same into a list the caller keeps, so that a frame need not allocate.
    template <class T>
    void FindComponents(std::vector<T*>& out) const {
        out.clear();
        index.All<T>(out);
    }
    // How many components the index holds (those on active nodes); for tests.
    size_t IndexedCount() const { return index.Size(); }

    template <class T>
    T& GetSystem() {
        for (auto& s : systems) {
            if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.system);
        }
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        AddSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& s : systems) {
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        }
        return nullptr;
    }

    // True once the scene has been started: components added later wake at once.
    bool IsLive() const { return live; }
    // Wakes every component of a freshly loaded scene (Awake, OnEnable), then starts them.
    void Activate();

    // The frame's passes (called by the engine loop).
    void RunPendingStarts();
    void FixedUpdate(float dt);
    void Update(float dt);
    void Animate(float dt);
    void LateUpdate();
    // Applies requested destructions: children first, OnDestroy, references cleared.
    void FlushDestroyed();
    // Destroys everything, as when the scene is unloaded.
    void Unload();

    void RequestDestroy(Node* node);
    void RequestDestroy(Behaviour* component);
    size_t PendingDestroyCount() const { return destroyQueue.size() + componentDestroyQueue.size(); }

    // Engine internals: component bookkeeping.
    void RegisterBehaviour(Behaviour* b);
    void Wake(Behaviour* b);
    // Keeps the component index in step with a component's node becoming active or not.
    void IndexAdd(Behaviour* b);
    void IndexRemove(Behaviour* b);
    // Takes a component off every list of the scene (Node::DetachComponent). Its places are
    // emptied rather than erased, so a pass running over a list skips nothing else.
    void Forget(Behaviour* b);
    size_t BehaviourCount() const { return behaviours.size(); }

private:
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };
    void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
    void DestroyNodeNow(Node* node);
    void CallOnDestroy(Node* node);
    void DisableTree(Node* node);
    void MarkDying(Node* node);
    void Compact();
    template <class Fn>
    void Tick(std::vector<Behaviour*>& list, Behaviour::Hook hook, Fn&& call);

    std::string name;
    std::filesystem::path sourceFile;
    int buildIndex;
    float fixedTimeStep = 0.02f;
    bool live = false;
    bool unloading = false;
    std::vector<std::unique_ptr<Node>> roots;
    std::vector<Behaviour*> behaviours;  // creation order; pruned when destroyed
    // Those of behaviours whose nodes are active in the hierarchy, by type; mutable because a
    // first query of a type decides which lists answer it.
    mutable ComponentIndex index;
    uint64_t nextOrder = 1;
    std::vector<Behaviour*> updateList;
    std::vector<Behaviour*> fixedList;
    std::vector<Behaviour*> lateList;
    // Components not started yet, in creation order, each with its creation order (kept when
    // the entry is cleared, so the list can be searched by it).
    struct PendingStart {
        Behaviour* behaviour;
        uint64_t order;
    };
    std::vector<PendingStart> pendingStarts;
    std::vector<Ref<Node>> destroyQueue;
    std::vector<Ref<Behaviour>> componentDestroyQueue;
    std::vector<SystemEntry> systems;
    bool needsCompact = false;
    bool startsMayRun = false;  // see RunPendingStarts
    // The earliest creation order among the components that may have become ready to start
    // since the last pass: entries before it cannot have, and the pass starts there.
    uint64_t startsFrom = UINT64_MAX;
    void MayStart(const Behaviour& b);

    friend class Node;
    friend class Behaviour;
};

}  // namespace scoop
