// Registers the UI parts under the names scene files use.
#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/text3d.h"

namespace eng {
ENG_REGISTER_COMPONENT(Canvas);
ENG_REGISTER_COMPONENT(Image);
ENG_REGISTER_COMPONENT(Label);
ENG_REGISTER_COMPONENT(Text3D);
ENG_REGISTER_COMPONENT(ScreenTexture);
ENG_REGISTER_COMPONENT(Button);
} // namespace eng
