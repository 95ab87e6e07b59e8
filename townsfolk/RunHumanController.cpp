/*
 * Turns the danger flag into animator, speed and destination changes once a frame. DangerCheck
 * settles startRun first, then Update takes either the flee branch or the calm one, where the
 * current animator state decides whether the resident walks home, cheers or stands. A last check
 * on the agent's actual velocity can override the speed and dust set before it.
 */
#include "townsfolk/RunHumanController.h"

#include "driving/PlayerController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"

namespace scoop {

void RunHumanController::Start() {
    startPosition = GetNode()->Position();
    _animator = GetComponent<Animator>();
    startCheering = false;
}

void RunHumanController::Update() {
    // Runs before the agent check, so the flag the cheer zone reads stays current even without an
    // agent.
    DangerCheck();
    NavAgent* agent = _nawMesh.Get();
    if (!agent) {
        ReportOnce(kNoAgent, "no navigation agent; the resident stands still");
        return;
    }
    Animator* anim = _animator.Get();
    if (!anim) ReportOnce(kNoAnimator, "no animator on the resident's node");
    const auto in = [anim](const char* state) { return pedestrian::InState(anim, state); };

    if (startRun) {
        startCheering = false;
        SetBool("ImHome", false);
        if (Node* dust = RunParticle.Get()) dust->SetActive(true);
        agent->SetSpeed(runSpeed);
        SetBool("Danger", true);
        // Asked for only from another state, so the run is not started anew every frame.
        if (anim && !in("Run")) anim->Play("Run");
        if (Node* t = Player.Get()) {
            newPos = pedestrian::FleeDestination(GetNode()->Position(), t->Position());
            agent->SetDestination(newPos);
        }
    } else {
        if (in("Walk")) {
            // A flight leaves its own target on the agent, so home has to be set again.
            agent->SetDestination(startPosition);
            if (glm::distance(GetNode()->Position(), startPosition) < 1.0f) SetBool("ImHome", true);
        }
        if (startCheering && anim && !in("Cheer")) anim->Play("Cheer");
        // Cheering and looking around hold the agent still; while Run is still playing, the speed
        // stays as it is until the animator moves on.
        if (in("Cheer") || in("LookAround")) {
            agent->SetSpeed(0.0f);
        } else if (!in("Run")) {
            agent->SetSpeed(walkSpeed);
        }
    }

    // Also right after the flee branch; a cheering resident keeps its flag and dust.
    if (glm::length(agent->Velocity()) <= 1.0f && !in("Cheer")) {
        agent->SetSpeed(walkSpeed);
        if (Node* dust = RunParticle.Get()) dust->SetActive(false);
        SetBool("Danger", false);
    }
}

void RunHumanController::DangerCheck() {
    Node* t = Player.Get();
    if (!t) {
        ReportOnce(kNoTruck, "no truck (Player); nothing frightens the resident");
        return;
    }
    const PlayerController* pc = truck.Get(t);
    const float d = glm::distance(t->Position(), GetNode()->Position());
    // A truck without a controller counts as standing still, which clears the flag.
    startRun = pedestrian::DangerAfter(startRun, d, SafetyDistance, pc && pc->moving);
}

void RunHumanController::ResetCheer() { startCheering = false; }

void RunHumanController::CheerParticlePlay() {
    if (Node* effect = cheerParticle.Get()) Instantiate(effect, GetNode());
}

void RunHumanController::SetBool(const char* name, bool value) {
    if (Animator* anim = _animator.Get()) anim->SetBool(name, value);
}

void RunHumanController::ReportOnce(Missing kind, const std::string& what) {
    if (reported & kind) return;
    reported |= kind;
    Debug::Log("RunHumanController on " + pedestrian::PathOf(GetNode()) + ": " + what);
}

}  // namespace scoop
