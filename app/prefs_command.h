// `curbside prefs list|get KEY|set KEY int|float|string VALUE [--prefs PATH]`.
#pragma once

#include <string>
#include <vector>

namespace curbside {

/// Runs the prefs sub-command with ARGS (the words after "prefs"); returns the exit code.
int runPrefsCommand(const std::vector<std::string>& args);

} // namespace curbside
