/*
 * Describes the engine's component types to the registry so that content can reach them by name.
 * One function runs a chain per type: Define opens the entry under a text name, Field ties a name
 * to a member pointer, and Action ties a name to a method that can be called by name. The
 * animation types have their own function, which runs first. The strings are the contract with
 * content: a C++ member can be renamed freely while its string stays, but changing a string cuts
 * off the content that uses it.
 */
#include "engine/EngineComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MaterialField.h"
#include "engine/scene/Fields.h"
#include "engine/ui/BoundActionField.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiWorldAnchor.h"

namespace scoop {

// A new member that scene files should set needs a Field line here. The compiler checks the member
// pointers but not the strings, so a mistyped name still builds and shows only when content asks
// for it.
void RegisterEngineComponents() {
    RegisterAnimationComponents();
    // An animation clip's Position track drives anchoredPosition on a node with this component, so
    // a value from a scene file holds only until such a track plays.
    Define<UiRect>("UiRect")
        .Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("pivot", &UiRect::pivot)
        .Field("anchoredPosition", &UiRect::anchoredPosition)
        .Field("sizeDelta", &UiRect::sizeDelta)
        .Field("safeArea", &UiRect::safeArea);
    Define<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // color and fillAmount are also what Color and Fill tracks write while an animation plays.
    Define<UiImage>("UiImage")
        .Field("color", &UiImage::color)
        .Field("fillAmount", &UiImage::fillAmount)
        .Field("fillMethod", &UiImage::fillMethod)
        .Field("fillOrigin", &UiImage::fillOrigin)
        .Field("sprite", &UiImage::sprite)
        .Field("raycastTarget", &UiImage::raycastTarget);
    Define<UiText>("UiText")
        .Field("text", &UiText::text)
        .Field("fontSize", &UiText::fontSize)
        .Field("color", &UiText::color)
        .Field("alignment", &UiText::alignment)
        .Field("raycastTarget", &UiText::raycastTarget);
    // Click is an action beside the onClick field, so a press can also be made by name, for
    // example by an animation event.
    Define<UiButton>("UiButton")
        .Field("onClick", &UiButton::onClick)
        .Field("interactable", &UiButton::interactable)
        .Action("Click", &UiButton::Click);
    Define<UiWorldAnchor>("UiWorldAnchor").Field("target", &UiWorldAnchor::target).Field("worldOffset", &UiWorldAnchor::worldOffset);
    Define<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("backgroundColor", &Camera::backgroundColor);
    Define<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("castShadow", &MeshRenderer::castShadow);
    // The numbers after a member pointer are its lowest and highest value. A center may lie on
    // either side of its origin, so its range is symmetric; a size starts at 0.
    Define<BoxCollider>("BoxCollider")
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center, -kWorldExtent, kWorldExtent)
        .Field("size", &BoxCollider::size, 0.0f, kWorldExtent);
    Define<SphereCollider>("SphereCollider")
        .Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center, -kWorldExtent, kWorldExtent)
        .Field("radius", &SphereCollider::radius, 0.0f, kWorldExtent);
    // agentRadius has a much tighter upper limit than size, 5 against kWorldExtent.
    Define<NavGround>("NavGround")
        .Field("size", &NavGround::size, 0.0f, kWorldExtent)
        .Field("agentRadius", &NavGround::agentRadius, 0.0f, 5.0f);
    Define<NavObstacleBox>("NavObstacleBox")
        .Field("center", &NavObstacleBox::center, -kWorldExtent, kWorldExtent)
        .Field("size", &NavObstacleBox::size, 0.0f, kWorldExtent);
    Define<NavBodyBox>("NavBodyBox")
        .Field("center", &NavBodyBox::center, -kWorldExtent, kWorldExtent)
        .Field("size", &NavBodyBox::size, 0.0f, kWorldExtent)
        .Field("parts", &NavBodyBox::parts);
    Define<NavAgent>("NavAgent")
        .Field("speed", &NavAgent::speed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("radius", &NavAgent::radius)
        .Field("height", &NavAgent::height)
        .Field("angularSpeed", &NavAgent::angularSpeed);
    Define<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Action("Play", &AudioSource::Play);
    // emitting is state that a scene can set up front, while Play and Stop are calls to make at a
    // given moment.
    Define<ParticleEmitter>("ParticleEmitter")
        .Field("emitting", &ParticleEmitter::emitting)
        .Field("rate", &ParticleEmitter::rate)
        .Field("lifetime", &ParticleEmitter::lifetime)
        .Field("size", &ParticleEmitter::size)
        .Field("speed", &ParticleEmitter::speed)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("color", &ParticleEmitter::color)
        .Action("Play", &ParticleEmitter::Play)
        .Action("Stop", &ParticleEmitter::Stop);
}

}  // namespace scoop
