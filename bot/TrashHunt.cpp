#include "bot/TrashHunt.h"

#include <algorithm>
#include <limits>

#include "bot/BotView.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Node.h"

namespace scoop {
namespace {

// Tuning, in frames of the headless runner (60 a second) and metres.
constexpr int kRetargetFrames = 30;
constexpr int kNoProgressFrames = 300;  // a piece not come closer for 5 s is left for later
// Nothing taken for 15 s while after trash: the pieces about the one aimed at are left for later
// too (two pieces side by side behind a tree can take turns being the nearest without either
// ever coming closer).
constexpr int kNothingTakenFrames = 900;
constexpr float kSkipAround = 4.0f;
constexpr int kSkipFrames = 1200;

}  // namespace

void TrashHunt::StartScene(int64_t frame) {
    lastLying = -1;
    lyingFrame = frame;
    target = {};
    skipped.clear();
    aroundSkipFrame = frame;
}

void TrashHunt::Watch(int lying, int64_t frame) {
    if (lying == lastLying) return;
    lastLying = lying;
    lyingFrame = frame;
}

TrashHunt::Aim TrashHunt::Next(const BotView& v, int64_t frame) {
    Node* piece = target.Get();
    const bool lying = piece && std::find(v.lying.begin(), v.lying.end(), piece) != v.lying.end();
    if (!lying || frame % kRetargetFrames == 0) {
        Node* next = Nearest(v, frame);
        if (next != piece) {
            target = Ref<Node>(next);
            bestDistance = std::numeric_limits<float>::max();
            bestFrame = frame;
        }
        piece = next;
    }
    if (!piece) return {};
    const float d = FlatDistance(v.truck->Position(), piece->Position());
    if (frame - lyingFrame > kNothingTakenFrames && frame - aroundSkipFrame > kNothingTakenFrames) {
        for (Node* other : v.lying) {
            if (FlatDistance(other->Position(), piece->Position()) <= kSkipAround) skipped.emplace_back(other);
        }
        skipUntil = frame + kSkipFrames;
        aroundSkipFrame = frame;
        target = {};
        return {nullptr, true};
    }
    if (d < bestDistance - 0.5f) {
        bestDistance = d;
        bestFrame = frame;
    } else if (frame - bestFrame > kNoProgressFrames) {
        // Circling a piece it cannot get at: try the others first.
        skipped.emplace_back(piece);
        skipUntil = frame + kSkipFrames;
        target = {};
        return {nullptr, true};
    }
    return {piece, false};
}

Node* TrashHunt::Nearest(const BotView& v, int64_t frame) {
    const NavMesh& mesh = v.Mesh();
    const Vec3 from = v.truck->Position();
    if (frame >= skipUntil) skipped.clear();
    Node* best = nullptr;
    float bestLength = std::numeric_limits<float>::max();
    for (Node* piece : v.lying) {
        const bool skip = std::any_of(skipped.begin(), skipped.end(), [&](const Ref<Node>& s) { return s.Get() == piece; });
        if (skip) continue;
        // A straight line is never longer than the path: no need to ask for far ones.
        if (FlatDistance(from, piece->Position()) >= bestLength) continue;
        const auto length = mesh.PathLength(from, piece->Position());
        if (length && *length < bestLength) {
            bestLength = *length;
            best = piece;
        }
    }
    if (!best && !skipped.empty()) {
        skipped.clear();
        return Nearest(v, frame);
    }
    return best;
}

}  // namespace scoop
