/*
 * Folds engine and game values in a fixed order into one 32-bit hash, so that two runs can be
 * compared through a single number per frame. Begin notes the process-wide routine and save
 * counters as baselines, and Of hashes the distance from them. Since reads those distances out,
 * and Rebase shifts the baselines. Digests compare only while the order and width of the values
 * stay the same.
 */
#include "replay/StateDigest.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"

namespace scoop {
namespace {

// 32-bit FNV-1a over the values' bytes.
struct Mix {
    uint32_t h = 2166136261u;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    }
    // Shifts out the low byte first, so the hash does not depend on the machine's byte order:
    // 0x0102 goes in as 02, 01 and six zero bytes.
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            const unsigned char b = static_cast<unsigned char>(v >> (8 * i));
            Bytes(&b, 1);
        }
    }
    // Hashes the exact bits, so even 0.0 and -0.0 give different input.
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U64(bits);
    }
};

}  // namespace

void StateDigest::Begin() {
    routinesAtBegin = RoutineScheduler::ActiveCount();
    savesAtBegin = SaveSystem::WriteCount();
}

StateDigest::Counts StateDigest::Since() const {
    return {static_cast<int64_t>(RoutineScheduler::ActiveCount() - routinesAtBegin),
            SaveSystem::WriteCount() - savesAtBegin};
}

// With 12 routines alive and 5 given, the baseline becomes 7 and Since returns 5.
void StateDigest::Rebase(const Counts& c) {
    routinesAtBegin = RoutineScheduler::ActiveCount() - static_cast<uint64_t>(c.routines);
    savesAtBegin = SaveSystem::WriteCount() - c.saves;
}

uint32_t StateDigest::Of(const Engine& engine) const {
    Mix m;
    for (uint32_t word : Random::State().s) m.U64(word);
    m.U64(static_cast<uint64_t>(Time::FrameCount()));
    m.U64(RoutineScheduler::ActiveCount() - routinesAtBegin);
    m.U64(static_cast<uint64_t>(SaveSystem::WriteCount() - savesAtBegin));
    const Scene* scene = engine.ActiveScene();
    // No scene counts as -1, which keeps it apart from build index 0.
    m.U64(static_cast<uint64_t>(scene ? scene->BuildIndex() : -1));
    // The scene's own components, not the process's objects: templates loaded once and kept
    // are objects too, and a replay that starts mid-game loads them at other moments.
    m.U64(scene ? scene->BehaviourCount() : 0);
    m.U64(scene ? scene->IndexedCount() : 0);
    // A missing controller or truck adds nothing to the hash, not zeros.
    if (const GameController* gc = GameController::instance.Get()) {
        m.U64(static_cast<uint64_t>(gc->money));
        m.U64(static_cast<uint64_t>(gc->countofStars));
        m.F32(gc->currentProgress);
        m.U64(static_cast<uint64_t>(gc->CurrentTruckID));
        m.U64(gc->isClawBuyed ? 1 : 0);
        m.U64(static_cast<uint64_t>(gc->clawRemaininPrice));
        if (const Node* truck = gc->Player.Get()) {
            const Vec3 p = truck->Position();
            const Quat q = truck->Rotation();
            for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) m.F32(v);
        }
    }
    return m.h;
}

}  // namespace scoop
