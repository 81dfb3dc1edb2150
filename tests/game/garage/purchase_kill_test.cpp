// Buying cars is safe against the game being killed: a real game process buys the garage car by
// car and is killed at random moments; after every kill the store must still hold every car
// bought so far and every coin not spent on them. Ownership is written before the balance, so
// the worst a kill between the two writes can do is leave the last car bought for free.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>

#include "engine/prefs/preference_store.h"
#include "game/content/garage_cars.h"
#include "game/menu/menu.h"
#include "tests/support/menu_harness.h"

extern char** environ;

using namespace curbside;
using namespace curbside::test;

namespace {

struct StoreView {
    std::vector<int> owned; ///< car numbers 2..10 owned
    int coins = 0;
    int spent() const {
        int s = 0;
        for (int n : owned)
            s += content::carPrices()[size_t(n - 1)];
        return s;
    }
};

StoreView look(const std::string& path) {
    eng::PreferenceStore store(path);
    StoreView v;
    for (int n = 2; n <= 10; ++n)
        if (store.getString("Unlockcar" + std::to_string(n)) == "true") v.owned.push_back(n);
    v.coins = store.getInt("TotalCoins");
    return v;
}

/// Makes every write of a car's ownership or of the balance take about a tenth of a second,
/// so that a kill at a random moment of a purchase mostly lands inside one of its two writes,
/// after the other has been committed.
void slowPurchaseWrites(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE burn(x); ";
    for (int i = 0; i < 160; ++i)
        sql += "INSERT INTO burn VALUES (" + std::to_string(i) + "); ";
    sql += "CREATE TRIGGER slow_purchase AFTER UPDATE ON prefs "
           "WHEN NEW.key = 'TotalCoins' OR NEW.key LIKE 'Unlockcar%' "
           "BEGIN SELECT count(*) FROM burn a, burn b, burn c; END;";
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

/// A play script that opens the garage and buys every car still locked in STORE, in order.
std::string purchaseScript(const StoreView& v) {
    std::string s = "frames 70\npress TapArea\nframes 30\npress MenuStart\nframes 50\n";
    for (int n = 2; n <= 10; ++n) {
        s += "press Nextcar\n";
        if (std::find(v.owned.begin(), v.owned.end(), n) == v.owned.end()) s += "press Equip\nframes 1\n";
    }
    return s + "frames 30\nquit\n";
}

/// Runs the game on STORE with SCRIPT. With a KILLAFTER, the game is killed that long after
/// the store first shows more than OWNED cars owned (or left to finish if it never does).
void runGame(const std::string& store, const std::string& script, size_t owned = 0,
             std::optional<std::chrono::microseconds> killAfter = std::nullopt) {
    std::string bin = CURBSIDE_BINARY;
    const char* argv[] = {bin.c_str(), "--headless",   "--prefs", store.c_str(),
                          "--script",  script.c_str(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, bin.c_str(), &fa, nullptr, const_cast<char* const*>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    if (killAfter) {
        // Watch the store as the game writes it; the kill lands among the purchases.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (look(store).owned.size() > owned) {
                std::this_thread::sleep_for(*killAfter);
                kill(pid, SIGKILL);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    waitpid(pid, &status, 0);
}

} // namespace

TEST(PurchaseKill, BuyingEveryCarWhileBeingKilledNeverLosesCoinsOrCars) {
    const std::string store = GameHarness::tempPath("kill") + ".sqlite3";
    const std::string script = GameHarness::tempPath("kill") + ".txt";
    int all = 0;
    for (int p : content::carPrices())
        all += p;
    {
        eng::PreferenceStore s(store);
        s.setString("tutorialmode", "true");
        s.setInt("TotalCoins", all);
    }
    runGame(store, "/dev/null"); // the first start creates the keys
    StoreView before = look(store);
    ASSERT_EQ(before.coins, all);
    slowPurchaseWrites(store);

    std::mt19937 rng(20261223);
    // From at once to the second purchase after the first one seen in a run.
    std::uniform_int_distribution<int> delayUs(0, 450000);
    int freeCars = 0, freePrices = 0, runs = 0;
    for (; runs < 40 && before.owned.size() < 9; ++runs) {
        SCOPED_TRACE("run " + std::to_string(runs));
        std::ofstream(script) << purchaseScript(before);
        runGame(store, script, before.owned.size(), std::chrono::microseconds(delayUs(rng)));
        StoreView after = look(store);
        // No car is lost.
        for (int n : before.owned)
            ASSERT_NE(std::find(after.owned.begin(), after.owned.end(), n), after.owned.end()) << "car " << n;
        // Every car bought in this run was paid for, except perhaps the last one.
        const int charged = before.coins - after.coins;
        const int bought = after.spent() - before.spent();
        const int lastPrice = after.owned.size() > before.owned.size()
                                  ? content::carPrices()[size_t(after.owned.back() - 1)]
                                  : 0;
        ASSERT_TRUE(charged == bought || charged == bought - lastPrice)
            << "charged " << charged << " for cars worth " << bought;
        if (charged != bought) {
            ++freeCars;
            freePrices += lastPrice;
        }
        before = after;
    }
    // Whatever is left is bought in one run that is not killed.
    std::ofstream(script) << purchaseScript(before);
    runGame(store, script);
    StoreView end = look(store);
    EXPECT_EQ(end.owned.size(), 9u);
    EXPECT_GE(end.coins, 0);
    // Every coin is where it should be: the price of every car bought left the balance, but for
    // the cars whose charge a kill cut off.
    EXPECT_EQ(end.coins, all - end.spent() + freePrices);
    RecordProperty("killsBetweenTheTwoWrites", freeCars);
    std::printf("kill runs: %d, cut between the two writes: %d\n", runs, freeCars);
    for (const char* s : {"", "-wal", "-shm"})
        std::filesystem::remove(store + s);
    std::filesystem::remove(script);
}

TEST(PurchaseKill, ACarOwnedBeforeItsCoinsWereTakenStaysOwnedAndIsNotChargedAgain) {
    // The state a kill between the two writes of a purchase leaves behind.
    GameHarness game;
    game.prefs().setInt("TotalCoins", 5000);
    enterMenu(game);
    game.prefs().setString("Unlockcar2", "true");
    openGarage(game);
    press(game, "MenuUI/Upgradepage/Nextcar");
    EXPECT_EQ(spriteOf(game, "MenuUI/Upgradepage/Equip"), "car_owned");
    press(game, "MenuUI/Upgradepage/Equip");
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 5000);
    EXPECT_EQ(Menu::mee->currentvehicle, 2);
}
