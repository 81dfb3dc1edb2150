// The ghost of the best win: kept beside the saved game after a win, shown on the next
// attempt as a see-through car that nothing can touch, replaced only by a better win, and a
// damaged or foreign file is ignored with a console line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/crash.h"
#include "game/replay/attempt_replay.h"
#include "game/replay/ghost_car.h"
#include "game/replay/ghost_file.h"
#include "tests/support/level_harness.h"

namespace curbside::test {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path = GameHarness::tempPath("ghosts");
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    std::string prefs() const { return (path / "prefs.sqlite3").string(); }
    std::string ghosts() const { return (path / "ghosts").string(); }
};

GhostRun run(int level, int hits, float timeLeft) {
    GhostRun g;
    g.level = level;
    g.hits = hits;
    g.timeLeft = timeLeft;
    g.poses = {{{1, 2, 3}, {0, 90, 0}}, {{2, 2, 3}, {0, 100, 0}}};
    return g;
}

int countMatching(const eng::SceneObject& o, const std::function<bool(const eng::SceneObject&)>& pred) {
    int n = pred(o) ? 1 : 0;
    for (const auto& c : o.children())
        n += countMatching(*c, pred);
    return n;
}

/// The most opaque of the ghost's meshes.
float ghostAlpha(const eng::SceneObject& o) {
    float a = 0;
    if (auto* mr = o.getComponent<eng::MeshRenderer>()) a = mr->material.color.a;
    for (const auto& c : o.children())
        a = std::max(a, ghostAlpha(*c));
    return a;
}

bool consoleSays(GameHarness& game, const std::string& text) {
    for (const auto& l : game.rt().console().lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(Ghost, AWinIsKeptAndDrivesBesideTheNextAttemptWithoutTouchingIt) {
    TempDir dir;
    {
        GameHarness game(dir.prefs());
        game.start();
        driveFirstRunWin(game);
        ASSERT_EQ(AttemptReplay::lastAttempt().ending.kind, "parked");
    }
    auto kept = loadGhost(dir.ghosts(), 1);
    ASSERT_TRUE(kept.has_value());
    EXPECT_GT(kept->poses.size(), 40u); // the drive from the engine start to the park
    EXPECT_LT(fs::file_size(ghostPath(dir.ghosts(), 1)), 64u * 1024);

    GameHarness game(dir.prefs());
    enterLevel(game, 1, 1);
    game.frames(2);
    eng::SceneObject* ghost = game.rt().findPath("Ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_GT(countMatching(*ghost,
                            [](const eng::SceneObject& o) {
                                auto* mr = o.getComponent<eng::MeshRenderer>();
                                return mr && mr->material.transparent && mr->material.color.a < 0.5f;
                            }),
              5);
    EXPECT_EQ(countMatching(*ghost,
                            [](const eng::SceneObject& o) {
                                return o.getComponent<eng::BoxCollider>() || o.getComponent<eng::Rigidbody>();
                            }),
              0);
    // It starts where the player's car starts, faded so as not to hide it.
    float startAlpha = ghostAlpha(*ghost);
    EXPECT_LE(startAlpha, GhostCar::kAlpha * 0.3f);
    // The ghost drives its line while the player's car, standing where it starts, stays put
    // and counts no hit.
    eng::Vec3 carStart = playerCar()->object().position();
    int f = runUntilDriving(game);
    ASSERT_GE(f, 0) << (playerCar() ? playerCar()->object().path() : "no car") << " " << game.sceneName();
    game.frames(60 * 12);
    EXPECT_GT(length(ghost->position() - kept->poses.front().position), 5.0f);
    EXPECT_NEAR(ghost->position().x, kept->poses.back().position.x, 0.01f);
    EXPECT_LT(length(playerCar()->object().position() - carStart), 0.5f);
    EXPECT_EQ(crash::crashcount, 3);
    // Parked in the bay, 9 m from the player's car, it is drawn nearly as see-through as
    // it is from afar.
    float parkedAlpha = ghostAlpha(*ghost);
    EXPECT_FLOAT_EQ(parkedAlpha, GhostCar::alphaAt(length(ghost->position() - playerCar()->object().position())));
    EXPECT_GT(parkedAlpha, 3 * startAlpha);
    EXPECT_LE(parkedAlpha, GhostCar::kAlpha);
}

TEST(Ghost, OnlyABetterWinReplacesTheKeptOne) {
    TempDir dir;
    GameHarness game(dir.prefs()); // for the console
    EXPECT_TRUE(keepGhostIfBest(dir.ghosts(), run(3, 1, 20)));
    struct Case {
        int hits;
        float timeLeft;
        bool kept;
    } cases[] = {{2, 40, false}, {1, 19, false}, {1, 20, false}, {1, 21, true}, {0, 1, true}, {1, 45, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(keepGhostIfBest(dir.ghosts(), run(3, c.hits, c.timeLeft)), c.kept)
            << c.hits << " " << c.timeLeft;
        EXPECT_EQ(loadGhost(dir.ghosts(), 3)->hits, c.kept ? c.hits : loadGhost(dir.ghosts(), 3)->hits);
    }
    EXPECT_EQ(loadGhost(dir.ghosts(), 3)->hits, 0);
    EXPECT_FALSE(keepGhostIfBest("", run(3, 0, 45))); // an in-memory store keeps no ghosts
}

TEST(Ghost, DamagedOrForeignGhostFilesAreIgnoredWithAConsoleLine) {
    TempDir dir;
    std::string good = ghostToText(run(2, 0, 30));
    std::string oldVersion = good;
    oldVersion.replace(oldVersion.find(kGameVersion), std::string(kGameVersion).size(), "0.0.1");
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "\x01\x02 not json"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"older game", oldVersion},
        {"another level's", ghostToText(run(5, 0, 30))},
        {"empty", ""},
    };
    for (const auto& [what, text] : cases) {
        fs::create_directories(dir.ghosts());
        std::ofstream(ghostPath(dir.ghosts(), 2), std::ios::binary) << text;
        GameHarness game(dir.prefs());
        enterLevel(game, 2, 1);
        game.frames(3);
        EXPECT_EQ(game.rt().findPath("Ghost"), nullptr) << what;
        EXPECT_TRUE(consoleSays(game, "Ghost file " + ghostPath(dir.ghosts(), 2) + " ignored")) << what;
    }
}

} // namespace curbside::test
