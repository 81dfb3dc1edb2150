// The four one-time reward tasks on the daily-bonus card: each pays 2500 once, a second after
// its press; the subscribe task opens the channel page; leaving the menu at once pays nothing.
#include <gtest/gtest.h>

#include "engine/core/url_opener.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "game/garage/image_sprite_change.h"
#include "game/menu/menu.h"
#include "game/startup/game_services.h"
#include "game/startup/game_settings.h"
#include "tests/support/menu_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
const std::string kCard = "BonusUI/Bonuscard/";
struct Task {
    const char* object;
    const char* key;
    const char* done;
};
const Task kTasks[] = {{"fbshare", "FBShare", "task_share_done"},
                       {"youtube", "YouTube", "task_subscribe_done"},
                       {"googlepluse", "Googlepluse", "task_like_done"},
                       {"GDownload", "GDown", "task_download_done"}};

/// Records the addresses handed to the opener instead of opening them.
struct OpenedPages {
    std::vector<std::string> urls;
    OpenedPages() {
        eng::UrlOpener::setHandler([this](const std::string& u) {
            urls.push_back(u);
            return true;
        });
    }
    ~OpenedPages() { eng::UrlOpener::setHandler(nullptr); }
};

void openCard(GameHarness& g) {
    press(g, "MenuUI/TapPage/TapArea");
    g.frames(30);
    press(g, "MenuUI/MenuPage/Menugift");
    g.frames(30);
}
} // namespace

TEST(RewardTasks, AllFourPayOnceEachAndShowTheirDonePictures) {
    OpenedPages pages;
    GameHarness game;
    enterMenu(game);
    openCard(game);
    int expected = 500;
    for (const Task& t : kTasks) {
        SCOPED_TRACE(t.object);
        press(game, kCard + t.object);
        press(game, kCard + t.object); // a second press on the way pays nothing more
        game.frames(59);
        EXPECT_EQ(game.prefs().getString(t.key), "false"); // still open within the second
        EXPECT_EQ(game.prefs().getInt("TotalCoins"), expected);
        game.frames(2);
        expected += 2500;
        EXPECT_EQ(game.prefs().getString(t.key), "true");
        EXPECT_EQ(game.prefs().getInt("TotalCoins"), expected);
        EXPECT_EQ(coinLabel(), std::to_string(expected));
        EXPECT_EQ(spriteOf(game, kCard + t.object), t.done);
        // A paid task takes no more presses, not even the animation.
        eng::SceneObject* o = game.rt().findPath(kCard + t.object);
        const float rest = o->localScale().x;
        press(game, kCard + t.object);
        game.frames(70);
        EXPECT_EQ(o->localScale().x, rest);
    }
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 10500);
    // Only the subscribe task opens a page: the channel page of the settings file.
    ASSERT_EQ(pages.urls.size(), 1u);
    EXPECT_EQ(pages.urls[0], GameSettings::get().channelPage);
}

TEST(RewardTasks, LeavingTheMenuWithinTheSecondPaysNothing) {
    GameHarness game;
    enterMenu(game);
    openCard(game);
    press(game, kCard + "fbshare");
    game.frames(10);
    loadScene("Loading");
    ASSERT_GE(game.runUntilScene("Loading", 3), 0);
    game.frames(60);
    EXPECT_EQ(game.prefs().getString("FBShare"), "false");
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 500);
}

TEST(RewardTasks, StartUpShowsOnlyThePaidTasksDone) {
    GameHarness game;
    game.prefs().setString("YouTube", "true");
    enterMenu(game);
    EXPECT_EQ(spriteOf(game, kCard + "youtube"), "task_subscribe_done");
    EXPECT_EQ(spriteOf(game, kCard + "fbshare"), "task_share");
    EXPECT_EQ(spriteOf(game, kCard + "googlepluse"), "task_like");
    EXPECT_EQ(spriteOf(game, kCard + "GDownload"), "task_download");
}

TEST(RewardTasks, PayoutShowsTheStoredBalanceAndTheOpenerRefusesOtherAddresses) {
    OpenedPages pages;
    GameSettings s = GameSettings::get();
    GameSettings unsafe = s;
    unsafe.channelPage = "file:///etc/passwd";
    GameSettings::override(unsafe);
    GameHarness game;
    enterMenu(game);
    openCard(game);
    menu().Totalscore->text = "7";
    press(game, kCard + "youtube");
    game.frames(61);
    EXPECT_TRUE(pages.urls.empty());
    EXPECT_EQ(coinLabel(), "3000");
    GameSettings::override(s);
}

TEST(RewardTasks, ABalanceNearTheLimitHoldsThereInsteadOfWrappingRound) {
    OpenedPages pages;
    GameHarness game;
    game.prefs().setInt("TotalCoins", 2147483000);
    enterMenu(game);
    openCard(game);
    press(game, kCard + "fbshare");
    game.frames(65);
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 2147483647);
    EXPECT_EQ(coinLabel(), "2147483647");
}
