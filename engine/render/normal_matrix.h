// Normal matrices for lighting: the cofactor of a model matrix's upper 3 x 3, signed by its
// determinant. It equals the inverse transpose up to scale, and unlike the inverse it stays
// defined when one axis is scaled to zero (a flat quad still gets its facing normal). Pure math.
#pragma once

#include "engine/core/math.h"

namespace eng {

/// The normal matrix of M, column major, 3 x 3 (normalise the normals it gives).
void normalMatrix3(const Mat4& m, float out[9]);
/// True when M mirrors (its upper 3 x 3 has a negative determinant), which turns the winding.
bool mirrors(const Mat4& m);

} // namespace eng
