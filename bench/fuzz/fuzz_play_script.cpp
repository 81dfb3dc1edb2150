// libFuzzer target: play scripts. Every input parses or fails with FILE:LINE: in a
// ScriptError; the clock commands of a script that parses also run, since their spans are
// where overflows hid. Built by scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/automation/script_runner.h"
#include "engine/core/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        eng::ScriptRunner script = eng::ScriptRunner::fromText(text, "fuzz.txt");
        eng::Clock clock;
        clock.set(*eng::DateTime::parse("06/15/2026 12:00:00"));
        for (const eng::ScriptCommand& c : script.commands()) {
            if (c.words[0] != "clock") continue;
            if (c.words[1] == "set") {
                clock.set(*eng::DateTime::parse(c.words[2]));
            } else {
                eng::TimeSpan span = *eng::TimeSpan::parse(c.words[2]);
                int year = (clock.now() + span).year();
                if (year >= 1 && year <= 9999) clock.advance(span);
                (void)clock.now().text();
            }
        }
    } catch (const eng::ScriptError&) {
    }
    return 0;
}
