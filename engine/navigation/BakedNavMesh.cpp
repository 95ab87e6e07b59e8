/*
 * Turns a freshly built navigation mesh into the bytes of a file and turns such bytes back into a
 * build result. Encode has Detour derive the mesh parameters, then lays out header, tile and
 * trailer through Writer. Read loads a file and hands it to Decode, which goes from cheap layout
 * checks to the checksum, the source hash and the tile itself, and fills the result only once all
 * have passed. SourceHash ties the two sides together: NavigationSystem::Build passes the hash of
 * the current scene to Read and builds the mesh anew when Read returns false. Writer, Reader and
 * the size constants describe one layout, so they have to change together.
 */
#include "engine/navigation/BakedNavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <array>
#include <cstring>
#include <memory>

#include "engine/core/FileSystem.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavTileCheck.h"

namespace scoop {
namespace {

constexpr uint32_t kSetMagic = 'M' << 24 | 'S' << 16 | 'E' << 8 | 'T';
constexpr uint32_t kSetVersion = 1;
constexpr uint32_t kTrailerMagic = 'N' << 24 | 'S' << 16 | 'R' << 8 | 'C';
// 2: the trailer ends in a checksum of everything before it.
constexpr uint32_t kTrailerVersion = 2;
// The 28 bytes are three floats of origin, two of tile size and two 32-bit limits, in the order
// Encode writes them.
constexpr size_t kSetHeaderSize = 12 + 28;  // magic, version, tiles; dtNavMeshParams
constexpr size_t kTileHeaderSize = 8;       // 32-bit tile ref, data size
// 4 + 4 + 8 + 4 bytes. With an empty tile a file would have 40 + 8 + 20 = 68 bytes, the least
// Decode looks into.
constexpr size_t kTrailerSize = 20;         // magic, version, source hash, checksum
// Bumped whenever the builder would make other bytes from the same sources.
constexpr char kBuilderRevision[] = "scoop navmesh 1";
// Far past the largest level's mesh (about 160 KB).
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// CRC-32 (the one zlib and PNG use): every single flipped bit and every burst of up to 32
// changes it, so damage anywhere in the file shows before any of it is trusted.
uint32_t Crc32(const unsigned char* data, size_t size) {
    // Built once, on the first call. Entry i is what eight single-bit steps make of the byte i, so
    // the loop below needs one lookup per byte.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// Running 64-bit hash. Numbers are fed in as little-endian bytes, so the result depends on their
// values and order, not on how the machine stores them.
class Hasher {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            value ^= p[i];
            value *= 0x100000001b3ull;  // FNV-1a
        }
    }
    void U32(uint32_t v) {
        unsigned char b[4];
        for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        Bytes(b, 4);
    }
    // Hashes the bit pattern, not the value: the smallest change counts, and 0.0 and -0.0 give
    // different hashes.
    void F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    // Goes in ahead of a list's elements, so that the same numbers split differently between two
    // lists do not hash alike.
    void Count(size_t n) { U32(static_cast<uint32_t>(n)); }
    uint64_t value = 0xcbf29ce484222325ull;
};

// Appends numbers byte by byte, lowest first, without padding; Reader takes them back in the same
// way.
class Writer {
public:
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void I32(int v) { U32(static_cast<uint32_t>(v)); }
    void F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    std::vector<unsigned char> out;
};

// Reads numbers from a position onwards. It does not check bounds, so the caller must have
// compared the size first, and it keeps a reference, so the bytes must outlive it.
class Reader {
public:
    Reader(const std::vector<unsigned char>& b, size_t at) : bytes(b), pos(at) {}
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[pos + static_cast<size_t>(i)]) << (8 * i);
        pos += 4;
        return v;
    }
    int I32() { return static_cast<int>(U32()); }
    uint64_t U64() {
        // Read in a statement of its own: the operands of | may be evaluated in either order,
        // which could swap the two halves.
        const uint64_t lo = U32();
        return lo | static_cast<uint64_t>(U32()) << 32;
    }

private:
    const std::vector<unsigned char>& bytes;
    size_t pos;
};

}  // namespace

