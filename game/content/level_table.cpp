/*
 * Holds one fixed row per level with the start pose, the spot pose and the required final heading,
 * and looks rows up by level number. levelInfo indexes levelTable by position, so a row's place
 * must match its level field.
 */
#include "game/content/level_table.h"

#include <stdexcept>
#include <string>

namespace curbside::content {

// Built on the first call and kept until the program ends, so callers may hold references to its
// rows. In every row parkedYaw is 180 degrees from spotYaw.
const std::array<LevelInfo, 15>& levelTable() {
    static const std::array<LevelInfo, 15> t{{
        {1, {985.35f, 0.88f, 493.11f}, 270, {976.5f, 494.4f}, 90, 270},
        {2, {985.35f, 0.88f, 493.11f}, 270, {976.5f, 494.4f}, 90, 270},
        {3, {985.35f, 0.88f, 493.11f}, 270, {976.5f, 494.4f}, 270, 90},
        {4, {968.64f, 0.484f, 497.11f}, 270, {973.5f, 495.5f}, 90, 270},
        {5, {968.64f, 0.484f, 497.11f}, 270, {973.5f, 495.5f}, 90, 270},
        {6, {968.64f, 0.484f, 497.11f}, 270, {974.5f, 495.5f}, 270, 90},
        {7, {943.02f, 0.819f, 572.0f}, 90, {950.0f, 570.0f}, 90, 270},
        {8, {943.02f, 0.819f, 518.6917f}, 90, {975.52f, 494.12f}, 90, 270},
        {9, {976.76f, 0.819f, 518.6917f}, 90, {989.41f, 525.09f}, 180, 0},
        {10, {985.35f, 0.88f, 493.11f}, 270, {977.6f, 497.2f}, 270, 90},
        {11, {1022.39f, 0.88f, 553.6917f}, 180, {1030.5f, 544.0f}, 270, 90},
        {12, {1022.39f, 0.88f, 553.6917f}, 180, {1030.5f, 530.0f}, 270, 90},
        {13, {966.8f, 0.88f, 552.6917f}, 180, {961.5f, 538.0f}, 0, 180},
        {14, {966.8f, 0.88f, 552.6917f}, 180, {972.5f, 530.0f}, 0, 180},
        {15, {1022.39f, 0.88f, 553.6917f}, 180, {1016.0f, 566.0f}, 180, 0},
    }};
    return t;
}

const LevelInfo& levelInfo(int level) {
    // Tested before the subtraction, since level 0 would wrap to a huge unsigned index that
    // operator[] need not catch.
    if (level < 1 || level > 15)
        throw std::out_of_range("no level " + std::to_string(level) + " (levels are 1 to 15)");
    return levelTable()[size_t(level - 1)];
}

int cityVariantOf(int level) {
    return level > 10 ? 2 : 1;
}

} // namespace curbside::content
