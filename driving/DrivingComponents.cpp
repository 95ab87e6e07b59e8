/*
 * Binds the touch pad, truck, camera and zoom-area components to string names, along with their
 * fields and one action. The registered references tie them together: a BaseZoomOut reaches its
 * CameraFollow through _cf and sets needToZoom, which the camera reads on its next fixed step.
 */
#include "driving/DrivingComponents.h"

#include "driving/BaseZoomOut.h"
#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "driving/TouchPad.h"
#include "driving/TouchPadRing.h"
#include "engine/navigation/NavAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MaterialField.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UiElements.h"

namespace scoop {

void RegisterDrivingComponents() {
    // The pad's origin and direction are private: only pointer events change them.
    Define<TouchPad>("TouchPad").Field("joystick", &TouchPad::joystick).Field("isTouch", &TouchPad::isTouch);
    Define<TouchPadRing>("TouchPadRing")
        .Field("ring", &TouchPadRing::ring)
        .Field("knob", &TouchPadRing::knob)
        .Field("fadeSeconds", &TouchPadRing::fadeSeconds);
    using P = PlayerController;
    Define<P>("PlayerController")
        .Field("moving", &P::moving)
        .Field("speed", &P::speed)
        .Field("_touchPad", &P::_touchPad)
        .Field("moveVector", &P::moveVector)
        .Field("navMeshAgent", &P::navMeshAgent)
        .Field("wheels", &P::wheels)
        .Field("WheelsParticles", &P::WheelsParticles)
        .Field("startPosition", &P::startPosition)
        .Field("canMove", &P::canMove)
        .Action("MoveToStartPosition", &P::MoveToStartPosition);
    using C = CameraFollow;
    // Start sets move to false and needToZoom to true, whatever they held before. It also shifts
    // movePosition.z by -2.5 and moveRotation by 5, so a pitch of 40 becomes 45. cameraPosition is
    // an output, recomputed on each step that moves the camera.
    Define<C>("CameraFollow")
        .Field("_target", &C::_target)
        .Field("moveSmoothnes", &C::moveSmoothnes)
        .Field("rotationSmoothness", &C::rotationSmoothness)
        .Field("cameraPosition", &C::cameraPosition)
        .Field("startPosition", &C::startPosition)
        .Field("startRotation", &C::startRotation)
        .Field("move", &C::move)
        .Field("movePosition", &C::movePosition)
        .Field("moveRotation", &C::moveRotation)
        .Field("needToZoom", &C::needToZoom)
        .Field("zoomePosition", &C::zoomePosition);
    // While _cf is empty, both trigger handlers leave the zoom flag as it is.
    Define<BaseZoomOut>("BaseZoomOut").Field("_cf", &BaseZoomOut::_cf);
}

}  // namespace scoop
