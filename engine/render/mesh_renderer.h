// MeshRenderer: draws a mesh with a material. Meshes are named primitives ("box", "cylinder",
// "plane", "quad", "sphere", "wedge") of unit size, shaped by the object's scale; larger models are
// several objects. Their shapes are in primitive_mesh.h: a "quad" shows its +z side only (turn
// it (-90, yaw, 0) to lay it face-up), a "plane" faces +y, a "cylinder" stands along y and a
// "wedge" rises toward +z. The material has a colour and a main texture looked up by name in the
// TextureLibrary; a name that does not resolve leaves the material without a main texture.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object_state.h"

namespace eng {

struct Material {
    Color color{1, 1, 1, 1};
    std::string texture;        ///< main texture name as set
    bool hasTexture = false;    ///< the name resolved to a texture
    Vec2 tiling{1, 1};          ///< texture repeats across the mesh
    Color emission{0, 0, 0, 1}; ///< added light (lit windows, lamps)
    bool unlit = false;
    bool transparent = false;
};

class MeshRenderer : public Component {
  public:
    MeshRenderer() : Component(/*frameCallbacks=*/false) {}
    std::string mesh = "box";
    Material material;
    bool castShadows = true;
    bool isStatic = false; ///< never moves nor changes material after the scene starts: batched

    /// Sets the main texture by name; an unknown name leaves the material without one.
    void setTexture(const std::string& name);
    const std::string& texture() const { return material.texture; }

    void bindFields(FieldBinder& b) override;
    void awake() override { setTexture(material.texture); }
    void inspect(ObjectState& s) const override { s.sprite = material.hasTexture ? material.texture : ""; }
};

} // namespace eng
