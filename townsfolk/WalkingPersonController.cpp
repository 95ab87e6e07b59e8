/*
 * Moves a walker round a list of points and breaks off to flee the truck. Each Update settles
 * startRun through DangerCheck, then either sends the agent away from the truck or lets Walk pick
 * the target. The index i is left alone during a flight, so the walker resumes at the point it was
 * heading for.
 */
#include "townsfolk/WalkingPersonController.h"

#include "driving/PlayerController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Node.h"

namespace scoop {

void WalkingPersonController::Update() {
    DangerCheck();
    NavAgent* agent = navMeshAgent.Get();
    if (!agent) {
        ReportOnce(kNoAgent, "no navigation agent; the walker stands still");
        return;
    }
    if (!_animator) ReportOnce(kNoAnimator, "no animator");
    Animator* anim = _animator.Get();

    if (startRun) {
        // Looking around may have switched the agent off, so it is turned on again before it gets
        // a speed and a destination.
        agent->SetEnabled(true);
        agent->SetSpeed(runSpeed);
        SetDanger(true);
        if (anim && !anim->CurrentStateIs("Run")) anim->Play("Run");
        if (Node* t = Player.Get()) agent->SetDestination(pedestrian::FleeDestination(GetNode()->Position(), t->Position()));
    } else {
        SetDanger(false);
        // Looking around, the walker stands where it is.
        agent->SetEnabled(!pedestrian::InState(anim, "LookArround"));
        agent->SetSpeed(walkSpeed);
        Walk(*agent);
    }

    // Also right after the flee branch: an agent that has not yet picked up speed walks.
    if (glm::length(agent->Velocity()) <= 1.0f) {
        agent->SetSpeed(walkSpeed);
        if (Node* dust = RunParticle.Get()) dust->SetActive(false);
        SetDanger(false);
    }
}

void WalkingPersonController::DangerCheck() {
    Node* t = Player.Get();
    if (!t) {
        ReportOnce(kNoTruck, "no truck (Player); nothing frightens the walker");
        return;
    }
    const PlayerController* pc = truck.Get(t);
    const float d = glm::distance(t->Position(), GetNode()->Position());
    // No controller on the truck reads as not moving.
    startRun = pedestrian::DangerAfter(startRun, d, SafetyDistance, pc && pc->moving);
}

void WalkingPersonController::Walk(NavAgent& agent) {
    if (walkPoints.empty()) {
        ReportOnce(kNoPoints, "no walk points; the walker cannot walk");
        return;
    }
    const int32_t count = static_cast<int32_t>(walkPoints.size());
    // A scene-set index outside the loop starts the loop over instead of reading past it.
    if (i < 0 || i >= count) i = 0;
    Node* point = walkPoints[static_cast<size_t>(i)].Get();
    // A missing point halts the loop here: i does not advance and no new destination is given.
    if (!point) {
        ReportOnce(kNoPoint, "walk point " + std::to_string(i) + " is not set");
        return;
    }
    // Within 2.5 units a point counts as reached; in a loop of 3 the index goes from 2 to 3 and
    // straight back to 0.
    if (glm::distance(GetNode()->Position(), point->Position()) <= 2.5f) {
        ++i;
        if (i == count) i = 0;
        if (Node* next = walkPoints[static_cast<size_t>(i)].Get()) agent.SetDestination(next->Position());
    } else if (agent.Enabled()) {
        // Sent again every frame, because a flight replaces the destination.
        agent.SetDestination(point->Position());
    }
}

void WalkingPersonController::SetDanger(bool value) {
    if (Animator* anim = _animator.Get()) anim->SetBool("Danger", value);
}

void WalkingPersonController::ReportOnce(Missing kind, const std::string& what) {
    // Each kind owns one bit: with reported at 1, kNoPoints (4) makes it 5, and later calls for
    // either return here.
    if (reported & kind) return;
    reported |= kind;
    Debug::Log("WalkingPersonController on " + pedestrian::PathOf(GetNode()) + ": " + what);
}

}  // namespace scoop
