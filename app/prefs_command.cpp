#include "app/prefs_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/prefs/preference_store.h"

namespace curbside {

namespace {
int usage() {
    std::cerr << "usage: curbside prefs list|get KEY|set KEY int|float|string VALUE [--prefs PATH]\n";
    return 2;
}

void printEntry(const eng::PreferenceStore::Entry& e) {
    std::cout << e.key << '\t' << eng::PreferenceStore::kindName(e.kind) << '\t' << e.text << '\n';
}
} // namespace

int runPrefsCommand(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args;
    std::string path = eng::PreferenceStore::defaultPath();
    for (size_t i = 0; i < argsIn.size(); ++i) {
        if (argsIn[i] == "--prefs") {
            if (i + 1 >= argsIn.size()) return usage();
            path = argsIn[++i];
        } else {
            args.push_back(argsIn[i]);
        }
    }
    if (args.empty()) return usage();
    try {
        eng::PreferenceStore store(path);
        if (args[0] == "list" && args.size() == 1) {
            for (auto& e : store.all()) printEntry(e);
            return 0;
        }
        if (args[0] == "get" && args.size() == 2) {
            auto e = store.entry(args[1]);
            if (!e) {
                std::cerr << "no key '" << args[1] << "' in " << path << '\n';
                return 1;
            }
            std::cout << e->text << '\n';
            return 0;
        }
        if (args[0] == "set" && args.size() == 4) {
            const std::string& key = args[1];
            const std::string& kind = args[2];
            const std::string& value = args[3];
            if (kind == "int") {
                int v = 0;
                auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
                if (ec != std::errc() || p != value.data() + value.size()) {
                    std::cerr << "not a 32-bit integer: '" << value << "'\n";
                    return 2;
                }
                store.setInt(key, v);
            } else if (kind == "float") {
                char* end = nullptr;
                float v = std::strtof(value.c_str(), &end);
                if (value.empty() || *end != '\0' || !std::isfinite(v)) {
                    std::cerr << "not a number: '" << value << "'\n";
                    return 2;
                }
                store.setFloat(key, v);
            } else if (kind == "string") {
                store.setString(key, value);
            } else {
                std::cerr << "unknown kind '" << kind << "' (int, float or string)\n";
                return 2;
            }
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "curbside prefs: " << e.what() << '\n';
        return 1;
    }
    return usage();
}

} // namespace curbside
