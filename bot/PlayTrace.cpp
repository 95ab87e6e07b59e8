#include "bot/PlayTrace.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "state/GameController.h"

namespace scoop {

PlayTrace::PlayTrace(const std::string& path, double interval)
    : file(path), ok(FileSystem::Current().WriteFresh(path, nullptr, 0).Ok()), every(interval) {}

void PlayTrace::AfterFrame(double seconds) {
    const GameController* gc = GameController::instance.Get();
    if (!gc || !ok) return;
    // Money moves by purchases, instalments and credits; a new scene starts from the money
    // the last one saved, so a switch is no change.
    if (haveMoney && gc->money != lastMoney) {
        const int64_t delta = static_cast<int64_t>(gc->money) - lastMoney;
        (delta > 0 ? earned : spent) += std::llabs(delta);
    }
    lastMoney = gc->money;
    haveMoney = true;
    const Scene* active = gc->GetNode()->GetScene();
    const int scene = active ? active->BuildIndex() : -1;
    // Rows on a grid of whole intervals, counted as such so that a short interval does not drift.
    if (scene != lastScene || seconds >= static_cast<double>(nextRow) * every) {
        Write(seconds, scene);
        lastScene = scene;
        nextRow = static_cast<int64_t>(std::floor(seconds / every)) + 1;
    }
}

void PlayTrace::Finish(double seconds) {
    if (GameController::instance && ok) Write(seconds, lastScene);
}

void PlayTrace::Write(double seconds, int scene) {
    const GameController* gc = GameController::instance.Get();
    int stars = 0;
    for (size_t i = 0; i < gc->gameData.levelsStars.size(); ++i) {
        stars += static_cast<int>(i) == scene ? gc->countofStars : gc->gameData.levelsStars[i];
    }
    Vec3 at(0.0f);
    double yaw = 0.0;
    if (const Node* truck = gc->Player.Get()) {
        at = truck->Position();
        const Vec3 f = truck->Forward();
        yaw = glm::degrees(std::atan2(static_cast<double>(f.x), static_cast<double>(f.z)));
        if (yaw < 0.0) yaw += 360.0;
    }
    const auto round2 = [](double v) { return std::round(v * 100.0) / 100.0; };
    const nlohmann::json line{
        {"t", round2(seconds)},
        {"scene", scene},
        {"money", gc->money},
        {"earned", earned},
        {"spent", spent},
        {"stars", stars},
        {"levelStars", gc->countofStars},
        {"maxReachedLvl", gc->maxReachedLvl},
        {"truck", gc->CurrentTruckID},
        {"clawBought", gc->isClawBuyed},
        {"levels",
         // As last saved: every purchase saves, and the record keeps the idle truck's levels too.
         {gc->gameData.speedLevel1, gc->gameData.capacityLevel1, gc->gameData.incomeLevel1,
          gc->gameData.speedLevel2, gc->gameData.capacityLevel2, gc->gameData.incomeLevel2}},
        {"x", round2(at.x)},
        {"z", round2(at.z)},
        {"yaw", std::round(yaw * 10.0) / 10.0},
    };
    // A row at a time, so a run cut short still leaves every row before it.
    const std::string row = line.dump() + '\n';
    ok = FileSystem::Current().Append(file, row.data(), row.size()).Ok();
}

}  // namespace scoop
