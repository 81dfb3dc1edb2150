#include "app/app.h"

#include <string>
#include <vector>

#include "app/prefs_command.h"

namespace curbside {

int runApp(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "prefs") return runPrefsCommand({args.begin() + 1, args.end()});
    return 0;
}

} // namespace curbside
