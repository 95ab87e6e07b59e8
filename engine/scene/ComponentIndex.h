#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace scoop {

// The components of one scene whose nodes are active in the hierarchy, kept by their exact
// type, each list in creation order. A lookup by a type gathers the lists of every type that
// derives from it (decided once per pair with a dynamic_cast on a member), so finding costs
// what is found rather than a cast of every component of the scene.
//
// The scene keeps the index exact: it adds a component when it joins the scene's list on an
// active node or its node becomes active, and removes it when its node becomes inactive or it
// leaves the list (destroyed at the end of the frame, scene unloaded).
class ComponentIndex {
public:
    using Probe = bool (*)(Behaviour*);

    void Add(Behaviour* b);
    void Remove(Behaviour* b);
    void Clear();
    size_t Size() const { return count; }

    template <class T>
    T* First() {
        const std::vector<uint32_t>& matching = Matching(QueryId<T>(), &IsA<T>);
        const Entry* best = nullptr;
        for (uint32_t id : matching) {
            const Bucket& bucket = buckets[id];
            if (bucket.head == bucket.entries.size()) continue;
            const Entry& e = bucket.entries[bucket.head];
            if (!best || e.order < best->order) best = &e;
        }
        return best ? Cast<T>(best->component) : nullptr;
    }

    template <class T>
    void All(std::vector<T*>& out) {
        const std::vector<uint32_t>& matching = Matching(QueryId<T>(), &IsA<T>);
        if (matching.size() == 1) {
            const Bucket& bucket = buckets[matching[0]];
            out.reserve(bucket.entries.size() - bucket.head - bucket.holes);
            for (size_t i = bucket.head; i < bucket.entries.size(); ++i) {
                if (Behaviour* b = bucket.entries[i].component) out.push_back(Cast<T>(b));
            }
            return;
        }
        // Several derived types: their lists merged back into creation order.
        std::vector<Entry>& merged = scratch;
        merged.clear();
        for (uint32_t id : matching) {
            const Bucket& bucket = buckets[id];
            for (size_t i = bucket.head; i < bucket.entries.size(); ++i) {
                if (bucket.entries[i].component) merged.push_back(bucket.entries[i]);
            }
        }
        std::sort(merged.begin(), merged.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
        out.reserve(merged.size());
        for (const Entry& e : merged) out.push_back(Cast<T>(e.component));
    }

private:
    struct Entry {
        uint64_t order;          // the component's place in the scene's creation order
        Behaviour* component;    // null: removed, not yet compacted away
    };
    struct Bucket {
        std::vector<Entry> entries;  // ascending order
        size_t head = 0;             // first live entry (or entries.size())
        size_t holes = 0;            // removed entries after head
        size_t testedQueries = 0;    // how many of queryOrder were decided for this type
    };
    struct Query {
        Probe probe = nullptr;
        std::vector<uint32_t> buckets;
    };

    template <class T>
    static bool IsA(Behaviour* b) {
        return dynamic_cast<T*>(b) != nullptr;
    }
    template <class T>
    static T* Cast(Behaviour* b) {
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            return static_cast<T*>(b);
        } else {
            return dynamic_cast<T*>(b);
        }
    }
    // One id per queried type for the whole process, so a scene finds its query by indexing.
    static size_t NextQueryId();
    template <class T>
    static size_t QueryId() {
        static const size_t id = NextQueryId();
        return id;
    }

    const std::vector<uint32_t>& Matching(size_t queryId, Probe probe);
    // Decides the queries this type has not been checked against, using a member of it.
    void Decide(uint32_t bucketId, Behaviour* sample);

    std::unordered_map<std::type_index, uint32_t> bucketOf;
    std::vector<Bucket> buckets;
    std::vector<Query> queries;           // by query id; probe null where never asked here
    std::vector<size_t> queryOrder;       // query ids in the order this scene first saw them
    std::vector<Entry> scratch;
    size_t count = 0;
};

}  // namespace scoop
