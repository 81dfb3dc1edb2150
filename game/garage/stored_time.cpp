/*
 * Converts the daily bonus's date-times to and from preference text, checking that the key exists
 * before parsing, so callers handle one empty result.
 */
#include "game/garage/stored_time.h"

#include "engine/prefs/preference_store.h"

namespace curbside {

std::optional<eng::DateTime> readStoredTime(const eng::PreferenceStore& store, const std::string& key) {
    if (!store.hasKey(key)) return std::nullopt;
    return eng::DateTime::parse(store.getString(key));
}

void writeStoredTime(eng::PreferenceStore& store, const std::string& key, eng::DateTime t) {
    store.setString(key, t.text());
}

} // namespace curbside
