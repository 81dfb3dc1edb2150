// The stage page's row of levels: best stars, locks above the highest unlocked level, the
// chosen level lifted.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/support/level_harness.h"

using namespace curbside::test;

namespace {
eng::SceneObject* tile(GameHarness& g, int n) {
    return g.rt().findPath("StagePage/StageTiles/Tile" + std::to_string(n));
}
std::string stars(GameHarness& g, int n) {
    std::string s;
    for (int i = 1; i <= 3; ++i) {
        eng::SceneObject* star = tile(g, n)->child("Star" + std::to_string(i));
        if (!star->activeSelf()) return "locked";
        s += star->getComponent<eng::Image>()->sprite == "star_on" ? '*' : '.';
    }
    return s;
}
} // namespace

TEST(StageTiles, ShowBestStarsLocksAndTheChosenLevel) {
    GameHarness game;
    game.prefs().setInt("BestStarsLevel1", 3);
    game.prefs().setInt("BestStarsLevel2", 2);
    game.prefs().setInt("BestStarsLevel7", 3); // above the highest: still shown locked
    enterLevel(game, 4, 1, /*stagePopup=*/true, /*highest=*/5);
    game.frames(5);
    struct Row {
        int level;
        const char* stars;
        bool lock;
    } rows[] = {{1, "***", false},   {2, "**.", false},   {3, "...", false},   {5, "...", false},
                {6, "locked", true}, {7, "locked", true}, {15, "locked", true}};
    for (const Row& r : rows) {
        EXPECT_EQ(stars(game, r.level), r.stars) << r.level;
        EXPECT_EQ(tile(game, r.level)->child("Lock")->activeSelf(), r.lock) << r.level;
    }
    EXPECT_GT(tile(game, 4)->localScale().x, 1.1f);
    EXPECT_EQ(tile(game, 3)->localScale().x, 1.0f);
    ASSERT_TRUE(game.rt().findPath("StagePage/Prevlvl")->getComponent<eng::Button>()->press());
    game.frames(1);
    EXPECT_GT(tile(game, 3)->localScale().x, 1.1f);
    EXPECT_EQ(tile(game, 4)->localScale().x, 1.0f);

    // The page follows the saved game while it is up: a change in the game, or one the prefs
    // command makes beside it, shows in the next frame.
    game.prefs().setInt("BestStarsLevel3", 1);
    game.frames(1);
    EXPECT_EQ(stars(game, 3), "*..");
    eng::PreferenceStore(game.prefsPath()).setInt("LevelNumber", 7);
    game.frames(1);
    EXPECT_EQ(stars(game, 7), "***");
    EXPECT_FALSE(tile(game, 6)->child("Lock")->activeSelf());
    EXPECT_TRUE(tile(game, 8)->child("Lock")->activeSelf());
}
