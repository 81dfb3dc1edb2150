// `curbside prefs list|get KEY|set KEY int|float|string VALUE [--force] [--prefs PATH]`.
#pragma once

#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace curbside {

/// Runs the prefs sub-command with ARGS (the words after "prefs"); returns the exit code.
int runPrefsCommand(const std::vector<std::string>& args);
/// The same on a store opened with OPTIONS (tests inject faults through them).
int runPrefsCommand(const std::vector<std::string>& args, eng::StoreOptions options);

} // namespace curbside
