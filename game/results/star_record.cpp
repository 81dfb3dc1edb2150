/*
 * Saves a level's star count once per scene, on the first frame the result screen is active. The
 * level comes from awake, the outcome from resultFacts.
 */
#include "game/results/star_record.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/prefs/preference_store.h"
#include "game/level/citylevels.h"
#include "game/results/result_facts.h"
#include "game/startup/game_services.h"

namespace curbside {

ENG_REGISTER_COMPONENT(StarRecord);

int StarRecord::best(int level) {
    return prefs().getInt(bestStarsKey(level));
}

void StarRecord::bindFields(eng::FieldBinder& b) {
    b.field("Result", Result);
}

void StarRecord::awake() {
    m_levelPlayed = Citylevels::currentLevel();
}

void StarRecord::update() {
    if (m_done || !Result || !Result->activeInHierarchy()) return;
    m_done = true;
    ResultFacts f = resultFacts(m_levelPlayed);
    // The strict comparison skips the write on a tie: 2 stars replace a saved 1 but not a saved 2
    // or 3.
    if (f.parked && f.stars > best(f.level)) prefs().setInt(bestStarsKey(f.level), f.stars);
}

} // namespace curbside
