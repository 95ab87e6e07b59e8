/*
 * Gives the container, flight, trash and claw components their registered names, and binds field
 * and action names to member pointers. The bound references join them: a TrashHolder owns the
 * slots, a BezierMover carries a piece to its _target, and SimpleTrashController on the same node
 * sets how far that piece shrinks. Nothing here creates a component or runs its logic.
 */
#include "collection/CollectionComponents.h"

#include "collection/BackController.h"
#include "collection/BezierMover.h"
#include "collection/GarbageController.h"
#include "collection/GlobalManipulatorController.h"
#include "collection/LoadCount.h"
#include "collection/ManipulatorController.h"
#include "collection/MiniMC.h"
#include "collection/NewManipulatorController.h"
#include "collection/ShowelController.h"
#include "collection/SimpleTrashController.h"
#include "collection/TrashController.h"
#include "collection/TrashHolder.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Fields.h"

namespace scoop {

// The strings stand apart from the C++ identifiers: renaming a member leaves its registered name
// as it was.
void RegisterCollectionComponents() {
    using H = TrashHolder;
    // pos needs entries up to index 11. With the nine default cells, the ninth slot asks for cell
    // 9, GetPosition returns nullptr and Fill stops there.
    Define<H>("TrashHolder")
        .Field("_parent", &H::_parent)
        .Field("EmptyNode", &H::EmptyNode)
        .Field("space", &H::space)
        .Field("Ready", &H::Ready)
        .Field("pos", &H::pos)
        .Field("isSpace", &H::isSpace)
        .Action("Fill", &H::Fill)
        .Action("RecalculateSpace", &H::RecalculateSpace)
        .Action("ClearSpace", &H::ClearSpace);
    Define<BackController>("BackController");
    Define<LoadCount>("LoadCount");
    using M = BezierMover;
    // Update calls Move by itself once _target is set and moving is false. Move places the control
    // points from _stage, firstArg and secondArg, so these must be set by then. Start overwrites
    // startSize, and Move overwrites p0, p1 and p2.
    Define<M>("BezierMover")
        .Field("t", &M::t)
        .Field("smoothness", &M::smoothness)
        .Field("secondSmooth", &M::secondSmooth)
        .Field("moving", &M::moving)
        .Field("p0", &M::p0)
        .Field("p1", &M::p1)
        .Field("p2", &M::p2)
        .Field("_target", &M::_target)
        .Field("firstArg", &M::firstArg)
        .Field("secondArg", &M::secondArg)
        .Field("_parent", &M::_parent)
        .Field("_stage", &M::_stage)
        .Field("startSize", &M::startSize)
        .Action("Move", &M::Move);
    using S = SimpleTrashController;
    // BezierMover heeds imVERYBig only when imBig is set too; alone it leaves the piece shrinking
    // like a normal one.
    Define<S>("SimpleTrashController")
        .Field("collected", &S::collected)
        .Field("_myManip", &S::_myManip)
        .Field("imBig", &S::imBig)
        .Field("imVERYBig", &S::imVERYBig);
    using T = TrashController;
    Define<T>("TrashController")
        .Field("moving", &T::moving)
        .Field("p0", &T::p0)
        .Field("p1", &T::p1)
        .Field("p2", &T::p2)
        .Field("_target", &T::_target)
        .Field("BC", &T::BC)
        .Field("BezierCurve", &T::BezierCurve)
        .Field("firstArg", &T::firstArg)
        .Field("secondArg", &T::secondArg)
        .Field("t", &T::t)
        .Field("smoothness", &T::smoothness)
        .Field("secondSmooth", &T::secondSmooth)
        .Field("collected", &T::collected);
    Define<ShowelController>("ShowelController")
        .Field("_parent", &ShowelController::_parent)
        .Field("showelAnimator", &ShowelController::showelAnimator);
    // Unlike the shovel's showelAnimator, _animator is taken from the claw's own node at start.
    Define<ManipulatorController>("ManipulatorController")
        .Field("_parent", &ManipulatorController::_parent)
        .Field("_animator", &ManipulatorController::_animator);
    using N = NewManipulatorController;
    // target may stay empty: OnTriggerStay fills it with the first "Garbage" node it meets.
    Define<N>("NewManipulatorController")
        .Field("target", &N::target)
        .Field("smoothnes", &N::smoothnes)
        .Field("FirstSegment", &N::FirstSegment)
        .Field("ffSegment", &N::ffSegment)
        .Field("SecondSegment", &N::SecondSegment)
        .Field("ssSegment", &N::ssSegment)
        .Field("ThirdSegment", &N::ThirdSegment)
        .Field("ttSegment", &N::ttSegment);
    Define<GarbageController>("GarbageController").Field("mpController", &GarbageController::mpController);
    Define<MiniMC>("MiniMC").Field("_mp", &MiniMC::_mp);
    Define<GlobalManipulatorController>("GlobalManipulatorController");
}

}  // namespace scoop