std::filesystem::path BakedNavMesh::PathFor(const std::filesystem::path& sceneFile) {
    // Only the last extension is replaced, so a.b.json gives a.b.navmesh; a name without one gets
    // it appended.
    std::filesystem::path p = sceneFile;
    p.replace_extension(".navmesh");
    return p;
}

uint64_t BakedNavMesh::SourceHash(const NavBuildInput& input, const NavBuildSettings& s) {
    Hasher h;
    // sizeof takes in the closing zero byte as well. Changing the string changes each hash, so
    // meshes baked before are turned down and built again.
    h.Bytes(kBuilderRevision, sizeof kBuilderRevision);
    // The radius is the one NavMeshBuilder works out from input and settings together. A setting
    // that affects the mesh has to be listed here, or a stale bake would still match.
    for (float f : {s.cellSize, s.cellHeight, s.agentHeight, NavMeshBuilder::AgentRadius(input, s),
                    s.agentMaxClimb, s.agentMaxSlopeDegrees, s.edgeMaxLength, s.edgeMaxError,
                    s.detailSampleDistance, s.detailSampleMaxError}) {
        h.F32(f);
    }
    for (int i : {s.regionMinSize, s.regionMergeSize, s.vertsPerPoly, s.monotoneRegions ? 1 : 0}) {
        h.U32(static_cast<uint32_t>(i));
    }
    h.Count(input.ground.size());
    // Order counts: the same pieces gathered in another order give another hash.
    for (const NavGroundPiece& g : input.ground) {
        for (float f : {g.centre.x, g.centre.y, g.centre.z, g.size.x, g.size.y, g.yawDegrees}) h.F32(f);
    }
    h.Count(input.triangles.size());
    for (const glm::vec3& v : input.triangles) {
        for (float f : {v.x, v.y, v.z}) h.F32(f);
    }
    h.Count(input.obstacles.size());
    for (const NavObstacle& o : input.obstacles) {
        h.Count(o.outline.size());
        for (const glm::vec2& p : o.outline) {
            h.F32(p.x);
            h.F32(p.y);
        }
        h.F32(o.minY);
        h.F32(o.maxY);
    }
    return h.value;
}

std::vector<unsigned char> BakedNavMesh::Encode(const NavBuildResult& built, uint64_t sourceHash) {
    if (!built.Built() || built.tileData.empty()) return {};
    // The parameters and tile ref a one-tile mesh gets from this data, as Detour itself
    // derives them, so that an importer rebuilds the very same mesh.
    auto* copy = static_cast<unsigned char*>(dtAlloc(built.tileData.size(), DT_ALLOC_PERM));
    // The mesh gets its own copy from Detour's allocator, because DT_TILE_FREE_DATA makes it free
    // the buffer when it is destroyed.
    std::memcpy(copy, built.tileData.data(), built.tileData.size());
    auto mesh = std::make_unique<dtNavMesh>();
    if (dtStatusFailed(mesh->init(copy, static_cast<int>(built.tileData.size()), DT_TILE_FREE_DATA))) {
        // A failed init has not taken the buffer over, so it is freed here.
        dtFree(copy);
        return {};
    }
    const dtNavMeshParams* params = mesh->getParams();
    // The cast selects the const overload of getTile, which is the public one.
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh).getTile(0);

    Writer w;
    w.U32(kSetMagic);
    w.U32(kSetVersion);
    w.I32(1);
    for (float f : params->orig) w.F32(f);
    w.F32(params->tileWidth);
    w.F32(params->tileHeight);
    w.I32(params->maxTiles);
    w.I32(params->maxPolys);
    w.U32(static_cast<uint32_t>(mesh->getTileRef(tile)));
    w.I32(static_cast<int>(built.tileData.size()));
    w.out.insert(w.out.end(), built.tileData.begin(), built.tileData.end());
    w.U32(kTrailerMagic);
    w.U32(kTrailerVersion);
    w.U64(sourceHash);
    // The size is taken before U32 appends anything, so the checksum covers all bytes but its own
    // four.
    w.U32(Crc32(w.out.data(), w.out.size()));
    // A member of a local is not moved implicitly on return; without std::move the whole file
    // would be copied.
    return std::move(w.out);
}

