// The truck driven at walls and corners on every level, as a player would try it: from several
// sides at each of a level's buildings, trees, lamps, the recycler and the bays' signs, straight
// at them, then sliding along, then turning away. After every frame its body must lie outside
// every footprint that shows, nobody may stand inside it, and no person may stand in a building
// or under a house's roof.

#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bot/BotFinger.h"
#include "bot/HeadlessGame.h"
#include "driving/PlayerController.h"
#include "driving/TouchPad.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "townsfolk/RunHumanController.h"
#include "townsfolk/StaticHumanController.h"
#include "townsfolk/WalkingPersonController.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(SCOOP_SOURCE_DIR) / "content";
constexpr float kPi = 3.14159265f;

using Outline = std::vector<Vec2>;

Outline Corners(const NavRect& r, float shrink) {
    const float a = glm::radians(r.yawDegrees);
    const Vec2 ax(std::cos(a), -std::sin(a)), az(std::sin(a), std::cos(a));
    const Vec2 hx = ax * (r.half.x - shrink), hz = az * (r.half.y - shrink);
    return {r.centre - hx - hz, r.centre + hx - hz, r.centre + hx + hz, r.centre - hx + hz};
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool Inside(const Outline& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
            in = !in;
        }
    }
    return in;
}

bool Crosses(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a), d3 = Cross(d - c, a - c),
                d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Two convex outlines overlap when a corner of one lies in the other or two edges cross; worked
// out apart from the engine's own test of the same, which pushes by separating axes.
bool Overlap(const Outline& a, const Outline& b) {
    for (Vec2 p : a) {
        if (Inside(b, p)) return true;
    }
    for (Vec2 p : b) {
        if (Inside(a, p)) return true;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j) {
            if (Crosses(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
        }
    }
    return false;
}

// How far a point lies outside a convex outline (0 inside it).
float DistanceOutside(const Outline& poly, Vec2 p) {
    if (Inside(poly, p)) return 0.0f;
    float best = 1e9f;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + (b - a) * t)));
    }
    return best;
}

Vec2 Centre(const Outline& o) {
    Vec2 c(0.0f);
    for (Vec2 p : o) c += p;
    return c / static_cast<float>(o.size());
}

std::string PathOf(const Node* n) {
    std::string path = n->name;
    for (const Node* p = n->Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

std::string At(Vec3 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
}

// A level opened from a save that shows everything (both trucks' bays, the claw zone gone) with
// the tutorial behind, the given truck driven.
class TruckOnALevel : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        Paths::ResetPersistentDataPath();
        if (!dir.empty()) fs::remove_all(dir);
    }
    void Open(int level, int truck, int speedLevel) {
        dir = fs::temp_directory_path() /
              ("scoop_sweep_" + std::to_string(getpid()) + "_" + std::to_string(level));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Paths::SetPersistentDataPath(dir);
        GameData record;
        record.isTutorialPasses = true;
        record.maxReachedLvl = 23;
        record.isClawBuyed = true;
        record.CurrentTruckID = truck;
        record.speedLevel1 = record.speedLevel2 = speedLevel;
        ASSERT_TRUE(SaveSystem::Save(record));
        HeadlessGame::Options o;
        o.contentDir = kContent;
        o.level = level;
        game = std::make_unique<HeadlessGame>(o);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
        game->Run(2);
    }

    struct Footprint {
        Ref<NavObstacleBox> box;
        Outline outline;
        Vec2 centre{0.0f};
        float reach = 0.0f;  // from the centre to the farthest corner
        float clear = 0.0f;  // how far people keep off it: a house's roof reaches past its walls
    };

    fs::path dir;
    std::unique_ptr<HeadlessGame> game;
};

class BodySweep : public TruckOnALevel, public ::testing::WithParamInterface<int> {};

