/*
 * Runs the 24-hour countdown between daily-bonus claims and keeps it across restarts.
 * SetToTimeCounter() saves the start time and sets eventIndex and timmerStartIndex to 1, which
 * marks a countdown as running. While it runs, update() has computeTimeLeft() refresh the label;
 * once time is up that sets startTimmer to 0, and a later update() completes the countdown by
 * setting "dayover", the flag claimday() requires.
 */
#include "game/garage/timmer_handler.h"

#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "game/garage/image_sprite_change.h"
#include "game/garage/stored_time.h"
#include "game/startup/game_services.h"

namespace curbside {

ENG_REGISTER_COMPONENT(TimmerHandler);

namespace {
TimmerHandler* g_cached = nullptr;
constexpr double kDay = 24 * 3600.0;
} // namespace

// Caches the first active handler found in the scene, so later calls skip the search; onDestroy()
// drops the cache before it can dangle.
TimmerHandler* TimmerHandler::Instance() {
    if (g_cached) return g_cached;
    auto& rt = eng::Runtime::get();
    if (eng::Scene* s = rt.activeScene())
        for (eng::Component* c : s->allComponents())
            if (auto* t = dynamic_cast<TimmerHandler*>(c); t && t->object().activeInHierarchy())
                return g_cached = t;
    return nullptr;
}

void TimmerHandler::bindFields(eng::FieldBinder& b) {
    b.field("textMesh", textMesh);
}

void TimmerHandler::bindOperations(eng::OperationTable& ops) {
    ops.add("SetToTimeCounter", [this] { SetToTimeCounter(); });
}

void TimmerHandler::onDestroy() {
    if (g_cached == this) g_cached = nullptr;
}

void TimmerHandler::start() {
    auto& store = prefs();
    MAX_DUR = kDay;
    // A start time that is missing or does not parse leaves a running countdown without a start:
    // it counts as over, so the next frames complete it instead of counting from a nonsense date.
    m_start = eng::Runtime::get().clock().nowSeconds() - MAX_DUR - 1;
    // Time spent away counts: a start saved 20 hours ago leaves 4 hours.
    if (auto saved = readStoredTime(store, "SaveTime")) {
        m_start = static_cast<double>(saved->secondsSinceEpoch);
        startTimmer = 1;
    }
    eventIndex = store.getInt("eventIndex");
    timmerStartIndex = store.getInt("timmerStartIndex");
    // Removes the label's old text until computeTimeLeft() writes a new one.
    if (eventIndex == 1 && textMesh) textMesh->text.clear();
}

void TimmerHandler::SetToTimeCounter() {
    auto& store = prefs();
    auto& clock = eng::Runtime::get().clock();
    MAX_DUR = kDay;
    m_start = clock.nowSeconds();
    timmerStartIndex = eventIndex = 1;
    store.setInt("timmerStartIndex", 1);
    store.setInt("eventIndex", 1);
    if (textMesh) textMesh->text.clear();
    // The saved start is rounded down to a whole second, so a reloaded countdown may end up to a
    // second sooner.
    writeStoredTime(store, "SaveTime", eng::DateTime{static_cast<int64_t>(std::floor(m_start))});
    eng::Runtime::get().console().log("timer");
}

void TimmerHandler::update() {
    auto& store = prefs();
    // Arming.
    if (store.getInt("startCounter") == 0 && startTimmer == 0) {
        startTimmer = 1;
        store.setInt("startCounter", 1);
    }
    // Completion.
    if (timmerStartIndex == 1) {
        if (eventIndex != 1) return;
        if (startTimmer == 0) {
            eventIndex = 0;
            // Back to 1, so clearing startCounter below does not trigger arming on the next frame.
            startTimmer = 1;
            timmerStartIndex = 0;
            store.setInt("timmerStartIndex", 0);
            store.setInt("eventIndex", 0);
            store.setInt("startCounter", 0);
            // Must be stored before checkdailybonus() runs, since that reads it to choose between
            // the active and the waiting tile.
            store.setInt("dayover", 1);
            eng::Runtime::get().console().log("Complete Event");
            if (ImageSpriteChange::myScript) ImageSpriteChange::myScript->checkdailybonus();
        }
    }
    // Display.
    if (eventIndex == 1 && startTimmer == 1) computeTimeLeft();
}

void TimmerHandler::computeTimeLeft() {
    const double now = eng::Runtime::get().clock().nowSeconds();
    // Components truncate toward zero: half a second past the end still has 0 seconds.
    timeDifferance = eng::TimeSpan{static_cast<int64_t>(std::trunc(MAX_DUR - (now - m_start)))};
    if (timeDifferance.seconds() < 0) {
        // Pins the remaining time at zero. The rest of this call still works with the negative
        // difference, but the Seconds test at the end keeps it off the label.
        m_start = now - MAX_DUR;
        if (textMesh) textMesh->text.clear();
        startTimmer = 0;
    }
    // Whole hours rather than the hours of the day, so more than 24 hours left shows as such.
    Hour = static_cast<int>(timeDifferance.totalSeconds / 3600);
    Minute = static_cast<int>(timeDifferance.minutes());
    Seconds = static_cast<int>(timeDifferance.seconds());
    // In these names "first" is the ones digit and "second" the tens: 18429 s left is 5 h 7 min 9
    // s, shown as 05:07:09.
    hourFirst = Hour % 10;
    hourSecondDigit = Hour / 10;
    minuteFirst = Minute % 10;
    minuteSecondDigit = Minute / 10;
    secondFirstDigit = Seconds % 10;
    secondSecondDigit = Seconds / 10;
    // A second whose seconds read 00 keeps the previous text.
    if (Seconds >= 1 && textMesh)
        textMesh->text = std::to_string(hourSecondDigit) + std::to_string(hourFirst) + ":" +
                         std::to_string(minuteSecondDigit) + std::to_string(minuteFirst) + ":" +
                         std::to_string(secondSecondDigit) + std::to_string(secondFirstDigit);
}

} // namespace curbside
