// The named primitive meshes, all of unit size and centred on the origin, as triangle lists
// on the CPU (no GL). Triangles wind counter-clockwise around their outward normal in the
// usual right-hand sense of the cross product; texture v = 0 is the image's top row.
//   box       1 x 1 x 1
//   cylinder  diameter 1, height 1, axis y
//   sphere    diameter 1
//   plane     1 x 1 in XZ, one-sided, facing +y
//   quad      1 x 1 in XY, one-sided, facing +z (rotate it (-90, yaw, 0) to lay it face-up)
//   wedge     a ramp rising toward +z: full bottom and +z faces, a slope from the bottom
//             -z edge to the top +z edge, triangular x sides
//   bevelbox  1 x 1 x 1 with its edges cut at 45 degrees, 0.1 from each face
//   taperbox  a box whose top face is 0.8 wide in x (the sides lean in)
//   taperwedge a wedge like the above whose top edge is 0.8 wide, to meet a taperbox flush
//   arch      1 x 1 x 1 less a half-round notch up from the bottom face, as wide as the box in
//             x and reaching its top, through along z (the body round a wheel)
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct PrimitiveMesh {
    std::vector<MeshVertex> vertices; ///< three per triangle
    Vec3 boundsMin, boundsMax;
};

/// The primitive named NAME, built once; nullptr for a name that is not a primitive.
const PrimitiveMesh* primitiveMesh(std::string_view name);

/// The names primitiveMesh() knows.
const std::vector<std::string_view>& primitiveMeshNames();

} // namespace eng
