#include "game/level/stage_tiles.h"

#include <algorithm>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_layout.h"
#include "game/menu/menu.h"
#include "game/results/result_facts.h"
#include "game/results/star_record.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"

namespace curbside {

ENG_REGISTER_COMPONENT(StageTiles);

void StageTiles::update() {
    // The stage page is hidden by its canvas, not by its objects: the tiles are brought up to
    // date when the page shows, not in every frame of driving.
    if (!eng::UiLayout::shownOnCanvas(object())) return;
    int chosen = Menu::mee ? Menu::mee->currentlevel : 1;
    // Reading sixteen values from the saved game in every frame cost more than the rest of
    // the level's frame logic; they change at a park or a menu visit.
    if (m_keys[0].empty()) {
        m_keys[0] = GameEnum::levelnumber;
        for (int n = 1; n <= kLevels; ++n)
            m_keys[n] = bestStarsKey(n);
    }
    Shown now{&prefs(), prefs().revision(m_keys), Menu::mee, chosen};
    if (now == m_shown) return; // never true before the first drawing: no store is null
    m_shown = now;
    int highest = std::clamp(prefs().getInt(GameEnum::levelnumber), 1, kLevels);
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