bool BakedNavMesh::Decode(const std::vector<unsigned char>& bytes, uint64_t sourceHash,
                          const NavBuildSettings& settings, NavBuildResult& out, std::string& why) {
    // Makes the fixed-size reads of both headers below stay within the bytes.
    if (bytes.size() < kSetHeaderSize + kTileHeaderSize + kTrailerSize) {
        why = "too short";
        return false;
    }
    Reader header(bytes, 0);
    if (header.U32() != kSetMagic || header.U32() != kSetVersion) {
        why = "not a navigation mesh set of version 1";
        return false;
    }
    if (header.I32() != 1) {
        why = "not a one-tile mesh";
        return false;
    }
    Reader tileHeader(bytes, kSetHeaderSize);
    // Steps over the tile ref, which is not needed here; the mesh parameters are passed over too.
    tileHeader.U32();
    const int dataSize = tileHeader.I32();
    const size_t tileStart = kSetHeaderSize + kTileHeaderSize;
    // The sizes must add up exactly: a tile of 1000 bytes needs a file of 48 + 1000 + 20 = 1068. A
    // negative size is caught before the cast could make it huge, and the trailer reads below rely
    // on this check.
    if (dataSize <= 0 || tileStart + static_cast<size_t>(dataSize) + kTrailerSize != bytes.size()) {
        // A trailer of the first version was four bytes shorter.
        Reader old(bytes, bytes.size() - 16);
        if (bytes.size() >= tileStart + 16 && old.U32() == kTrailerMagic && old.U32() < kTrailerVersion) {
            why = "baked by an older version of the game";
        } else {
            why = "the tile size does not match the file size";
        }
        return false;
    }
    Reader trailer(bytes, tileStart + static_cast<size_t>(dataSize));
    if (trailer.U32() != kTrailerMagic) {
        why = "no source hash after the tile";
        return false;
    }
    if (trailer.U32() != kTrailerVersion) {
        why = "baked by another version of the game";
        return false;
    }
    const uint64_t bakedFrom = trailer.U64();
    // Compared before the source hash, so that a damaged hash is reported as damage and not as
    // other sources.
    if (trailer.U32() != Crc32(bytes.data(), bytes.size() - 4)) {
        why = "damaged (checksum mismatch)";
        return false;
    }
    if (bakedFrom != sourceHash) {
        why = "baked from other navigation sources than the scene's";
        return false;
    }
    const unsigned char* tileData = bytes.data() + tileStart;
    if (std::string problem = NavTileCheck::Problem(tileData, static_cast<size_t>(dataSize));
        !problem.empty()) {
        why = "the tile is not sound Detour data: " + problem;
        return false;
    }
    dtMeshHeader tile;
    // Copied out because the bytes at this offset need not be aligned for the struct.
    std::memcpy(&tile, tileData, sizeof tile);
    // First write to the result: on every false return above, the caller's object is unchanged.
    out = NavBuildResult{};
    out.status = NavBuildResult::Status::Built;
    out.tileData.assign(tileData, tileData + dataSize);
    out.polygonCount = tile.polyCount;
    // These two are not read from the file. SourceHash includes both, so a matching hash means the
    // bake used the same values.
    out.cellHeight = settings.cellHeight;
    out.agentMaxClimb = settings.agentMaxClimb;
    out.message = "navigation: " + std::to_string(tile.polyCount) + " polygons, baked";
    return true;
}

void BakedNavMesh::Seal(std::vector<unsigned char>& bytes) {
    if (bytes.size() < 4) return;
    const uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
    // Same byte order as Writer::U32, so Decode reads the value back as it was computed.
    for (size_t i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<unsigned char>(crc >> (8 * i));
}

bool BakedNavMesh::Read(const std::filesystem::path& file, uint64_t sourceHash, const NavBuildSettings& settings,
                        NavBuildResult& out, std::string& why) {
    std::vector<unsigned char> bytes;
    // The size limit goes along with the request, and a failed read passes its own reason on.
    if (const RegularFile::Result read = FileSystem::Current().Read(file, bytes, kMaxFileBytes); !read.Ok()) {
        why = read.why;
        return false;
    }
    return Decode(bytes, sourceHash, settings, out, why);
}

}  // namespace scoop
