// Building scene-file object entries in code, for the content generators: an object with a
// transform, a tag, components and children, written as the JSON the scene reader takes.
// Only values that differ from a component's defaults are written, to keep scenes small.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace curbside::content {

using nlohmann::json;

json toJson(eng::Vec3 v);
json toJson(eng::Vec2 v);
json toJson(eng::Color c);

/// How a MeshRenderer looks.
struct Look {
    eng::Color color{1, 1, 1, 1};
    std::string texture;
    eng::Vec2 tiling{1, 1};
    eng::Color emission{0, 0, 0, 1};
    bool unlit = false;
    bool transparent = false;
    bool castShadows = true;
};

/// A colour 0xRRGGBB as an eng::Color.
eng::Color rgb(uint32_t hex, float a = 1);
/// A plain look with COLOR and an optional texture.
Look look(eng::Color color, const std::string& texture = "", eng::Vec2 tiling = {1, 1});

class Entry {
  public:
    explicit Entry(const std::string& name);
    Entry& position(eng::Vec3 p);
    Entry& euler(eng::Vec3 e);
    Entry& scale(eng::Vec3 s);
    Entry& tag(const std::string& t);
    Entry& active(bool on);
    /// Adds a MeshRenderer; STATIC marks geometry that never moves.
    Entry& mesh(const std::string& mesh, const Look& l, bool isStatic);
    /// Adds a BoxCollider (size and centre in local units, scaled by the object's scale).
    Entry& collider(eng::Vec3 size = {1, 1, 1}, eng::Vec3 center = {0, 0, 0}, bool trigger = false);
    /// Adds any component entry ({"type": ..., fields...}).
    Entry& component(json c);
    Entry& child(const Entry& e);
    Entry& child(Entry&& e);
    Entry& child(json e);

    const json& get() const& { return m_j; }
    json& get() & { return m_j; }
    /// The entry itself handed on (a city is tens of thousands of values: none is copied).
    json&& get() && { return std::move(m_j); }
    operator const json&() const { return m_j; }

  private:
    json m_j;
};

/// A static box: the mesh, and a solid collider when SOLID, centred at CENTER_WS with full SIZE.
Entry staticBox(const std::string& name, eng::Vec3 center, eng::Vec3 size, const Look& l, bool solid);
/// A flat ground paint quad lying face-up at height Y, centred at (x, z), SIZE (across, along),
/// its long axis turned to YAW degrees.
Entry groundQuad(const std::string& name, float x, float y, float z, eng::Vec2 size, float yaw,
                 const Look& l);

/// World position of a point given in a frame at ORIGIN turned by YAW degrees (local +z is
/// the yaw direction, local +x its right-hand side).
eng::Vec3 fromFrame(eng::Vec3 origin, float yaw, eng::Vec3 local);

} // namespace curbside::content
