// Flattens generated object entries into world-space parts (meshes and colliders with their
// world bounding boxes), so tests and the preview tool can see what stands where.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace curbside::content {

struct Box3 {
    eng::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    void add(eng::Vec3 p);
    bool overlapsXZ(float x0, float z0, float x1, float z1) const {
        return lo.x < x1 && hi.x > x0 && lo.z < z1 && hi.z > z0;
    }
};

struct Part {
    std::string path;     ///< slash path from the generated root
    std::string rootName; ///< the top-level entry the part belongs to
    std::string rootTag;  ///< tag of that top-level entry ("" when none)
    std::string tag;      ///< own tag
    bool isCollider = false;
    bool isTrigger = false;
    std::string mesh; ///< primitive name for meshes
    std::string texture;
    eng::Color color{1, 1, 1, 1};
    bool isStatic = false;
    bool unlit = false;
    Box3 box; ///< world bounds
};

/// Every MeshRenderer and BoxCollider under ENTRIES (a JSON array of object entries).
std::vector<Part> flatten(const nlohmann::json& entries);
/// Number of objects (entries and their children) under ENTRIES.
int countObjects(const nlohmann::json& entries);
/// Triangles the primitives of ENTRIES draw (the renderer's tessellation: cylinders 80,
/// spheres 396).
int countTriangles(const nlohmann::json& entries);

/// Distance on the ground from (x, z) to the box, 0 when inside.
float groundDistance(const Box3& b, float x, float z);

} // namespace curbside::content
