/*
 * Holds the current graphics level as one process-wide index beside constant tables of settings
 * and names. The renderer polls level() as it draws and rebuilds its targets when the index
 * differs from the one it last applied.
 */
#include "engine/render/quality.h"

#include <algorithm>

namespace eng {

namespace {
int g_level = 2;
const QualityLevel kTable[Quality::kLevels] = {
    {0.5f, false, 0, 0, 0, false, false, false},    {0.75f, false, 0, 0, 0, true, false, false},
    {1.0f, false, 0, 0, 0, true, false, true},      {1.0f, true, 1024, 1024, 0, true, false, true},
    {1.0f, true, 2048, 1024, 2, true, false, true}, {1.0f, true, 2048, 1536, 4, true, true, true},
};
const char* kNames[Quality::kLevels] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
} // namespace

int Quality::level() {
    return g_level;
}
void Quality::setLevel(int index) {
    // Index 9 becomes 5 and -3 becomes 0.
    g_level = std::clamp(index, 0, kLevels - 1);
}
const QualityLevel& Quality::settings(int index) {
    return kTable[std::clamp(index, 0, kLevels - 1)];
}
const char* Quality::name(int index) {
    return kNames[std::clamp(index, 0, kLevels - 1)];
}

} // namespace eng
