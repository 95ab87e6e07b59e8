/*
 * Projects world points to screen pixels and back for a view along the node's +z. The projections
 * share one model: the tangent of half the vertical field of view, times Aspect() for x, is the
 * view's half extent at depth 1.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/scene/Node.h"

namespace scoop {

// Among several tagged cameras the last to wake wins.
void Camera::Awake() {
    if (!main || GetNode()->CompareTag("MainCamera")) main = this;
}

float Camera::Aspect() const {
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Node* n = GetNode();
    const Vec3 local = glm::inverse(n->Rotation()) * (world - n->Position());
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point in the camera's own plane has no projection, so x and y are placeholders here.
    if (std::abs(local.z) < 1e-6f) return {0.0f, 0.0f, local.z};
    const float ndcX = local.x / (local.z * t * Aspect());
    const float ndcY = local.y / (local.z * t);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::width),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(Screen::height), local.z};
}

Vec3 Camera::ScreenPointDirection(Vec2 screen) const {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float ndcX = screen.x / static_cast<float>(Screen::width) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(Screen::height) * 2.0f - 1.0f;
    // At 90 degrees on 800x600, pixel (800, 300) gives (1.33, 0, 1), normalized to (0.8, 0, 0.6).
    const Vec3 local(ndcX * t * Aspect(), ndcY * t, 1.0f);
    return glm::normalize(GetNode()->Rotation() * local);
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float depth) const {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float ndcX = screen.x / static_cast<float>(Screen::width) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(Screen::height) * 2.0f - 1.0f;
    const Vec3 local(ndcX * t * Aspect() * depth, ndcY * t * depth, depth);
    // Dividing by the scale first keeps depth in world units, as in WorldToScreenPoint, which
    // ignores scale.
    return GetNode()->TransformPoint(local / GetNode()->LossyScale());
}

}  // namespace scoop
