/*
 * Keeps a scene's active components in one bucket per exact type, sorted by creation order, and
 * remembers for each query which buckets answer it. Add and Remove maintain the buckets, while
 * Matching registers a query on first use and returns its bucket ids. Both Add and Matching call
 * Decide, so a bucket with a live member has been tested against every registered query. A
 * component's creation order must be set before Add, since the sorting and the later search in
 * Remove rely on it.
 */
#include "engine/scene/ComponentIndex.h"

#include <typeinfo>

namespace scoop {
namespace {

bool Before(const auto& entry, uint64_t order) { return entry.order < order; }

}  // namespace

size_t ComponentIndex::NextQueryId() {
    static size_t next = 0;
    return next++;
}

void ComponentIndex::Add(Behaviour* b) {
    auto [it, inserted] = bucketOf.try_emplace(std::type_index(typeid(*b)), static_cast<uint32_t>(buckets.size()));
    if (inserted) buckets.emplace_back();
    const uint32_t id = it->second;
    Bucket& bucket = buckets[id];
    b->indexPlace.bucket = id;
    const uint64_t order = b->indexPlace.order;
    auto& entries = bucket.entries;
    if (bucket.head == entries.size()) {
        entries.clear();
        bucket.head = 0;
        bucket.holes = 0;
        entries.push_back({order, b});
    } else if (entries.back().order < order) {
        entries.push_back({order, b});
    } else {
        // A component coming back (its node re-activated): its place by creation order.
        auto pos = std::lower_bound(entries.begin() + static_cast<std::ptrdiff_t>(bucket.head), entries.end(), order,
                                    Before<Entry>);
        if (pos->order == order) {
            if (pos->component) return;  // already listed
            pos->component = b;
            --bucket.holes;
        } else if (pos == entries.begin() + static_cast<std::ptrdiff_t>(bucket.head) && bucket.head > 0) {
            // The component sorts before the first live entry, so the dead slot in front takes it
            // and nothing shifts: with head 3 it lands in slot 2 and head becomes 2.
            --bucket.head;
            entries[bucket.head] = {order, b};
        } else {
            entries.insert(pos, {order, b});
        }
    }
    ++count;
    if (bucket.testedQueries < queryOrder.size()) Decide(id, b);
}

void ComponentIndex::Remove(Behaviour* b) {
    // Uses the bucket saved by Add, because typeid evaluated while a base destructor runs would
    // name the base type.
    Bucket& bucket = buckets[b->indexPlace.bucket];
    auto& entries = bucket.entries;
    const auto begin = entries.begin() + static_cast<std::ptrdiff_t>(bucket.head);
    auto pos = std::lower_bound(begin, entries.end(), b->indexPlace.order, Before<Entry>);
    if (pos == entries.end() || pos->component != b) return;
    pos->component = nullptr;
    --count;
    if (pos == begin) {
        ++bucket.head;
        while (bucket.head < entries.size() && !entries[bucket.head].component) {
            ++bucket.head;
            --bucket.holes;
        }
    } else {
        ++bucket.holes;
    }
    // Compact once removed entries outnumber live ones, so walking a list stays proportional
    // to what it holds.
    const size_t span = entries.size() - bucket.head;
    // With 40 entries, 21 dead ones trigger this (42 > 40) and leave 19; with 32 dead or fewer
    // nothing moves.
    if (bucket.head + bucket.holes > 32 && (bucket.head + bucket.holes) * 2 > entries.size()) {
        std::vector<Entry> live;
        live.reserve(span - bucket.holes);
        for (size_t i = bucket.head; i < entries.size(); ++i) {
            if (entries[i].component) live.push_back(entries[i]);
        }
        entries.swap(live);
        bucket.head = 0;
        bucket.holes = 0;
    }
}

// Buckets and query answers stay, so a type already tested is not probed again when its components
// return.
void ComponentIndex::Clear() {
    for (Bucket& b : buckets) {
        b.entries.clear();
        b.head = 0;
        b.holes = 0;
    }
    count = 0;
}

const std::vector<uint32_t>& ComponentIndex::Matching(size_t queryId, Probe probe) {
    if (queryId >= queries.size()) queries.resize(queryId + 1);
    Query& q = queries[queryId];
    if (!q.probe) {
        q.probe = probe;
        queryOrder.push_back(queryId);
        // Types with a live member are decided now; the others when a member joins.
        for (uint32_t id = 0; id < buckets.size(); ++id) {
            const Bucket& bucket = buckets[id];
            if (bucket.head < bucket.entries.size()) Decide(id, bucket.entries[bucket.head].component);
        }
    }
    return queries[queryId].buckets;
}

// testedQueries is a cursor into queryOrder, so a type is probed once per query and its bucket
// enters q.buckets at most once.
void ComponentIndex::Decide(uint32_t bucketId, Behaviour* sample) {
    Bucket& bucket = buckets[bucketId];
    for (; bucket.testedQueries < queryOrder.size(); ++bucket.testedQueries) {
        Query& q = queries[queryOrder[bucket.testedQueries]];
        if (q.probe(sample)) q.buckets.push_back(bucketId);
    }
}

}  // namespace scoop
