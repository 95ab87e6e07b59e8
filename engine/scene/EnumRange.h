#pragma once

namespace scoop {

// The values an enum field may take, first to last; an enum without an entry takes any int.
// An enum's entry sits beside the enum, so every field of that type sees it.
template <class V>
struct EnumRange {
    static constexpr bool known = false;
};

}  // namespace scoop
