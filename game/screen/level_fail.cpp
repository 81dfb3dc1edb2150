/*
 * Fits the page's screen textures at start, then tests every pointer press against the retry
 * picture and loads the level scene on a hit. The layout covers the textures under the component's
 * own object.
 */
#include "game/screen/level_fail.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_layout.h"
#include "game/screen/screen_texture_layout.h"
#include "game/startup/game_services.h"

namespace curbside {

ENG_REGISTER_COMPONENT(LevelFail);

void LevelFail::bindFields(eng::FieldBinder& b) {
    b.field("lvlfail", lvlfail);
}

void LevelFail::start() {
    lvlfailtextures = screen_textures::collect(lvlfail);
    allscreens = screen_textures::collect(&object());
    auto v = screen_textures::layout(allscreens, eng::UiLayout::screenWidth(), eng::UiLayout::screenHeight());
    xval = v.xval, xdashval = v.xdashval, ydashval = v.ydashval, zval = v.zval;
    eng::Runtime::get().console().log("fffsdsd");
}

void LevelFail::update() {
    if (eng::Input::pointerDown()) tapTest(eng::Input::pointerPosition());
}

bool LevelFail::tapTest(eng::Vec2 px) {
    // The button is looked up by name at each press, so an absent object or one without a screen
    // texture just makes the tap miss.
    eng::SceneObject* retry = eng::Runtime::get().find("Retry_Btn");
    auto* st = retry ? retry->getComponent<eng::ScreenTexture>() : nullptr;
    if (!st) return false;
    int w = eng::UiLayout::screenWidth(), h = eng::UiLayout::screenHeight();
    eng::Rect r = eng::UiLayout::screenRect(*retry, w, h);
    // In screen space with the origin at the bottom left: left and bottom edges inside, right
    // and top edges outside.
    float left = r.x, bottom = static_cast<float>(h) - (r.y + r.height);
    // Both the rectangle and the tap are flipped to a bottom-left origin. On a 720 high screen a
    // picture at y 600, 50 high, spans 70 to 120; a tap at y 620 becomes 100 and hits.
    float x = px.x, y = static_cast<float>(h) - px.y;
    if (x < left || x >= left + r.width || y < bottom || y >= bottom + r.height) return false;
    loadScene("CityGame");
    return true;
}

} // namespace curbside
