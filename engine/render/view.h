// Camera views: the matrices a Camera on its object gives. The world is left-handed like the
// yaw convention: the view looks along the object's +z with +y up and +x to the right, so a
// yaw of +90 turns the view to the right. Pure math, no GL.
#pragma once

#include "engine/core/math.h"

namespace eng {

class Camera;

struct ViewSetup {
    Mat4 view, projection, viewProjection;
    Vec3 position, forward, up, right; ///< world space
    bool orthographic = false;
    float fieldOfView = 60;     ///< vertical, degrees
    float orthographicSize = 5; ///< half height in world units
    float aspect = 1, nearClip = 0.3f, farClip = 1000;
};

/// The GL view matrix of an eye at POSITION turned by ROTATION (looking along its +z).
Mat4 viewMatrix(Vec3 position, Quat rotation);
/// The view of CAMERA from its object's world pose; TARGETASPECT (width / height) is used
/// when the camera's own aspect is 0.
ViewSetup makeView(const Camera& camera, float targetAspect);
/// A view from POSITION turned by ROTATION, for cameras made by code.
ViewSetup makeView(Vec3 position, Quat rotation, float fovDeg, float aspect, float nearClip, float farClip,
                   bool orthographic = false, float orthographicSize = 5);
/// The world direction through normalised device point (NDCX, NDCY) of VIEW.
Vec3 viewRay(const ViewSetup& view, float ndcX, float ndcY);

} // namespace eng
