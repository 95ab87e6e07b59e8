/*
 * Holds the current SDK in one function-local static, which Instance fills with a NullSdk on first
 * use and SetInstance swaps.
 */
#include "sdk/PublisherSdk.h"

#include <utility>

#include "sdk/NullSdk.h"

namespace scoop {
namespace {

std::unique_ptr<PublisherSdk>& Slot() {
    static std::unique_ptr<PublisherSdk> sdk;
    return sdk;
}

}  // namespace

PublisherSdk& PublisherSdk::Instance() {
    auto& sdk = Slot();
    if (!sdk) sdk = std::make_unique<NullSdk>();
    return *sdk;
}

// Returns null when nothing had filled the slot yet.
std::unique_ptr<PublisherSdk> PublisherSdk::SetInstance(std::unique_ptr<PublisherSdk> sdk) {
    if (!sdk) sdk = std::make_unique<NullSdk>();
    return std::exchange(Slot(), std::move(sdk));
}

}  // namespace scoop
