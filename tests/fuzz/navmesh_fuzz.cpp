// libFuzzer target for the baked navigation mesh reader. Built with clang by scripts/fuzz; the
// test program of this folder also runs it over the shipped meshes under the project's own
// compiler.
//
// An input is a baked file. It is read as it is (where the checksum turns nearly every change
// away), then once more with its checksum made good, so that the changes reach the tile check;
// whatever that lets through is given to Detour and walked on, and must be sound for it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/navigation/BakedNavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavWorld.h"

namespace scoop::fuzz {

namespace {

// The hash the file says it was baked from, so that a mutated file is not turned away for
// having been baked from other sources.
uint64_t ClaimedHash(const std::vector<unsigned char>& b) {
    uint64_t h = 0;
    if (b.size() >= 12) std::memcpy(&h, b.data() + b.size() - 12, 8);
    return h;
}

void Walk(const NavBuildResult& baked) {
    dtMeshHeader h;
    std::memcpy(&h, baked.tileData.data(), sizeof h);
    const glm::vec3 lo(h.bmin[0], h.bmin[1], h.bmin[2]);
    const glm::vec3 hi(h.bmax[0], h.bmax[1], h.bmax[2]);
    const glm::vec3 mid = (lo + hi) * 0.5f;
    NavWorldSettings settings;
    settings.maxAgents = 4;
    NavWorld world(baked, settings);
    world.ReportOffMesh(false);
    const int agent = world.AddAgent(mid, NavAgentParams{});
    const int walker = world.AddAgent(lo, NavAgentParams{});
    world.Move(agent, glm::vec3(3.0f, 0.0f, 2.0f));
    world.SetDestination(walker, hi);
    for (int i = 0; i < 5; ++i) world.Update(0.05f);
    const NavMesh& mesh = world.Mesh();
    (void)mesh.FindPath(lo, hi);
    (void)mesh.NearestPoint(mid);
    (void)mesh.IsOnMesh(world.Position(agent));
}

}  // namespace

int NavMeshOne(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    const NavBuildSettings settings;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            if (bytes.size() < 4) return 0;
            BakedNavMesh::Seal(bytes);
        }
        NavBuildResult out;
        std::string why;
        if (!BakedNavMesh::Decode(bytes, ClaimedHash(bytes), settings, out, why)) {
            // A refusal always says why.
            if (why.empty()) std::abort();
            continue;
        }
        // What is accepted is a built mesh of a sound one-tile layout.
        if (!out.Built() || out.polygonCount <= 0 || out.tileData.size() < sizeof(dtMeshHeader)) std::abort();
        Walk(out);
        return 0;
    }
    return 0;
}

}  // namespace scoop::fuzz

#ifdef SCOOP_FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return scoop::fuzz::NavMeshOne(data, size);
}
#endif
