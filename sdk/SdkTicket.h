#pragma once

#include <cstdint>

namespace scoop {

// Names one pending completion action so that its caller can withdraw it. Zero is "none".
struct SdkTicket {
    std::uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(SdkTicket a, SdkTicket b) = default;
};

}  // namespace scoop
