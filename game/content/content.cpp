#include "game/content/content.h"

#include <mutex>

#include "engine/render/texture_library.h"
#include "game/content/generators.h"
#include "game/content/sounds.h"
#include "game/content/textures.h"

namespace curbside::content {

void registerAll() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerMarkingTextures();
        registerGroundTextures();
        registerCityTextures();
        registerCarTextures();
        registerLightTextures();
        registerUiSprites();
        registerComfortSprites();
        registerMenuSprites();
        registerGarageSprites();
        registerBonusSprites();
        // Named by the game's code rather than by a scene file (the level's bay marking, the
        // spot's fills as the car parks or hits, the stage page's stars, the touch controls):
        // kept made ahead through scene changes, so none is painted while a level runs.
        eng::TextureLibrary::markNamedByCode({"parkroot1", "parkroot2", "parkroot3", "parkroot4", "parkroot5",
                                              "parkrootempty", "bluepark", "greenpark", "yellowpark",
                                              "whitepark", "star_on", "star_off", "panel_dark", "ui_wheel",
                                              "ui_pedal_gas", "ui_pedal_brake", "yourpic1"});
        registerGenerators();
        registerSounds();
    });
}

} // namespace curbside::content
