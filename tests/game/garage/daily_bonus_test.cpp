// The daily bonus on the game's clock: the 24-hour countdown and its label, restarts while it
// runs, the day check, damaged dates, and claiming the six days in turn.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "game/garage/image_sprite_change.h"
#include "game/garage/timmer_handler.h"
#include "tests/support/menu_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
const std::string kCard = "BonusUI/Bonuscard/";
const eng::DateTime kMonday = eng::DateTime::fromFields(2027, 3, 1, 9, 0, 0);

std::string countdown(GameHarness& g) {
    return textOf(g, kCard + "textMesh");
}

/// A game on a store that outlives it, so that the next start sees what this one saved.
class Runs {
  public:
    Runs() : m_path(GameHarness::tempPath("daily") + ".sqlite3") {}
    ~Runs() {
        m_game.reset();
        for (const char* s : {"", "-wal", "-shm"})
            std::filesystem::remove(m_path + s);
    }
    /// Closes the running game (if any) and starts the menu again with the clock at T.
    GameHarness& startAt(eng::DateTime t, const std::function<void(eng::PreferenceStore&)>& before = {}) {
        m_game.reset();
        m_game.emplace(m_path);
        m_game->rt().clock().set(t);
        if (before) before(m_game->prefs());
        enterMenu(*m_game);
        return *m_game;
    }
    GameHarness& game() { return *m_game; }

  private:
    std::string m_path;
    std::optional<GameHarness> m_game;
};

void openCard(GameHarness& g) {
    press(g, "MenuUI/TapPage/TapArea");
    g.frames(30);
    press(g, "MenuUI/MenuPage/Menugift");
    g.frames(2);
}

/// The date-time stored under KEY is within two seconds after T (the splash and the start
/// page take a moment of the game's clock before the menu).
void expectStoredNear(GameHarness& g, const char* key, eng::DateTime t) {
    auto stored = eng::DateTime::parse(g.prefs().getString(key));
    ASSERT_TRUE(stored) << key;
    EXPECT_GE((*stored - t).totalSeconds, 0) << key;
    EXPECT_LE((*stored - t).totalSeconds, 2) << key;
}

eng::DateTime savedStart(GameHarness& g) {
    return *eng::DateTime::parse(g.prefs().getString("SaveTime"));
}
} // namespace

TEST(DailyClock, ACountdownShows235959OnTheNextFrameAndSkipsTheZeroSecond) {
    Runs runs;
    GameHarness& game = runs.startAt(kMonday);
    openCard(game);
    press(game, kCard + "Claimbtn");
    EXPECT_TRUE(printed(game, "timer"));
    EXPECT_EQ(game.prefs().getInt("eventIndex"), 1);
    EXPECT_EQ(game.prefs().getInt("timmerStartIndex"), 1);
    EXPECT_EQ(game.prefs().getString("SaveTime"), game.rt().clock().now().text());
    EXPECT_EQ(countdown(game), "");
    game.frames(1);
    EXPECT_EQ(countdown(game), "23:59:59");

    // 58 s later the label reads 23:59:01, and a second later (00 seconds) it still does.
    game.rt().clock().advance({58});
    game.frames(1);
    EXPECT_EQ(countdown(game), "23:59:01");
    game.rt().clock().advance({1});
    game.frames(1);
    EXPECT_EQ(countdown(game), "23:59:01");
    game.frames(60);
    EXPECT_EQ(countdown(game), "23:58:59");
}

