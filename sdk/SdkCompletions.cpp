/*
 * Keeps pending actions in one vector, where an entry is either held or due. Hold appends a held
 * entry, Resolve turns it into a due one with its result, and DeliverDue removes each due entry
 * and runs its action. Tickets, not positions, identify entries between calls, because the vector
 * shifts as entries come and go.
 */
#include "sdk/SdkCompletions.h"

#include <algorithm>
#include <utility>

namespace scoop {

SdkTicket SdkCompletions::Hold(Action action) {
    SdkTicket ticket{nextId++};
    entries.push_back({ticket, std::move(action), false, false});
    return ticket;
}

void SdkCompletions::Resolve(SdkTicket ticket, bool result) {
    auto it = Find(ticket);
    if (it == entries.end() || it->due) return;
    // Moving the entry to the back makes vector order the order of resolution: hold A then B,
    // resolve B then A, and B is delivered first.
    Entry entry = std::move(*it);
    entries.erase(it);
    entry.due = true;
    entry.result = result;
    entries.push_back(std::move(entry));
}

SdkTicket SdkCompletions::Post(Action action, bool result) {
    SdkTicket ticket = Hold(std::move(action));
    Resolve(ticket, result);
    return ticket;
}

bool SdkCompletions::Cancel(SdkTicket ticket) {
    auto it = Find(ticket);
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

bool SdkCompletions::IsPending(SdkTicket ticket) const {
    return std::any_of(entries.begin(), entries.end(),
                       [ticket](const Entry& e) { return e.ticket == ticket; });
}

std::vector<SdkTicket> SdkCompletions::HeldTickets() const {
    std::vector<SdkTicket> held;
    for (const auto& e : entries) {
        if (!e.due) held.push_back(e.ticket);
    }
    return held;
}

bool SdkCompletions::Inert() const {
    return std::all_of(entries.begin(), entries.end(), [](const Entry& e) { return e.due && !e.action; });
}

int SdkCompletions::DeliverDue() {
    // Only tickets listed here run in this call, so an action posted by another action waits.
    std::vector<SdkTicket> due;
    for (const auto& e : entries) {
        if (e.due) due.push_back(e.ticket);
    }
    int delivered = 0;
    for (SdkTicket ticket : due) {
        // An earlier action may have cancelled this one; look it up again each time.
        auto it = Find(ticket);
        if (it == entries.end()) continue;
        // The entry is taken out before its action runs, since the action may change the vector
        // and invalidate the iterator.
        Action action = std::move(it->action);
        bool result = it->result;
        entries.erase(it);
        ++delivered;
        if (action) action(result);
    }
    return delivered;
}

std::vector<SdkCompletions::Entry>::iterator SdkCompletions::Find(SdkTicket ticket) {
    return std::find_if(entries.begin(), entries.end(),
                        [ticket](const Entry& e) { return e.ticket == ticket; });
}

}  // namespace scoop
