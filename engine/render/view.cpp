/*
 * Turns a pose and lens settings into the matrices and axes of a view, and a screen point back
 * into a world direction. The Camera overload of makeView() only gathers values and hands them to
 * the other one, which clamps them before building the matrices.
 */
#include "engine/render/view.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace eng {

Mat4 viewMatrix(Vec3 position, Quat rotation) {
    // Into the eye's own axes, then z flipped: GL eyes look down -z.
    Mat4 toEye = Mat4::rotation(rotation.conjugate()) * Mat4::translation(-position);
    return Mat4::scale({1, 1, -1}) * toEye;
}

ViewSetup makeView(Vec3 position, Quat rotation, float fovDeg, float aspect, float nearClip, float farClip,
                   bool orthographic, float orthographicSize) {
    ViewSetup v;
    v.position = position;
    v.forward = rotation.rotate({0, 0, 1});
    v.up = rotation.rotate({0, 1, 0});
    v.right = rotation.rotate({1, 0, 0});
    v.orthographic = orthographic;
    v.fieldOfView = std::clamp(fovDeg, 1.0f, 179.0f);
    v.orthographicSize = orthographicSize;
    v.aspect = aspect > 0 ? aspect : 1;
    // Near stays above 0 and far stays beyond near, as a projection divides by their difference.
    v.nearClip = std::max(nearClip, 1e-4f);
    v.farClip = std::max(farClip, v.nearClip * 1.001f);
    v.view = viewMatrix(position, rotation);
    float hs = orthographicSize;
    v.projection = orthographic
                       ? Mat4::orthographic(-hs * v.aspect, hs * v.aspect, -hs, hs, v.nearClip, v.farClip)
                       : Mat4::perspective(v.fieldOfView, v.aspect, v.nearClip, v.farClip);
    v.viewProjection = v.projection * v.view;
    return v;
}

ViewSetup makeView(const Camera& cam, float targetAspect) {
    const SceneObject& o = cam.object();
    return makeView(o.position(), o.rotation(), cam.fieldOfView, cam.aspect > 0 ? cam.aspect : targetAspect,
                    cam.nearClip, cam.farClip, cam.orthographic, cam.orthographicSize);
}

// The result is not unit length: its part along forward is 1. With a 90 degree field of view t is
// 1, so at aspect 2 the point (1, 0) gives forward + 2 * right.
Vec3 viewRay(const ViewSetup& v, float x, float y) {
    if (v.orthographic) return v.forward;
    float t = std::tan(v.fieldOfView * kDegToRad * 0.5f);
    return v.forward + v.right * (x * t * v.aspect) + v.up * (y * t);
}

} // namespace eng
