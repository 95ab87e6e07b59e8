#pragma once

namespace scoop {

// Detour polygon flags. Every built polygon carries kNavPolyWalk; queries include it.
inline constexpr unsigned short kNavPolyWalk = 0x01;

}  // namespace scoop
