/*
 * Collects the active screen textures of the menu, the settings and the component's own object,
 * then fits them to the screen in one pass at start. Layout runs on the own object's list, so
 * pages must lie below it.
 */
#include "game/screen/dummymenu.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/ui/ui_layout.h"
#include "game/screen/screen_texture_layout.h"

namespace curbside {

ENG_REGISTER_COMPONENT(dummymenu);

void dummymenu::bindFields(eng::FieldBinder& b) {
    b.field("menu", menu);
    b.field("settings", settings);
}

void dummymenu::start() {
    menutextures = screen_textures::collect(menu);
    setingtexturs = screen_textures::collect(settings);
    allscreens = screen_textures::collect(&object());
    auto v = screen_textures::layout(allscreens, eng::UiLayout::screenWidth(), eng::UiLayout::screenHeight());
    xval = v.xval, xdashval = v.xdashval, ydashval = v.ydashval, zval = v.zval;
}

} // namespace curbside
