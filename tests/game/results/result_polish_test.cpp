// The result screen's polish: the caption of the share picture, the share card saved as a
// PNG, the best stars kept per level, every row inside its panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_layout.h"
#include "game/level/parking.h"
#include "game/results/share_card.h"
#include "game/results/star_record.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;
namespace fs = std::filesystem;

namespace {
std::string labelText(GameHarness& g, const std::string& path) {
    return g.rt().findPath(path)->getComponent<eng::Label>()->text;
}
void press(GameHarness& g, const std::string& path) {
    eng::SceneObject* o = g.rt().findPath(path);
    ASSERT_TRUE(o) << path;
    ASSERT_TRUE(o->getComponent<eng::Button>()->press()) << path;
}
// The car has to be driving before it is placed in the spot, and the 90 frames come after the
// screen is up, so that rows and captions are read at rest.
void showResultAfterParking(GameHarness& game) {
    ASSERT_GE(runUntilDriving(game), 0);
    placeCarInSpot(game);
    ASSERT_GE(game.runUntil([&] { return game.rt().findPath("lvlcomplete")->activeSelf(); }, 300), 0);
    game.frames(90); // the entrance animations are over
}
const char* kCaption = "lvlcomplete/Shareandearn/Shareyourpic/ShareCaption";

/// Sets an environment variable for one scope.
struct ScopedEnv {
    std::string name, old;
    // Tells an unset variable from one set to an empty string: old is empty in both cases, and the
    // destructor must unset the first and put back the second.
    bool had;
    ScopedEnv(const char* n, const std::string& v) : name(n), had(std::getenv(n) != nullptr) {
        // Copied before setenv, which may change the text that getenv pointed to.
        if (had) old = std::getenv(n);
        setenv(n, v.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};
} // namespace

TEST(ResultPolish, TheShareCaptionNamesTheLevelPlayedAndSaysParkedOnlyAfterAWin) {
    {
        GameHarness game;
        enterLevel(game, 3, 1, false, 5);
        showResultAfterParking(game);
        // The picture is the next level's (as the screen has always chosen it); the words are not.
        EXPECT_EQ(labelText(game, kCaption), "Level 3 \u2013 parked!");
    }
    {
        GameHarness game;
        enterLevel(game, 3, 1, false, 5);
        // Fifty seconds of frames, enough for a 45-second clock to run out with the car left
        // standing. Parking::mee is tested before parking() is used.
        ASSERT_GE(game.runUntil([] { return Parking::mee && parking().timeretrylvl; }, 60 * 50), 0);
        game.frames(3);
        EXPECT_EQ(labelText(game, kCaption), "Level 3");
    }
}

TEST(ResultPolish, EveryRowAndTheTotalSitInsideThePanel) {
    GameHarness game;
    enterLevel(game, 3, 1, false, 5);
    showResultAfterParking(game);
    // A fixed size instead of the window's, so that the 12 px margin below keeps the same meaning
    // wherever the test runs.
    int w = 1280, h = 720;
    eng::Rect panel = eng::UiLayout::screenRect(*game.rt().findPath("lvlcomplete/lvlbg"), w, h);
    for (const char* row :
         {"ScoreLabel", "HPLabel", "RPLabel", "RPCoinlabel", "TotalTitle", "CoinIcon", "TotalCoinlabel"}) {
        eng::Rect r =
            eng::UiLayout::screenRect(*game.rt().findPath(std::string("lvlcomplete/lvlbg/") + row), w, h);
        // Inside, with the panel's rounded border (12 px) kept clear.
        EXPECT_GE(r.y, panel.y + 12) << row;
        EXPECT_LE(r.y + r.height, panel.y + panel.height - 12) << row;
    }
}

TEST(ResultPolish, TheShareButtonSavesTheCardInThePicturesFolderAndSaysWhere) {
    fs::path dir = fs::path(GameHarness::tempPath("pictures"));
    // Set before the game starts and, being declared first, restored only after the game is gone.
    ScopedEnv pictures("XDG_PICTURES_DIR", dir.string());
    GameHarness game;
    enterLevel(game, 3, 1, false, 5);
    showResultAfterParking(game);
    press(game, "lvlcomplete/share");
    fs::path file = dir / "curbside-level3.png";
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    // 24 bytes reach past the width in a PNG: the 8-byte signature, then the length and name of
    // the first chunk, then the width at bytes 16 to 19, highest byte first. For 640 those are 0,
    // 0, 2, 128, and 2 * 256 + 128 = 640. The buffer starts as zeros, so a file cut short before
    // the width fails the checks.
    in.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 640); // width
    EXPECT_EQ(labelText(game, "lvlcomplete/ShareSaved"), "Saved to " + file.string());
    // A second share keeps the first card.
    press(game, "lvlcomplete/share");
    EXPECT_TRUE(fs::exists(dir / "curbside-level3-2.png"));
    fs::remove_all(dir);
}

TEST(ResultPolish, PicturesFolderComesFromXdgThenUserDirsThenHome) {
    fs::path home = fs::path(GameHarness::tempPath("home"));
    fs::create_directories(home / ".config");
    ScopedEnv h("HOME", home.string());
    ScopedEnv c("XDG_CONFIG_HOME", (home / ".config").string());
    unsetenv("XDG_PICTURES_DIR");
    // Neither the variable nor the user-dirs file exists yet, so this is the last resort under
    // HOME.
    EXPECT_EQ(ShareCard::picturesFolder(), (home / "Pictures").string());
    // The stream is a temporary and closes at the end of the statement, so the text is written out
    // before the next lookup. The $HOME in it must be replaced by the home folder.
    std::ofstream(home / ".config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(ShareCard::picturesFolder(), (home / "Bilder").string());
    {
        // The variable wins even over the file, which still names Bilder.
        ScopedEnv p("XDG_PICTURES_DIR", "/somewhere/else");
        EXPECT_EQ(ShareCard::picturesFolder(), "/somewhere/else");
    }
    fs::remove_all(home);
}

TEST(ResultPolish, BestStarsAreKeptPerLevelAndNeverLowered) {
    GameHarness game;
    enterLevel(game, 4, 1, false, 6);
    showResultAfterParking(game);
    EXPECT_EQ(game.prefs().getInt("BestStarsLevel4"), 3);
    EXPECT_EQ(StarRecord::best(4), 3);
    EXPECT_FALSE(game.prefs().hasKey("BestStarsLevel5"));
    // A time-out on the same level later leaves the record.
    enterLevel(game, 4, 1, false, 6);
    // The time-out earns no stars, so a record that simply took the last result would drop from 3
    // here.
    ASSERT_GE(game.runUntil([] { return Parking::mee && parking().timeretrylvl; }, 60 * 50), 0);
    game.frames(3);
    EXPECT_EQ(StarRecord::best(4), 3);
}
