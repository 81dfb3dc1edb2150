// The preference store: kinds and missing values, reopening, a killed writer, a damaged file,
// files that are no saved game, rows the game did not write.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/console.h"
#include "engine/prefs/preference_store.h"

#include <sqlite3.h>

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Each instance gets a directory of its own: the process id keeps test processes running at once
// apart, and the static counter keeps instances within one process apart (the first ends in _1,
// the next in _2). Declare it before any store in a test: locals are destroyed in reverse order,
// so the store closes before the directory goes.
struct TempStore {
    TempStore() {
        static int n = 0;
        dir = fs::temp_directory_path() /
              ("curbside_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        fs::create_directories(dir);
        path = (dir / "prefs.sqlite3").string();
    }
    ~TempStore() { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
};
} // namespace

TEST(PreferenceStore, KindsMissingValuesAndOneKindPerKey) {
    TempStore t;
    PreferenceStore s(t.path);
    EXPECT_FALSE(s.hasKey("TotalCoins"));
    EXPECT_EQ(s.getInt("TotalCoins"), 0);
    EXPECT_EQ(s.getFloat("TopSpeed"), 0.0f);
    EXPECT_EQ(s.getString("tutorialmode"), "");
    s.setInt("TotalCoins", 0);
    EXPECT_TRUE(s.hasKey("TotalCoins")); // a stored 0 is not missing
    // INT32_MIN is spelled as a subtraction because 2147483648 does not fit an int, so negating
    // that literal would give a wider type.
    s.setInt("LevelNumber", -2147483647 - 1);
    EXPECT_EQ(s.getInt("LevelNumber"), INT32_MIN);
    s.setFloat("TopSpeed", 57.4f);
    EXPECT_EQ(s.getFloat("TopSpeed"), 57.4f);
    s.setString("Soundon", "true");
    EXPECT_EQ(s.getString("Soundon"), "true");
    // Read as another kind: that kind's missing value.
    EXPECT_EQ(s.getInt("Soundon"), 0);
    EXPECT_EQ(s.getString("TopSpeed"), "");
    // A key holds one value of one kind, so this string replaces the float 57.4 and the float read
    // below falls back to 0.
    s.setString("TopSpeed", "fast");
    EXPECT_EQ(s.getFloat("TopSpeed"), 0.0f);
    EXPECT_EQ(s.entry("TopSpeed")->kind, PreferenceStore::Kind::String);
}

TEST(PreferenceStore, AValueKeptForLaterIsReadAtOnceAndSavedAtTheNextCommit) {
    struct Case {
        const char* commit;
        // Takes the owning pointer by reference so that the closing case can destroy the store;
        // the loop must then test s before using it.
        void (*run)(std::unique_ptr<PreferenceStore>&);
    };
    const Case cases[] = {
        {"flush", [](std::unique_ptr<PreferenceStore>& s) { EXPECT_TRUE(s->flush()); }},
        {"another write", [](std::unique_ptr<PreferenceStore>& s) { s->setInt("TotalCoins", 5); }},
        {"checkpoint", [](std::unique_ptr<PreferenceStore>& s) { s->checkpoint(); }},
        {"the store closing", [](std::unique_ptr<PreferenceStore>& s) { s.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commit);
        TempStore t;
        auto s = std::make_unique<PreferenceStore>(t.path);
        // A committed value to fall back on: if the later ones were lost, the reopened store would
        // read 3, not 42.5.
        s->setFloat("TopSpeed", 3.0f);
        s->setFloatLater("TopSpeed", 41.5f);
        s->setFloatLater("TopSpeed", 42.5f);
        EXPECT_EQ(s->getFloat("TopSpeed"), 42.5f);
        // The waiting value stands in for the stored row of the same key; it is not listed as a
        // second entry.
        ASSERT_EQ(s->all().size(), 1u);
        EXPECT_EQ(s->all()[0].floatValue, 42.5f);
        EXPECT_EQ(s->all()[0].text, "42.5") << "a value kept for later reads as the same text";
        c.run(s);
        // After "another write" the store holds two keys, so index 0 relies on TopSpeed coming
        // before TotalCoins, as it does both by name and by order of writing.
        if (s) EXPECT_EQ(s->all()[0].text, "42.5");
        // A second connection sees only what has been committed, so this proves the value reached
        // the file, even in the cases where the first store is still open.
        EXPECT_EQ(PreferenceStore(t.path).getFloat("TopSpeed"), 42.5f);
        if (s) EXPECT_EQ(s->unsavedCount(), 0u);
    }
}

TEST(PreferenceStore, AKeysRevisionMovesWithItsChangesHereAndAnyCommitFromAnotherConnection) {
    TempStore t;
    PreferenceStore s(t.path);
    const std::string coins[] = {"TotalCoins"}, speed[] = {"TopSpeed"}, both[] = {"TotalCoins", "TopSpeed"};
    s.setInt("TotalCoins", 1);
    // Revisions are compared only for equality, against these starting points. TopSpeed has no
    // value yet, but its revision can still be asked for.
    std::uint64_t r = s.revision(coins), rs = s.revision(speed), rb = s.revision(both);
    s.getInt("TotalCoins");
    s.all();
    s.setInt("LevelNumber", 2);
    EXPECT_EQ(s.revision(coins), r) << "reads, and writes of other keys, change nothing";
    s.setInt("TotalCoins", 2);
    EXPECT_NE(s.revision(coins), r) << "a write of the key here";
    EXPECT_EQ(s.revision(speed), rs);
    s.setFloatLater("TopSpeed", 4.0f);
    EXPECT_NE(s.revision(speed), rs) << "a value kept for later";
    EXPECT_NE(s.revision(both), rb);
    r = s.revision(coins);
    // The temporary store commits and closes within this statement. It touches LevelNumber alone,
    // yet the revision of TotalCoins must move as well.
    PreferenceStore(t.path).setInt("LevelNumber", 3); // the prefs command beside the game
    EXPECT_NE(s.revision(coins), r) << "another connection's commit";
    // Asking twice with no commit in between must give the same number, so an outside commit is
    // counted once and not at every question.
    r = s.revision(coins);
    EXPECT_EQ(s.revision(coins), r);
}

TEST(PreferenceStore, ValuesSurviveAReopen) {
    TempStore t;
    {
        PreferenceStore s(t.path);
        s.setInt("LevelNumber", 7);
        // Quotes and a statement end inside the value would break or change any SQL it was pasted
        // into; it must come back unchanged.
        s.setString("name", "it's \"quoted\"; DROP TABLE prefs;--");
    }
    PreferenceStore s(t.path);
    EXPECT_EQ(s.getInt("LevelNumber"), 7);
    EXPECT_EQ(s.getString("name"), "it's \"quoted\"; DROP TABLE prefs;--");
    EXPECT_EQ(s.all().size(), 2u);
}

TEST(PreferenceStore, WritesSurviveSigkillOfTheWriter) {
    TempStore t;
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    // Fork comes before any store is opened, because an SQLite connection must not be carried
    // across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        PreferenceStore s(t.path);
        for (int i = 1; i <= 200; ++i)
            s.setInt("counter", i);
        // Sent only after all 200 writes have returned, so the parent may demand that counter
        // reads exactly 200 whenever the kill lands.
        char ok = 'k';
        (void)!write(pipefd[1], &ok, 1);
        for (;;)
            s.setFloat("TopSpeed", 1.0f); // keeps writing until killed
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 and the test fail, instead of waiting forever.
    close(pipefd[1]);
    char c;
    ASSERT_EQ(read(pipefd[0], &c, 1), 1);
    // Gives the child time to get into its TopSpeed writes. They all store 1.0, so the result does
    // not depend on which one the kill interrupts.
    usleep(20000);
    kill(child, SIGKILL);
    int status;
    // Waits until the child is really gone, and its file locks with it, before opening the same
    // file.
    waitpid(child, &status, 0);
    close(pipefd[0]);
    PreferenceStore s(t.path);
    EXPECT_EQ(s.getInt("counter"), 200);
    EXPECT_EQ(s.getFloat("TopSpeed"), 1.0f);
    EXPECT_TRUE(s.movedAside().empty());
}

TEST(PreferenceStore, DamagedFileIsKeptAsideAndDefaultsFollow) {
    TempStore t;
    std::ofstream(t.path, std::ios::binary)
        << "this is not a database, just words the player wrote" << std::string(5000, 'x');
    Console console;
    console.setEcho(false);
    PreferenceStore s(t.path, &console);
    ASSERT_FALSE(s.movedAside().empty());
    EXPECT_TRUE(fs::exists(s.movedAside()));
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find(s.movedAside()), std::string::npos);
    EXPECT_FALSE(s.hasKey("anything"));
    s.setInt("LevelNumber", 3);
    // Opened on the same path while s is still open: it must find the fresh database there and
    // have nothing to move aside.
    PreferenceStore again(t.path);
    EXPECT_EQ(again.getInt("LevelNumber"), 3);
    EXPECT_TRUE(again.movedAside().empty());
}

namespace {
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Returns the first column of the first row as text, so numbers compare as "6" or "1"; no row and
// a NULL both give "". The text is copied out before the statement is finalized, which frees
// SQLite's own buffer.
std::string queryOne(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    std::string out;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}
} // namespace

TEST(PreferenceStore, FilesThatAreNoSavedGameAreRefusedAndLeftAlone) {
    TempStore t;
    StoreOptions chosen;
    chosen.moveAsideNonDatabase = false; // a path the player typed, not our own folder
    std::string bashrc = (t.dir / ".bashrc").string();
    const std::string text = "export PATH=$HOME/bin:$PATH\nalias ll='ls -l'\n";
    std::ofstream(bashrc) << text;
    try {
        PreferenceStore s(bashrc, chosen);
        FAIL() << "a text file was taken for a saved game";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("is not a saved game"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readAll(bashrc), text);
    EXPECT_FALSE(fs::exists(bashrc + "-wal"));

    std::string other = (t.dir / "music.db").string();
    runSql(other, "CREATE TABLE songs(title TEXT, seconds INT); INSERT INTO songs VALUES('Intro', 93);");
    // This one is a valid SQLite database, only with someone else's tables, and must be refused
    // under either set of options.
    for (const StoreOptions& o : {chosen, StoreOptions{}}) {
        EXPECT_THROW(PreferenceStore(other, o), StoreError);
        EXPECT_EQ(queryOne(other, "SELECT group_concat(name) FROM sqlite_master"), "songs");
        // WAL mode is recorded in the database file itself, so reading SQLite's default "delete"
        // shows that the refused open did not switch it.
        EXPECT_EQ(queryOne(other, "PRAGMA journal_mode"), "delete");
        EXPECT_EQ(queryOne(other, "PRAGMA application_id"), "0");
    }
}

TEST(PreferenceStore, RowsTheGameDidNotWriteReadAsMissingAndAreReportedOnce) {
    TempStore t;
    // A table of an older shape, where NULL keys and kinds could be stored.
    runSql(t.path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
                   "INSERT INTO prefs VALUES(NULL, 'int', 3), ('Soundon', NULL, 'true'),"
                   "('TotalCoins', 'string', 'hello'), ('LevelNumber', 'int', 'seven'),"
                   "('MenuCount', 'int', 99999999999), ('TopSpeed', 'float', 1e300),"
                   "('DailyBonus', 'int', 9), ('Quality', 'blob', 1), ('FBShare', 'string', 'true');");
    testing::internal::CaptureStderr();
    {
        PreferenceStore s(t.path);
        // TotalCoins breaks its rule by kind, DailyBonus by range (9 is outside 1 to 6). The
        // others need no rule: 'seven' is no integer, 99999999999 exceeds 32 bits and 1e300
        // exceeds a float.
        s.setKeyRules(
            {{"TotalCoins", PreferenceStore::Kind::Int}, {"DailyBonus", PreferenceStore::Kind::Int, 1, 6}});
        // The second pass reads every bad row again, so that a report repeated per read would show
        // up in the check for duplicates below.
        for (int pass = 0; pass < 2; ++pass) {
            for (const char* key :
                 {"Soundon", "TotalCoins", "LevelNumber", "MenuCount", "TopSpeed", "DailyBonus", "Quality"}) {
                SCOPED_TRACE(key);
                EXPECT_FALSE(s.hasKey(key));
                EXPECT_EQ(s.getInt(key), 0);
                EXPECT_EQ(s.getString(key), "");
            }
            EXPECT_EQ(s.getString("FBShare"), "true");
            auto all = s.all();
            ASSERT_EQ(all.size(), 1u);
            EXPECT_EQ(all[0].key, "FBShare");
        }
        s.setInt("TotalCoins", 700); // the game's own write replaces the bad row
        EXPECT_EQ(s.getInt("TotalCoins"), 700);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("3 rows without a key, kind or value were dropped"), std::string::npos) << err;
    for (const char* key : {"'TotalCoins'", "'LevelNumber'", "'MenuCount'", "'TopSpeed'", "'DailyBonus'"}) {
        // If the key is absent, at is npos and at + 1 wraps to 0; the second search then finds
        // nothing either, and only the first check fails.
        size_t at = err.find(key);
        EXPECT_NE(at, std::string::npos) << key << " in\n" << err;
        EXPECT_EQ(err.find(key, at + 1), std::string::npos) << key << " reported twice in\n" << err;
    }
    // The table now forbids NULL keys and kinds and kept every row it can hold (all but the
    // NULL key, the NULL kind and the unknown kind).
    EXPECT_EQ(queryOne(t.path, "SELECT \"notnull\" FROM pragma_table_info('prefs') WHERE name = 'key'"), "1");
    // Nine rows went in and three were dropped. The five unreadable ones stay in the table beside
    // FBShare, and writing 700 replaced the TotalCoins row without adding one.
    EXPECT_EQ(queryOne(t.path, "SELECT count(*) FROM prefs"), "6");
    EXPECT_EQ(queryOne(t.path, "SELECT value FROM prefs WHERE key = 'FBShare'"), "true");
    sqlite3* db = nullptr;
    sqlite3_open(t.path.c_str(), &db);
    // SQLite lets an ordinary TEXT PRIMARY KEY hold NULL, so a refusal on a plain connection shows
    // that the rule is in the table itself. runSql would not do here, since it demands success.
    EXPECT_NE(sqlite3_exec(db, "INSERT INTO prefs VALUES(NULL, 'int', 1)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}
