// The preference store under faults that are not damage: a full disk, a read-only file
// system, a lock held by another process, a folder where the WAL belongs, a long path. The
// player's file stays where it is, reads go on, writes wait in memory and are retried.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/prefs/preference_store.h"
#include "tests/support/faulty_vfs.h"

using namespace eng;
using curbside::test::faultyVfs;
using curbside::test::ScopedStorageFault;
namespace fs = std::filesystem;

namespace {
// Each test makes its own Folder, in most cases fills it with a good file first, then brings in a
// fault and works through a PreferenceStore. Some faults are errno values set by
// ScopedStorageFault, for stores opened with the faulty() options; others are real, such as a
// second SQLite connection holding a lock or a directory in the way. Results are read from the
// store's getters, saveProblem and unsavedCount, and from further stores on the same path, which
// show what reached the file. The Folder is declared before the stores and locks, so it is
// destroyed last and removes the directory once they have closed.
struct Folder {
    Folder() {
        static int n = 0;
        // The process id keeps test programs running side by side apart, and the counter keeps
        // folders within one program apart: the first ends in _1, the next in _2.
        dir = fs::temp_directory_path() /
              ("curbside_faults_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        fs::create_directories(dir);
        path = (dir / "prefs.sqlite3").string();
    }
    ~Folder() { fs::remove_all(dir); }
    /// Files beside the store whose name says it was moved aside.
    int movedAsideFiles() const {
        int n = 0;
        // The comparison yields 0 or 1 and is worked out before the +=, so a name counts once.
        // Subfolders are not searched.
        for (auto& e : fs::directory_iterator(dir))
            n += e.path().filename().string().find(".damaged") != std::string::npos;
        return n;
    }
    fs::path dir;
    std::string path;
};

StoreOptions faulty() {
    StoreOptions o;
    o.vfs = faultyVfs();
    // A held lock makes SQLite wait this long before it gives up, so the lock cases fail in a
    // fraction of a second.
    o.busyTimeoutMs = 50;
    return o;
}

// Must run before the fault is set up. The store closes on return, so later stores find 1234 and
// "false" in the file, not in this one's memory.
void seed(const std::string& path) {
    PreferenceStore s(path);
    s.setInt("TotalCoins", 1234);
    s.setString("Soundon", "false");
}

/// Another program holding the write lock until it is destroyed.
struct WriteLock {
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read; setting the locking mode first
    // shuts readers out too. BEGIN IMMEDIATE blocks only other writers.
    WriteLock(const std::string& path, bool exclusive) {
        sqlite3_open(path.c_str(), &db);
        std::string sql = exclusive ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;" : "BEGIN IMMEDIATE;";
        // Needs the prefs table, so the file has to be seeded first. The row is never committed.
        sql += "INSERT OR REPLACE INTO prefs VALUES('other', 'int', 1);";
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    ~WriteLock() {
        // Undoes the uncommitted row. In exclusive locking mode the end of a transaction does not
        // free the file, so the close that follows is what lets others in.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    sqlite3* db = nullptr;
    int rc = 0;
};
} // namespace

TEST(StoreFaults, FaultsAtOpeningKeepTheFileAndNameTheCause) {
    struct Case {
        const char* name;
        // Returns whatever must stay alive for the fault to last. A shared_ptr<void> still runs
        // the destructor of the WriteLock it was made from, and an empty one suits a fault that
        // needs no holder.
        std::function<std::shared_ptr<void>(const std::string&)> fault;
        const char* cause;
    };
    const Case cases[] = {
        {"a folder where the WAL belongs",
         [](const std::string& p) {
             // The path must be free by now, since a directory cannot be created where a file
             // stands. Folder removes it with the rest.
             fs::create_directory(p + "-wal");
             return std::shared_ptr<void>();
         },
         "a folder stands where one of its files belongs"},
        {"a lock held by another process",
         [](const std::string& p) { return std::make_shared<WriteLock>(p, true); },
         "it is locked by another process"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        seed(f.path);
        // Taken before the store opens, so the fault is met at opening. Being declared first, it
        // also outlasts the store.
        auto held = c.fault(f.path);
        PreferenceStore s(f.path, faulty());
        EXPECT_EQ(f.movedAsideFiles(), 0);
        EXPECT_TRUE(s.readOnly());
        EXPECT_EQ(s.saveProblem(), c.cause);
        EXPECT_EQ(s.getInt("TotalCoins"), 1234); // the player's values are still there
        EXPECT_EQ(s.getString("Soundon"), "false");
        s.setInt("TotalCoins", 1300); // no throw: kept in memory
        EXPECT_EQ(s.getInt("TotalCoins"), 1300);
        EXPECT_EQ(s.unsavedCount(), 1u);
    }
}

TEST(StoreFaults, StoresThatCannotBeReadStopWithTheCauseAndMoveNothing) {
    Folder f;
    {
        // Lives only to the end of this block, so the path checks further down run without it.
        ScopedStorageFault full(ENOSPC); // no room to create the file
        try {
            PreferenceStore s(f.path, faulty());
            FAIL() << "opened a store that cannot exist";
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find("the disk is full"), std::string::npos) << e.what();
        }
    }
    // One path component of 300 characters, past the 255 that common Unix file systems allow for a
    // name.
    std::string longPath = (f.dir / std::string(300, 'x') / "prefs.sqlite3").string();
    try {
        PreferenceStore s(longPath);
        FAIL();
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("the path is too long"), std::string::npos) << e.what();
    }
    fs::create_directory(f.dir / "folder.sqlite3");
    EXPECT_THROW(PreferenceStore((f.dir / "folder.sqlite3").string()), StoreError);
    // The directory must still stand under its own name after the refused opening.
    EXPECT_TRUE(fs::is_directory(f.dir / "folder.sqlite3"));
    EXPECT_EQ(f.movedAsideFiles(), 0);
}

TEST(StoreFaults, FailedWritesStayInMemoryAndAreRetriedAtTheNextWrite) {
    struct Case {
        const char* name;
        // Zero means no storage fault is set up; the case then relies on the lock alone.
        int err;
        bool lock;
        const char* cause;
    };
    const Case cases[] = {{"disk full", ENOSPC, false, "the disk is full"},
                          {"read-only file system", EROFS, false, "the file system is read-only"},
                          {"lock held by another process", 0, true, "it is locked by another process"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        seed(f.path);
        {
            PreferenceStore s(f.path, faulty());
            // The fault comes only after a sound opening, so this covers failing writes and not
            // the read-only opening tested above.
            ASSERT_EQ(s.saveProblem(), "");
            {
                // Held by pointer so that a fault created inside an if lasts until the end of this
                // block, where it is lifted before the retry.
                std::unique_ptr<ScopedStorageFault> fault;
                std::unique_ptr<WriteLock> lock;
                if (c.err) fault = std::make_unique<ScopedStorageFault>(c.err);
                // The lock that is not exclusive, because the other store below must still be able
                // to read the file.
                if (c.lock) lock = std::make_unique<WriteLock>(f.path, false);
                s.setInt("TotalCoins", 1500);
                s.setString("Unlockcar2", "true");
                EXPECT_EQ(s.saveProblem(), c.cause);
                EXPECT_EQ(s.getInt("TotalCoins"), 1500);
                EXPECT_EQ(s.getString("Unlockcar2"), "true");
                EXPECT_EQ(s.unsavedCount(), 2u);
                // Nothing of the failed writes reached the file.
                PreferenceStore other(f.path, faulty());
                EXPECT_EQ(other.getInt("TotalCoins"), 1234);
            }
            s.setInt("MenuCount", 3); // the retry takes every unsaved value along
            EXPECT_EQ(s.saveProblem(), "");
            EXPECT_EQ(s.unsavedCount(), 0u);
        }
        // Opened after the first store has closed, so these values can only come from the file.
        PreferenceStore again(f.path);
        EXPECT_EQ(again.getInt("TotalCoins"), 1500);
        EXPECT_EQ(again.getString("Unlockcar2"), "true");
        EXPECT_EQ(again.getInt("MenuCount"), 3);
        EXPECT_EQ(f.movedAsideFiles(), 0);
    }
}

TEST(StoreFaults, AnOldTableOnAReadOnlyFileSystemOpensReadOnly) {
    Folder f;
    {
        sqlite3* db = nullptr;
        // Built with plain SQLite so that the store meets a table it did not create itself.
        sqlite3_open(f.path.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value); "
                     "INSERT INTO prefs VALUES('LevelNumber', 'int', 4);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ScopedStorageFault readOnly(EROFS); // the table cannot be brought up to date here
    PreferenceStore s(f.path, faulty());
    EXPECT_TRUE(s.readOnly());
    EXPECT_EQ(s.saveProblem(), "the file system is read-only");
    EXPECT_EQ(s.getInt("LevelNumber"), 4);
    // The one row written above and nothing else: opening neither lost nor added entries.
    ASSERT_EQ(s.all().size(), 1u);
}

TEST(StoreFaults, CheckpointsWaitForTheGameWhenAutomaticOnesAreOff) {
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic" : "at scene changes");
        Folder f;
        StoreOptions o;
        o.autoCheckpoint = automatic;
        PreferenceStore s(f.path, o);
        // Seven keys written over and over keep the table small while each write still adds to the
        // WAL. At one frame a write, an automatic restart after 1000 leaves about 500.
        for (int i = 0; i < 1500; ++i)
            s.setInt("TopSpeed" + std::to_string(i % 7), i);
        int frames = s.checkpoint();
        // An automatic checkpoint restarts the WAL after 1000 frames; without one every write
        // of the session is still in it.
        if (automatic)
            EXPECT_LT(frames, 1000);
        else
            EXPECT_GE(frames, 1500);
        s.setInt("after", 1);
        EXPECT_LE(s.checkpoint(), 2); // the WAL starts over once it has been copied
        PreferenceStore again(f.path);
        // 1499 % 7 is 1, so this reads TopSpeed1, last written in the final round of the loop.
        EXPECT_EQ(again.getInt("TopSpeed" + std::to_string(1499 % 7)), 1499);
    }
}
