// libFuzzer target: the settings file. Every input gives settings (bad keys keep their
// defaults) or a std::runtime_error naming the file. Built by scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "game/startup/game_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/curbside_fuzz_settings_" + std::to_string(::getpid()) + ".json";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        curbside::GameSettings::readFile(path);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
