// Registers the rendering parts under the names scene files use.
#include "engine/core/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

namespace eng {
ENG_REGISTER_COMPONENT(Camera);
ENG_REGISTER_COMPONENT(Light);
ENG_REGISTER_COMPONENT(MeshRenderer);
ENG_REGISTER_COMPONENT(LensFlare);
ENG_REGISTER_COMPONENT(RenderSettings);
} // namespace eng
