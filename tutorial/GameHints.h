#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class CameraHintFollow;
class GameController;
class PlayerController;

// The first level's tutorial: a task number, one hint at a time, and the level's parts hidden
// until the player's progress calls for them. Each reveal halts the truck and hands the camera
// to the hint camera. Once passed, the save remembers it and later loads skip it.
//
// Tasks: 0 collect (until the 11th slot of the container is taken), 1 unload (until the first
// slot is empty again), 2 clear the town, 3 the same after the truck entered the hint helper's
// volume, 4 done (from 2 or 3 at 65 % progress).
class GameHints : public Behaviour {
public:
    int currentTask = 0;
    // Set per scene.
    Ref<Node> FirstHint;
    Ref<Node> SecondHint;
    // Kept off in every task.
    Ref<Node> ThirdHint;
    Ref<Node> Recycler;
    Ref<Node> Main;
    // Hidden for the whole tutorial run.
    Ref<Node> TruckChanges;
    Ref<Node> WorlMap;
    // The container model looked up in every frame of task 0; task 1 reads the one stored last.
    Ref<Node> _parent;
    Ref<CameraHintFollow> cameraHintFollow;  // set per scene
    Ref<PlayerController> _pl;               // set per scene

    void Start() override;
    void Update() override;

private:
    void Task0(GameController& gc);
    void Task1();
    void ProgressCheck(GameController& gc);
    void Finish(GameController& gc);
    // Halts the truck and starts (or redirects) the hint camera.
    void Reveal(const Ref<Node>& part);
    void ShowHints(bool first, bool second);
    // The container model of the current truck by the tutorial's own rule; nullptr without one.
    Node* ContainerModel(const GameController& gc);
    void ReportOnce(unsigned kind, const std::string& what);

    unsigned reported = 0;
};

}  // namespace scoop
