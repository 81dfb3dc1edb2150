// The application: parses the command line and runs the game or a prefs sub-command.
#pragma once

namespace curbside {

/// Runs the program with the given command line; returns the process exit code.
int runApp(int argc, char** argv);

} // namespace curbside