TEST(DailyClock, TheLastSecondsShow000001ThenTheCountdownCompletes) {
    Runs runs;
    GameHarness& game = runs.startAt(kMonday);
    openCard(game);
    press(game, kCard + "Claimbtn");
    game.frames(1);
    game.rt().clock().advance({24 * 3600 - 3});
    game.frames(60);
    EXPECT_EQ(countdown(game), "00:00:01");
    EXPECT_EQ(game.prefs().getInt("dayover"), 0);
    int n = game.runUntil([&] { return printed(game, "Complete Event"); }, 200);
    // 00:00:01 stays from two seconds before the end until a second after it.
    EXPECT_GE(n, 170);
    EXPECT_LE(n, 190);
    EXPECT_EQ(countdown(game), "");
    EXPECT_EQ(game.prefs().getInt("dayover"), 1);
    EXPECT_EQ(game.prefs().getInt("eventIndex"), 0);
    EXPECT_EQ(game.prefs().getInt("timmerStartIndex"), 0);
    EXPECT_EQ(game.prefs().getInt("startCounter"), 0);
    // The panel shows day 2 ready to claim.
    EXPECT_EQ(spriteOf(game, kCard + "dailybonus2"), "daily_active");
}

TEST(DailyClock, ClosedForTwoHoursShows21HoursAndClosedFor30HoursCompletesAtOnce) {
    Runs runs;
    openCard(runs.startAt(kMonday));
    press(runs.game(), kCard + "Claimbtn");
    runs.game().frames(1);
    const eng::DateTime start = savedStart(runs.game());

    GameHarness& later = runs.startAt(start + eng::TimeSpan{2 * 3600 + 5});
    later.frames(2);
    EXPECT_EQ(countdown(later).substr(0, 3), "21:");
    EXPECT_FALSE(printed(later, "Complete Event"));

    GameHarness& next = runs.startAt(start + eng::TimeSpan{30 * 3600});
    int n = next.runUntil([&] { return printed(next, "Complete Event"); }, 200);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 62); // within about a second of the menu starting
    EXPECT_EQ(next.prefs().getInt("dayover"), 1);
    EXPECT_EQ(next.prefs().getInt("eventIndex"), 0);
    EXPECT_EQ(next.prefs().getInt("timmerStartIndex"), 0);
    EXPECT_EQ(next.prefs().getInt("startCounter"), 0);
}

TEST(DailyClock, AClockSetBackShowsTheTrueTimeLeftAboveADay) {
    Runs runs;
    openCard(runs.startAt(kMonday));
    press(runs.game(), kCard + "Claimbtn");
    runs.game().frames(1);
    const eng::DateTime start = savedStart(runs.game());
    GameHarness& back = runs.startAt(start + eng::TimeSpan{-(30 * 60 + 10)});
    back.frames(1);
    // 24 hours 30 minutes and some seconds left (the splash took a second or two of them).
    EXPECT_EQ(countdown(back).substr(0, 6), "24:30:");
}

TEST(DailyClock, ASaveTimeThatDoesNotParseCountsAsMissing) {
    Runs runs;
    GameHarness& game = runs.startAt(kMonday, [](eng::PreferenceStore& s) {
        s.setString("SaveTime", "31/31/2027 99:00");
        s.setInt("eventIndex", 1);
        s.setInt("timmerStartIndex", 1);
        s.setInt("startCounter", 1);
        s.setInt("timestart", 0);
        s.setInt("dayover", 0);
    });
    int n = game.runUntil([&] { return printed(game, "Complete Event"); }, 120);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 62);
    EXPECT_EQ(countdown(game), ""); // never a countdown from a nonsense date
    EXPECT_EQ(game.prefs().getInt("dayover"), 1);
}

TEST(DailyClock, InALaterRunWithNoCountdownEverStartedOneCompletesAtTheNextFrame) {
    Runs runs;
    runs.startAt(kMonday).frames(2); // the first run arms the clock once
    EXPECT_EQ(runs.game().prefs().getInt("startCounter"), 1);
    GameHarness& game = runs.startAt(kMonday + eng::TimeSpan{3600});
    garage(game).Bonusin();
    TimmerHandler::Instance()->SetToTimeCounter();
    game.frames(1);
    EXPECT_TRUE(printed(game, "Complete Event"));
    // The run flag is now set: the next countdown runs its full 24 hours.
    TimmerHandler::Instance()->SetToTimeCounter();
    game.frames(2);
    EXPECT_EQ(countdown(game), "23:59:59");
}

