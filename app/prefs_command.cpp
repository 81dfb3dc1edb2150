/*
 * Lists, reads and writes entries of the preference store from the command line. The options
 * --prefs and --force are picked out wherever they stand, and the words left select a command by
 * the first word and their exact count. Reading prints what is stored, while set checks kind and
 * value before it writes. The exit code is 0 for success, 1 for a missing key or a store failure,
 * and 2 for wrong usage or a refused value.
 */
#include "app/prefs_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/core/message_text.h"
#include "engine/prefs/preference_store.h"
#include "game/startup/saved_state.h"

namespace curbside {

namespace {
int usage() {
    std::cerr
        << "usage: curbside prefs list|get KEY|set KEY int|float|string VALUE [--force] [--prefs PATH]\n";
    return 2;
}

void printEntry(const eng::PreferenceStore::Entry& e) {
    std::cout << e.key << '\t' << eng::PreferenceStore::kindName(e.kind) << '\t' << e.text << '\n';
}
} // namespace

int runPrefsCommand(const std::vector<std::string>& argsIn) {
    return runPrefsCommand(argsIn, eng::StoreOptions{});
}

// The options are a copy, so the change to moveAsideNonDatabase below does not reach the caller;
// whatever was passed in that field is overwritten.
int runPrefsCommand(const std::vector<std::string>& argsIn, eng::StoreOptions options) {
    std::vector<std::string> args;
    std::string path = eng::PreferenceStore::defaultPath();
    bool chosen = false, force = false;
    for (size_t i = 0; i < argsIn.size(); ++i) {
        if (argsIn[i] == "--prefs") {
            // The path is the following word, which must be there and not empty. When --prefs is
            // repeated, the last path counts.
            if (i + 1 >= argsIn.size() || argsIn[i + 1].empty()) return usage();
            path = argsIn[++i];
            chosen = true;
        } else if (argsIn[i] == "--force") {
            force = true;
        } else {
            args.push_back(argsIn[i]);
        }
    }
    if (args.empty()) return usage();
    try {
        // Only the game's own default location may have a damaged file moved aside.
        options.moveAsideNonDatabase = !chosen;
        // The tool shows what is stored; the game's kinds only guard what it writes.
        eng::PreferenceStore store(path, options);
        if (args[0] == "list" && args.size() == 1) {
            for (auto& e : store.all())
                printEntry(e);
            return 0;
        }
        if (args[0] == "get" && args.size() == 2) {
            auto e = store.entry(args[1]);
            if (!e) {
                std::cerr << "no key " << eng::quotedForMessage(args[1]) << " in "
                          << eng::quotedForMessage(path) << '\n';
                return 1;
            }
            // Prints the text alone, without the key and kind that list adds.
            std::cout << e->text << '\n';
            return 0;
        }
        if (args[0] == "set" && args.size() == 4) {
            const std::string& key = args[1];
            const std::string& kind = args[2];
            const std::string& value = args[3];
            const eng::KeyRule* rule = nullptr;
            for (const eng::KeyRule& r : savedStateRules())
                if (r.key == key) rule = &r;
            // A kind other than the three is let through here, so that it gets the unknown kind
            // message below. A key without a rule takes any of the three, and --force lifts only
            // this check: the value must still parse.
            if (rule && kind != eng::PreferenceStore::kindName(rule->kind) && !force &&
                (kind == "int" || kind == "float" || kind == "string")) {
                std::cerr << "the game keeps " << eng::quotedForMessage(key) << " as "
                          << eng::PreferenceStore::kindName(rule->kind) << ", not " << kind
                          << " (add --force to store it anyway)\n";
                return 2;
            }
            if (kind == "int") {
                int v = 0;
                auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
                // The whole text must be used up: 12 passes, 12x stops at the x, and 3000000000 is
                // out of range.
                if (ec != std::errc() || p != value.data() + value.size()) {
                    std::cerr << "not a 32-bit integer: " << eng::quotedForMessage(value) << '\n';
                    return 2;
                }
                store.setInt(key, v);
            } else if (kind == "float") {
                char* end = nullptr;
                float v = std::strtof(value.c_str(), &end);
                // An empty text also leaves end at the terminator, hence its own test. 1.5m stops
                // at the m, and 1e40 overflows to infinity; both are refused.
                if (value.empty() || *end != '\0' || !std::isfinite(v)) {
                    std::cerr << "not a number: " << eng::quotedForMessage(value) << '\n';
                    return 2;
                }
                store.setFloat(key, v);
            } else if (kind == "string") {
                store.setString(key, value);
            } else {
                std::cerr << "unknown kind " << eng::quotedForMessage(kind) << " (int, float or string)\n";
                return 2;
            }
            // The setter calls above report nothing here, so an entry still unsaved is the sign
            // that the write did not reach the file.
            if (store.unsavedCount() > 0) {
                std::cerr << "curbside prefs: cannot save to " << eng::quotedForMessage(path) << ": "
                          << store.saveProblem() << '\n';
                return 1;
            }
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "curbside prefs: " << e.what() << '\n';
        return 1;
    }
    // The store has been opened by now, so a path that fails to open is reported ahead of a
    // misspelt command.
    return usage();
}

} // namespace curbside
