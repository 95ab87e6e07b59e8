#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "sdk/SdkTicket.h"

namespace scoop {

// The completion actions an SDK owes the game. An action is held while its screen is up,
// becomes due when the outcome is known, and runs at the next DeliverDue, never earlier.
// Actions may request, resolve, cancel or deliver again while they run: what becomes due then
// waits for the following delivery, so a chain of requests cannot spin inside one frame.
class SdkCompletions {
public:
    using Action = std::function<void(bool result)>;

    // Every request gets a ticket, even with an empty action, so that it can be withdrawn.
    SdkTicket Hold(Action action);
    // Due from now, in the order of resolution. Ignored for unknown or cancelled tickets.
    void Resolve(SdkTicket ticket, bool result);
    SdkTicket Post(Action action, bool result);
    // False when there was nothing to cancel.
    bool Cancel(SdkTicket ticket);

    bool IsPending(SdkTicket ticket) const;
    std::vector<SdkTicket> HeldTickets() const;
    std::size_t Size() const { return entries.size(); }
    // Nothing left that would act: every entry is resolved and has no action (an interstitial
    // asked for without one), so delivering them changes nothing.
    bool Inert() const;

    // Runs the actions that were due when it was called; returns how many ran.
    int DeliverDue();

private:
    struct Entry {
        SdkTicket ticket;
        Action action;
        bool due = false;
        bool result = false;
    };

    std::vector<Entry>::iterator Find(SdkTicket ticket);

    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
};

}  // namespace scoop