TEST(DayCheck, SaysDifferenceZeroThenAGiftAfter25Hours) {
    Runs runs;
    GameHarness& first = runs.startAt(kMonday);
    EXPECT_TRUE(printed(first, "difference: 0"));
    EXPECT_FALSE(printed(first, "Gift Reward!"));
    expectStoredNear(first, "PlayDate", kMonday);

    GameHarness& again = runs.startAt(kMonday + eng::TimeSpan{25 * 3600});
    EXPECT_TRUE(printed(again, "difference: 1"));
    EXPECT_TRUE(printed(again, "Gift Reward!"));
    expectStoredNear(again, "PlayDate", kMonday + eng::TimeSpan{25 * 3600});
}

TEST(DayCheck, APlayDateThatDoesNotParseStartsAgainFromNow) {
    Runs runs;
    GameHarness& game =
        runs.startAt(kMonday, [](eng::PreferenceStore& s) { s.setString("PlayDate", "yesterday"); });
    EXPECT_TRUE(printed(game, "difference: 0"));
    expectStoredNear(game, "PlayDate", kMonday);
}

TEST(DailyClaim, SixDaysPayInTurnAndTheWeekStartsAgain) {
    Runs runs;
    GameHarness& game = runs.startAt(kMonday);
    openCard(game);
    int coins = 500;
    const float labelX[7] = {0, 0, 0, 2.1f, 4.2f, 6.3f, 8.3f};
    for (int week = 0; week < 2; ++week)
        for (int d = 1; d <= 6; ++d) {
            SCOPED_TRACE("day " + std::to_string(d));
            ASSERT_EQ(game.prefs().getInt("DailyBonus"), d);
            ASSERT_EQ(game.prefs().getInt("dayover"), 1);
            EXPECT_EQ(spriteOf(game, kCard + "dailybonus" + std::to_string(d)), "daily_active");
            EXPECT_EQ(alphaOf(game, kCard + "Claimbtn"), 1.0f);
            // Another day's tile pays nothing.
            press(game, kCard + "dailybonus" + std::to_string(d % 6 + 1));
            EXPECT_EQ(game.prefs().getInt("TotalCoins"), coins);

            press(game, kCard + "dailybonus" + std::to_string(d));
            coins += 250 * d;
            EXPECT_EQ(game.prefs().getInt("TotalCoins"), coins);
            EXPECT_EQ(coinLabel(), std::to_string(coins));
            EXPECT_EQ(game.prefs().getInt("dayover"), 0);
            EXPECT_LT(alphaOf(game, kCard + "Claimbtn"), 0.5f); // nothing to claim for a day
            const int next = d % 6 + 1;
            EXPECT_EQ(game.prefs().getInt("DailyBonus"), next);
            EXPECT_TRUE(game.rt().findPath(kCard + "claimcoin1")->activeSelf()); // the coin burst
            // A second claim before the 24 hours are over pays nothing.
            press(game, kCard + "Claimbtn");
            EXPECT_EQ(game.prefs().getInt("TotalCoins"), coins);
            game.frames(20);
            for (int k = 1; k < next; ++k)
                EXPECT_EQ(spriteOf(game, kCard + "dailybonus" + std::to_string(k)), "daily_done") << k;
            if (next >= 2)
                EXPECT_EQ(spriteOf(game, kCard + "dailybonus" + std::to_string(next)), "daily_empty");
            if (next >= 3)
                EXPECT_NEAR(game.rt().findPath(kCard + "textMesh")->position().x, labelX[next], 1e-3);
            if (next == 3) EXPECT_TRUE(printed(game, "0"));

            game.rt().clock().advance({24 * 3600 + 2});
            // Expired, then completed within about a second (the clock re-arms once on the way).
            ASSERT_GE(game.runUntil([&] { return game.prefs().getInt("dayover") == 1; }, 130), 0);
        }
    EXPECT_EQ(coins, 500 + 2 * 250 * 21);
}
