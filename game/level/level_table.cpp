/*
 * Fixed tables, written as switches, that turn a level number into its spot heading, markings, car
 * start and countdown. Nothing is kept between calls, and a level without an entry gives nullopt
 * so that the caller can tell. The lower bounds differ: levelLayout and carStart have no entry
 * below 1, while countdownSeconds answers 45 there.
 */
#include "game/level/level_table.h"

namespace curbside {

std::optional<LevelLayout> levelLayout(int level) {
    using eng::Vec3;
    // The markings that give a rotation share x -90 and z 0; only the y angle differs between
    // them.
    const Vec3 flat90{-90, 90, 0}, flatMinus90{-90, -90, 0};
    // Levels 1, 2, 4 and 5 give their second marking this texture but no position or rotation, so
    // each optional must be tested on its own before use.
    const std::string empty = "parkrootempty";
    switch (level) {
    case 1: return LevelLayout{90, {Vec3{976.5f, -0.22f, 494.4f}, flat90, "parkroot1"}, {{}, {}, empty}};
    case 2: return LevelLayout{90, {Vec3{976.5f, -0.22f, 494.4f}, flat90, "parkroot2"}, {{}, {}, empty}};
    case 3:
        return LevelLayout{270,
                           {Vec3{976.5f, -0.22f, 494.4f}, flat90, "parkroot3"},
                           {Vec3{977.72f, -0.19f, 504}, flat90, "parkroot4"}};
    case 4: return LevelLayout{90, {Vec3{973.5f, -0.22f, 495.5f}, flatMinus90, "parkroot1"}, {{}, {}, empty}};
    case 5: return LevelLayout{90, {Vec3{973.5f, -0.22f, 495.5f}, flatMinus90, "parkroot2"}, {{}, {}, empty}};
    case 6:
        return LevelLayout{270,
                           {Vec3{974.5f, -0.22f, 495.5f}, flatMinus90, "parkroot3"},
                           {Vec3{977.72f, -0.19f, 504}, flat90, "parkroot4"}};
    case 7:
        return LevelLayout{90,
                           {Vec3{950, -0.22f, 570}, flatMinus90, "parkroot2"},
                           {Vec3{971.65f, -0.2f, 571.7f}, flatMinus90, "parkroot5"}};
    case 8:
        return LevelLayout{90,
                           {Vec3{975.52f, -0.22f, 494.12f}, flat90, "parkroot1"},
                           {Vec3{958.67f, -0.2f, 524.28f}, Vec3{-90, 153.6f, 0}, "parkroot4"}};
    case 9:
        return LevelLayout{180,
                           {Vec3{989.41f, -0.22f, 525.09f}, Vec3{-90, 270, 0}, "parkroot5"},
                           {Vec3{1010.15f, -0.2f, 543.47f}, Vec3{-90, -122.3835f, 0}, "parkroot5"}};
    case 10:
        return LevelLayout{270,
                           {Vec3{977.6f, -0.22f, 497.2f}, Vec3{-90, 12, 0}, "parkroot4"},
                           {Vec3{968.96f, -0.2f, 514.9f}, Vec3{-90, 70, 0}, "parkroot4"}};
    // From here to 15 only the heading is given. Both markings are empty, which is not the same as
    // the nullopt of an unknown level.
    case 11: return LevelLayout{270, {}, {}};
    case 12: return LevelLayout{270, {}, {}};
    case 13: return LevelLayout{0, {}, {}};
    case 14: return LevelLayout{0, {}, {}};
    case 15: return LevelLayout{-180, {}, {}};
    default: return std::nullopt;
    }
}

std::optional<CarStart> carStart(int level) {
    switch (level) {
    case 1: case 2: case 3: case 10: return CarStart{{985.35f, 0.88f, 493.11f}, 270};
    case 4: case 5: case 6: return CarStart{{968.64f, 0.484f, 497.11f}, 270};
    case 7: return CarStart{{943.02f, 0.819f, 572}, 90};
    case 8: return CarStart{{943.02f, 0.819f, 518.6917f}, 90};
    case 9: return CarStart{{976.76f, 0.819f, 518.6917f}, 90};
    case 11: case 12: case 15: return CarStart{{1022.39f, 0.88f, 553.6917f}, 180};
    case 13: case 14: return CarStart{{966.8f, 0.88f, 552.6917f}, 180};
    default: return std::nullopt;
    }
}

// Parking::HelpIn copies the result into its clock: level 8 starts at 90, while level 16 gives
// nullopt and leaves the clock as it was.
std::optional<float> countdownSeconds(int L) {
    if (L <= 5) return 45.0f;
    if (L == 6 || L == 7) return 60.0f;
    if (L >= 8 && L <= 10) return 90.0f;
    if (L >= 11 && L <= 15) return 150.0f;
    return std::nullopt;
}

} // namespace curbside
