/*
 * Keeps a material's texture name and its resolved flag together, and names the fields open to
 * binding.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/texture_library.h"

namespace eng {

void MeshRenderer::setTexture(const std::string& name) {
    material.texture = name;
    material.hasTexture = !name.empty() && TextureLibrary::has(name);
}

void MeshRenderer::bindFields(FieldBinder& b) {
    b.field("mesh", mesh);
    b.field("color", material.color);
    // Binds the name alone; hasTexture follows from it in setTexture(), which awake() calls.
    b.field("texture", material.texture);
    b.field("tiling", material.tiling);
    b.field("emission", material.emission);
    b.field("unlit", material.unlit);
    b.field("transparent", material.transparent);
    b.field("castShadows", castShadows);
    b.field("static", isStatic);
}

} // namespace eng
