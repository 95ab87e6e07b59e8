#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace scoop {

struct NavBuildInput;
struct NavBuildResult;
struct NavBuildSettings;

// A navigation mesh built when the content is generated and stored beside its scene, so a level
// opens without running Recast.
//
// The file is RecastDemo's "MSET" layout, which Detour tools read as it
// is: a header (int 'MSET', int version 1, int tile count 1, dtNavMeshParams), then per
// tile a 32-bit tile ref, an int size and the Detour tile data. After the tile comes a trailer
// of our own that such readers never reach: uint32 'NSRC', uint32 version 2, the 64-bit hash of
// the navigation sources (ground pieces, footprints, build settings) the mesh was built from,
// and the CRC-32 of every byte before it. Every number is little-endian, as on every platform
// the game runs on.
//
// Nothing in a file is trusted: the checksum must hold, then the tile is checked through and
// through (NavTileCheck) before Detour is given it.
class BakedNavMesh {
public:
    // The file beside a scene file: level_24.json -> level_24.navmesh.
    static std::filesystem::path PathFor(const std::filesystem::path& sceneFile);

    // A hash of everything the mesh is built from; a baked mesh is used only when it matches.
    static uint64_t SourceHash(const NavBuildInput& input, const NavBuildSettings& settings);

    // The file's bytes for a built mesh; empty when nothing was built.
    static std::vector<unsigned char> Encode(const NavBuildResult& built, uint64_t sourceHash);

    // Reads a baked mesh back into the form a fresh build has. False, with the reason in
    // `why`, when the bytes are damaged or were baked from other sources.
    static bool Decode(const std::vector<unsigned char>& bytes, uint64_t sourceHash,
                       const NavBuildSettings& settings, NavBuildResult& out, std::string& why);
    // Writes the checksum of everything before the file's last four bytes into them, as Encode
    // does (tools and tests that make files by hand).
    static void Seal(std::vector<unsigned char>& bytes);

    // Decode of a file; a missing file is a reason like any other.
    static bool Read(const std::filesystem::path& file, uint64_t sourceHash, const NavBuildSettings& settings,
                     NavBuildResult& out, std::string& why);
};

}  // namespace scoop
