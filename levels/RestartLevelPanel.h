#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Animator;

// The map's pop-up for a chosen entry. Child 0 holds the message label (its child 0) and the
// two answer controls (children 1 and 2); the map panel sits on the pop-up's grandparent.
// A locked level says so; the current level, or one with two or more stars, asks whether to
// restart it; any other unlocked level is opened at once.
class RestartLevelPanel : public Behaviour {
public:
    Ref<Animator> _animator;  // taken at start

    static constexpr const char* kQuestion = "Do you want to restart a level?";
    static constexpr const char* kLockedAtStart = "This level is locked";
    static constexpr const char* kLocked = "\nThis level is locked";

    void Start() override;

    void Open();
    void LoadLevel();
    void Close();
    void DisablePanel();

private:
    void Show(const char* message, bool answers);
};

}  // namespace scoop
