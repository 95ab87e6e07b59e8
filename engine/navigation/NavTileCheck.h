#pragma once

#include <cstddef>
#include <string>

namespace scoop {

// Checks Detour tile data before Detour sees it. Detour trusts a tile: it takes the counts in
// its header as the sizes of the arrays behind it and follows every index in them, so a wrong
// count or index reads and writes outside the data. A tile passes only when it is laid out the
// way the mesh builder lays one out (one ground tile at the grid's origin, no off-mesh links)
// and every size, index and coordinate in it holds.
class NavTileCheck {
public:
    // Empty when the tile is sound; otherwise what is wrong with it, naming the part.
    static std::string Problem(const unsigned char* data, std::size_t size);
};

}  // namespace scoop
