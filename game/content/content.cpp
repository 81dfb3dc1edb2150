/*
 * Runs every content registration exactly once, even when several threads call at the same time:
 * late callers wait until it has finished. If a registration throws, the next call starts again
 * from the first.
 */
#include "game/content/content.h"

#include <mutex>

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
        registerGenerators();
        registerSounds();
    });
}

} // namespace curbside::content
