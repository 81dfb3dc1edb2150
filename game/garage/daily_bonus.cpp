#include "game/garage/daily_bonus.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"
#include "game/garage/stored_time.h"
#include "game/startup/game_services.h"

namespace curbside {

ENG_REGISTER_COMPONENT(DailyBonus);

void DailyBonus::dayCheck() {
    auto& rt = eng::Runtime::get();
    auto& store = prefs();
    const eng::DateTime now = rt.clock().now();
    // A date that does not parse counts as missing: the check starts again from today.
    auto played = readStoredTime(store, "PlayDate");
    if (!played) {
        writeStoredTime(store, "PlayDate", now);
        played = now;
    }
    const int64_t days = (now - *played).days();
    rt.console().log("difference: " + std::to_string(days));
    if (days > 0) {
        rt.console().log("Gift Reward!");
        writeStoredTime(store, "PlayDate", now);
    }
}

} // namespace curbside
