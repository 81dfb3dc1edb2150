// The saved game as the whole program guards it: one game per store, a game that plays on
// when the disk fills up, the prefs command beside a running game and on a locked store, and
// the kind check of `prefs set`.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sys/wait.h>

#include "app/prefs_command.h"
#include "engine/core/url_opener.h"
#include "engine/prefs/store_lock.h"
#include "game/startup/game_enum.h"
#include "tests/support/faulty_vfs.h"
#include "tests/support/game_harness.h"

namespace fs = std::filesystem;
using curbside::GameEnum;
using curbside::test::GameHarness;

namespace {
// What one finished run of the binary left: its exit code, or -1 if it did not exit normally, and
// its standard output and error in one string.
struct Outcome {
    int code;
    std::string out;
};

// Runs the binary through the shell and collects its output to the end before pclose waits for the
// exit status, so a full pipe cannot stall the child.
Outcome run(const std::string& args) {
    FILE* p = popen((std::string(CURBSIDE_BINARY) + " " + args + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Removes a store together with the files that can stand beside it: SQLite's log and shared
// memory, and the game's lock file. Those that do not exist are passed over.
void removeStore(const std::string& path) {
    for (const char* s : {"", "-wal", "-shm", ".lock"})
        fs::remove(path + s);
}
} // namespace

TEST(SavedGameGuard, ASecondGameOnTheSameStoreRefusesWhileThePrefsCommandWorks) {
    GameHarness first;
    first.start();
    first.frames(70);
    // Another copy of the game (a second process in real life; flock locks conflict between
    // open files of one process as well).
    EXPECT_THROW(eng::StoreLock second(first.prefsPath()), eng::StoreError);
    // The empty script would let a game that did start finish at once, so the exit code 1 and the
    // message can only come from the refusal.
    Outcome game = run("--headless --prefs " + first.prefsPath() + " --script /dev/null");
    EXPECT_EQ(game.code, 1) << game.out;
    EXPECT_NE(game.out.find("already running"), std::string::npos) << game.out;
    Outcome set = run("prefs set TotalCoins int 4321 --prefs " + first.prefsPath());
    EXPECT_EQ(set.code, 0) << set.out;
    // The running game reads the value that another process has just written, without being
    // restarted.
    EXPECT_EQ(first.prefs().getInt(GameEnum::TotalCoins), 4321);
    EXPECT_EQ(run("prefs get TotalCoins --prefs " + first.prefsPath()).out, "4321\n");
}

TEST(SavedGameGuard, TheLockEndsWithTheGame) {
    std::string path = GameHarness::tempPath("relock") + ".sqlite3";
    { eng::StoreLock lock(path); }
    // The first lock ended with its block above. If its destructor had left the file locked, this
    // constructor would throw, as the second lock does in the test before.
    eng::StoreLock again(path);
    EXPECT_TRUE(again.held());
    removeStore(path);
}

TEST(SavedGameGuard, AGameOnAFullDiskPlaysOnTellsThePlayerAndSavesOnceThereIsRoom) {
    std::string path = GameHarness::tempPath("full") + ".sqlite3";
    {
        // The game opens its store through the test's own SQLite file layer, which is what lets a
        // fault be switched on under a running game.
        GameHarness game(path, curbside::test::faultyVfs());
        game.start();
        game.frames(5);
        {
            // Storage operations fail with the disk-full error from here until this block ends;
            // the object's destructor then makes room again.
            curbside::test::ScopedStorageFault full(ENOSPC);
            // The first-run road writes its keys on the way into level 1.
            ASSERT_GE(game.runUntilScene("CityGame"), 0);
            EXPECT_EQ(game.prefs().saveProblem(), "the disk is full");
            EXPECT_EQ(game.session().saveNotice(), "Progress cannot be saved: the disk is full.");
            EXPECT_EQ(game.prefs().getInt(GameEnum::TotalCoins), 500); // the value in memory
            EXPECT_GT(game.prefs().unsavedCount(), 0u);
            // Runs past the notice's time on screen, counted at 60 frames a second, with 10 frames
            // to spare.
            game.frames(static_cast<int>(eng::SaveNotice::kShowSeconds * 60) + 10);
            EXPECT_EQ(game.session().saveNotice(), ""); // told once, not for the rest of the run
        }
        game.prefs().setInt(GameEnum::menucount, 1); // the next write takes the rest along
        EXPECT_EQ(game.prefs().saveProblem(), "");
    }
    // The game and its store are gone by now, so this new store can only read what reached the
    // file. It must hold the keys written while the disk was full as well as the one written
    // afterwards.
    eng::PreferenceStore after(path);
    EXPECT_EQ(after.getInt(GameEnum::TotalCoins), 500);
    EXPECT_EQ(after.getString(GameEnum::tutorialmode), "false");
    EXPECT_EQ(after.getInt(GameEnum::menucount), 1);
    removeStore(path);
}

TEST(SavedGameGuard, PrefsGetAndListWorkOnAStoreThatCannotBeWritten) {
    std::string path = GameHarness::tempPath("ro") + ".sqlite3";
    ASSERT_EQ(run("prefs set TotalCoins int 900 --prefs " + path).code, 0);
    // A plain SQLite connection plays the other process. It takes the exclusive lock and leaves a
    // transaction open, so the row it inserts is never committed.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "INSERT INTO prefs VALUES('x', 'int', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    eng::StoreOptions quick;
    // Waiting for a lock gives up after 20 ms, which keeps the test short. The command is called
    // inside this process because these options are passed as an argument.
    quick.busyTimeoutMs = 20;
    testing::internal::CaptureStdout();
    int get = curbside::runPrefsCommand({"get", "TotalCoins", "--prefs", path}, quick);
    int list = curbside::runPrefsCommand({"list", "--prefs", path}, quick);
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStderr();
    int set = curbside::runPrefsCommand({"set", "TotalCoins", "int", "5", "--prefs", path}, quick);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(get, 0);
    EXPECT_EQ(list, 0);
    // The get prints 900 and the list prints one row after it. The uncommitted row x must not
    // show, so both commands read the last committed state.
    EXPECT_EQ(out, "900\nTotalCoins\tint\t900\n");
    EXPECT_EQ(set, 1);
    EXPECT_NE(err.find("locked by another process"), std::string::npos) << err;
    // The lock has to be given up and the connection closed before the store's files are removed.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    removeStore(path);
}

// A key the game knows keeps its kind: a set with another kind is refused with code 2 and a hint
// at --force. Unknown keys take whatever kind they are given, and --force overrides the check for
// known ones.
TEST(SavedGameGuard, PrefsSetKeepsTheGamesKindsUnlessForced) {
    std::string path = GameHarness::tempPath("kinds") + ".sqlite3";
    Outcome refused = run("prefs set TotalCoins string hello --prefs " + path);
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.out.find("--force"), std::string::npos) << refused.out;
    // Code 1 means the key is missing, so the refused set did not leave a half-made entry.
    EXPECT_EQ(run("prefs get TotalCoins --prefs " + path).code, 1); // nothing was written
    EXPECT_EQ(run("prefs set Soundon int 1 --prefs " + path).code, 2);
    EXPECT_EQ(run("prefs set TotalCoins int 10 --prefs " + path).code, 0);
    EXPECT_EQ(run("prefs set MyOwnKey string anything --prefs " + path).code, 0); // not the game's
    EXPECT_EQ(run("prefs set TotalCoins string hello --force --prefs " + path).code, 0);
    Outcome list = run("prefs list --prefs " + path);
    EXPECT_NE(list.out.find("TotalCoins\tstring\thello"), std::string::npos) << list.out;
    removeStore(path);
}

// Both ways into a store, the prefs command and the game itself, must turn down a file that is no
// database.
TEST(SavedGameGuard, PrefsPointedAtATextFileRefusesAndLeavesIt) {
    std::string path = GameHarness::tempPath("bashrc");
    const std::string text = "alias ll='ls -l'\n";
    std::ofstream(path) << text;
    for (const std::string& args :
         {"prefs list --prefs " + path, "--headless --prefs " + path + " --script /dev/null"}) {
        Outcome r = run(args);
        EXPECT_EQ(r.code, 1) << args;
        EXPECT_NE(r.out.find("is not a saved game"), std::string::npos) << r.out;
    }
    std::ifstream in(path);
    // The file must be the same byte for byte, and the check after it makes sure that it was not
    // set aside under another name as a damaged store.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    removeStore(path);
}

TEST(ScriptedRun, RecordsWebAddressesInsteadOfStartingTheBrowser) {
    // Creating the harness is enough here; the game is not started.
    GameHarness game;
    EXPECT_TRUE(eng::UrlOpener::open("https://example.com/curbside"));
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(eng::UrlOpener::recorded().empty());
    EXPECT_EQ(eng::UrlOpener::recorded().back(), "https://example.com/curbside");
}
