#include "game/level/stage_tiles.h"

#include <algorithm>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/menu/menu.h"
#include "game/results/star_record.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"

namespace curbside {

ENG_REGISTER_COMPONENT(StageTiles);

void StageTiles::update() {
    if (!object().activeInHierarchy()) return;
    int highest = std::clamp(prefs().getInt(GameEnum::levelnumber), 1, kLevels);
    int chosen = Menu::mee ? Menu::mee->currentlevel : 1;
    for (int n = 1; n <= kLevels; ++n) {
        eng::SceneObject* tile = object().child("Tile" + std::to_string(n));
        if (!tile) continue;
        bool locked = n > highest;
        int stars = locked ? 0 : StarRecord::best(n);
        if (eng::SceneObject* lock = tile->child("Lock")) lock->setActive(locked);
        for (int s = 1; s <= 3; ++s)
            if (eng::SceneObject* star = tile->child("Star" + std::to_string(s))) {
                star->setActive(!locked);
                if (auto* img = star->getComponent<eng::Image>())
                    img->sprite = s <= stars ? "star_on" : "star_off";
            }
        if (eng::SceneObject* num = tile->child("Num"))
            if (auto* l = num->getComponent<eng::Label>()) l->color.a = locked ? 0.45f : 1.0f;
        float lift = n == chosen ? 1.15f : 1.0f;
        tile->setLocalScale({lift, lift, 1});
    }
}

} // namespace curbside
