// Date-times of the daily bonus in the saved game: text "MM/dd/yyyy HH:mm:ss" in local time.
// A text that does not parse counts as missing, so a damaged value never starts a countdown
// from a nonsense date.
#pragma once

#include <optional>
#include <string>

#include "engine/core/clock.h"

namespace eng {
class PreferenceStore;
}

namespace curbside {

/// The date-time stored under KEY; nullopt when the key is missing or its text does not parse.
std::optional<eng::DateTime> readStoredTime(const eng::PreferenceStore& store, const std::string& key);
/// Stores T under KEY as text.
void writeStoredTime(eng::PreferenceStore& store, const std::string& key, eng::DateTime t);

} // namespace curbside
