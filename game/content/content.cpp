#include "game/content/content.h"

#include <mutex>

#include "game/content/textures.h"

namespace curbside::content {

void registerAll() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerMarkingTextures();
        registerGroundTextures();
        registerCityTextures();
        registerUiSprites();
    });
}

} // namespace curbside::content