TEST_P(BodySweep, TheTruckNeverOverlapsAFootprintAndNobodyStandsInItOrInAHouse) {
    const int level = GetParam();
    // Every other level is swept with the claw truck, whose arm reaches furthest, and with the
    // fastest shovel truck on the others.
    Open(level, level % 2, level % 2 ? 12 : 28);
    if (HasFatalFailure()) return;
    Engine& engine = game->GetEngine();
    Scene& scene = *engine.ActiveScene();
    GameController* gc = GameController::instance.Get();
    ASSERT_TRUE(gc && gc->Player);
    Node* truck = gc->Player.Get();
    auto* agent = truck->GetComponent<NavAgent>();
    auto* pc = truck->GetComponent<PlayerController>();
    ASSERT_TRUE(agent && pc && pc->_touchPad);
    const Vec2 pad = pc->_touchPad->GetComponent<UiRect>()->ScreenCenter();
    // Places that take the truck out of the player's hands (the map, a chest's panel) stay
    // out of this.
    for (const char* root : {"WorldMapAccess", "Chests"}) {
        if (Node* n = scene.FindPath(root)) n->SetActive(false);
    }
    const NavMesh& mesh = scene.GetSystem<NavigationSystem>().World(scene).Mesh();

    std::vector<Footprint> prints;
    for (const auto& root : scene.Roots()) {
        for (NavObstacleBox* box : root->GetComponentsInChildren<NavObstacleBox>(true)) {
            Footprint f{Ref<NavObstacleBox>(box), NavigationSystem::FootprintOf(*box).outline};
            f.centre = Centre(f.outline);
            for (Vec2 c : f.outline) f.reach = std::max(f.reach, glm::length(c - f.centre));
            // Houses' roofs reach 0.8 m past their walls.
            f.clear = PathOf(box->GetNode()).find("Houses") != std::string::npos ? 0.9f : 0.0f;
            prints.push_back(std::move(f));
        }
    }
    std::vector<Node*> people;
    for (auto* w : scene.FindComponents<WalkingPersonController>()) people.push_back(w->GetNode());
    for (auto* r : scene.FindComponents<RunHumanController>()) people.push_back(r->GetNode());
    for (auto* h : scene.FindComponents<StaticHumanController>()) people.push_back(h->GetNode());

    // What is driven at: a few of each kind of footprint, in scene order.
    std::vector<const Footprint*> targets;
    auto kindOf = [](const Footprint& f) {
        const std::string path = PathOf(f.box->GetNode());
        for (const char* kind : {"Houses", "Trees", "Lamps", "Recycler", "Sign", "Fence"}) {
            if (path.find(kind) != std::string::npos) return std::string(kind);
        }
        return std::string("other");
    };
    for (const char* kind :
         {"Houses", "Houses", "Houses", "Trees", "Trees", "Lamps", "Recycler", "Sign", "Fence"}) {
        const size_t taken = static_cast<size_t>(std::count_if(
            targets.begin(), targets.end(), [&](const Footprint* t) { return kindOf(*t) == kind; }));
        size_t seen = 0;
        for (const Footprint& f : prints) {
            if (!f.box->IsActiveAndEnabled() || kindOf(f) != kind) continue;
            // Spread over the scene: every so many of the kind.
            if (seen++ % 7 == taken % 7 && std::find(targets.begin(), targets.end(), &f) == targets.end()) {
                targets.push_back(&f);
                break;
            }
        }
    }
    ASSERT_GE(targets.size(), 5u);

    std::vector<NavRect> body;
    int frames = 0, runs = 0, overlaps = 0, peopleInTruck = 0, peopleInHouses = 0;
    std::string first;
    auto check = [&] {
        ++frames;
        agent->BodyAt(truck->Position(), truck->Rotation(), body);
        bool overlapping = false;
        for (const NavRect& r : body) {
            // A millimetre in: the body is pushed out to the footprint's very edge.
            const Outline shape = Corners(r, 1e-3f);
            const float reach = glm::length(r.half);
            for (const Footprint& f : prints) {
                if (overlapping || glm::length(f.centre - r.centre) > f.reach + reach) continue;
                if (!f.box->IsActiveAndEnabled() || !Overlap(shape, f.outline)) continue;
                overlapping = true;
                if (overlaps++ == 0)
                    first = "the truck at " + At(truck->Position()) + " overlaps " + PathOf(f.box->GetNode());
            }
            for (Node* person : people) {
                if (!person->ActiveInHierarchy()) continue;
                const Vec2 p(person->Position().x, person->Position().z);
                if (Inside(Corners(r, 0.05f), p) && peopleInTruck++ == 0) {
                    if (first.empty())
                        first = PathOf(person) + " stands in the truck at " + At(person->Position());
                }
            }
        }
        // Nor in a building, nor under a house's roof.
        for (Node* person : people) {
            if (!person->ActiveInHierarchy()) continue;
            const Vec2 p(person->Position().x, person->Position().z);
            for (const Footprint& f : prints) {
                if (glm::length(p - f.centre) > f.reach + f.clear) continue;
                if (f.box->IsActiveAndEnabled() && DistanceOutside(f.outline, p) <= f.clear &&
                    peopleInHouses++ == 0) {
                    if (first.empty())
                        first = PathOf(person) + " stands in or under " + PathOf(f.box->GetNode());
                }
            }
        }
    };
    auto drive = [&](BotFinger& finger, Vec2 direction, int count) {
        for (int i = 0; i < count; ++i) {
            finger.Drive(pad, direction);
            game->Run(1);
            check();
        }
    };

    BotFinger finger(engine);
    for (const Footprint* target : targets) {
        const Vec2 centre = Centre(target->outline);
        float reach = 0.0f;
        for (Vec2 p : target->outline) reach = std::max(reach, glm::length(p - centre));
        int fromHere = 0;
        for (int k = 0; k < 8 && fromHere < 3; ++k) {
            // From eight sides, aimed at the middle or at the nearest corner in turn.
            const float a = static_cast<float>(k) * kPi / 4.0f;
            const Vec2 side(std::sin(a), std::cos(a));
            const auto start = mesh.NearestPoint(
                Vec3(centre.x + side.x * (reach + 7.0f), 0.0f, centre.y + side.y * (reach + 7.0f)));
            if (!start) continue;
            Vec2 aim = centre;
            if (k % 2 == 1) {
                for (Vec2 p : target->outline) {
                    if (glm::length(p - Vec2(start->x, start->z)) <
                        glm::length(aim - Vec2(start->x, start->z)))
                        aim = p;
                }
            }
            Vec2 toward = aim - Vec2(start->x, start->z);
            if (glm::length(toward) < 1.0f) continue;
            toward = glm::normalize(toward);
            const Quat heading = math::LookRotation(Vec3(toward.x, 0.0f, toward.y), math::Up);
            agent->BodyAt(*start, heading, body);
            bool fits = true;
            for (const NavRect& r : body) {
                for (const Footprint& f : prints)
                    fits = fits && !(f.box->IsActiveAndEnabled() && Overlap(Corners(r, 1e-3f), f.outline));
            }
            if (!fits) continue;
            ++fromHere;
            ++runs;
            finger.Release();
            truck->SetPosition(*start);
            truck->SetRotation(heading);
            pc->canMove = true;
            game->Run(1);
            // Straight at it, then sliding along it one way, then turning right round.
            const float turn = k % 4 < 2 ? 1.2f : -1.2f;
            const Vec2 along(toward.x * std::cos(turn) - toward.y * std::sin(turn),
                             toward.x * std::sin(turn) + toward.y * std::cos(turn));
            drive(finger, toward, 80);
            drive(finger, along, 40);
            drive(finger, -toward, 50);
            finger.Release();
        }
    }
    EXPECT_GE(runs, 12) << "too few ways in found on level " << level + 1;
    EXPECT_EQ(overlaps, 0) << overlaps << " frames of " << frames
                           << " with the truck in a footprint; first: " << first;
    EXPECT_EQ(peopleInTruck, 0) << first;
    EXPECT_EQ(peopleInHouses, 0) << first;
}

using TruckBody = TruckOnALevel;

TEST_F(TruckBody, IsTheDrivenTrucksOnly) {
    // The shovel truck's one box, then the claw truck's two (its cab and its arm).
    Open(2, 0, 0);
    if (HasFatalFailure()) return;
    GameController* gc = GameController::instance.Get();
    Node* truck = gc->Player.Get();
    auto* agent = truck->GetComponent<NavAgent>();
    std::vector<NavRect> body;
    agent->BodyAt(truck->Position(), truck->Rotation(), body);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_NEAR(body[0].half.y * 2.0f, 6.96f, 0.01f)
        << "the shovel truck, 7 m from its container's back to its shovel";
    gc->ChangeTruckId(1);
    game->Run(2);
    agent->BodyAt(truck->Position(), truck->Rotation(), body);
    ASSERT_EQ(body.size(), 2u) << "the claw truck's cab and arm";
    gc->ChangeTruckId(0);
    game->Run(2);
    agent->BodyAt(truck->Position(), truck->Rotation(), body);
    EXPECT_EQ(body.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Levels, BodySweep, ::testing::Range(0, 24),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param + 1);
                         });

}  // namespace
}  // namespace scoop
