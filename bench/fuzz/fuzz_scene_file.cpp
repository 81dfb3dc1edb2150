// libFuzzer target: scene files. Every input either loads or fails with a SceneFileError;
// nothing else may escape, crash or trip the sanitizers. Built by scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "game/content/content.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static eng::Runtime runtime; // components look for the current runtime while they load
    curbside::content::registerAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto doc = eng::parseSceneText(text, "fuzz.json");
        auto scene = eng::instantiateScene(*doc, "fuzz");
    } catch (const eng::SceneFileError&) {
    }
    return 0;
}
