// PreferenceStore: the player's persistent key/value store. Values are 32-bit ints, 32-bit
// floats or strings under string keys. It lives in one SQLite file:
//   prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')),
//         value NOT NULL)
// in WAL mode with synchronous=NORMAL, marked with the store's own application id; every
// write is its own committed transaction, so a killed process loses nothing already written.
//
// What opening does with the file it finds:
// - none, an empty file or an empty database: a new store;
// - a store (ours, or an unmarked file holding just a prefs table): used, its table migrated
//   to the current shape when it is older (rows kept);
// - damaged (SQLite calls it no database, or it fails the integrity check): moved aside under
//   a new name and reported in one console line, then a new store; a file that is no database
//   at all is only moved when the options allow it (the default location), else refused;
// - another program's database: refused, untouched;
// - any other fault (full disk, a lock, no permission, a long path): the file stays where it
//   is; the store opens read-only when it can be read, else StoreError names the cause.
//
// A write that fails (read-only, full disk, locked) does not throw: the value is kept in
// memory, reads see it, the next write retries every unsaved value, and saveProblem() says
// why until a retry succeeds. Rows the store did not write (a NULL key or kind, a value that
// is not of its kind, or one that breaks its key's rule) read as missing and are reported
// once on standard error.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/prefs/key_rule.h"
#include "engine/prefs/store_failure.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Console;

struct StoreOptions {
    /// Where a file SQLite calls no database may be moved aside (the store's own default
    /// location); elsewhere such a file is refused and left alone.
    bool moveAsideNonDatabase = true;
    /// How long a write waits for another process's lock before it counts as failed.
    int busyTimeoutMs = 2000;
    /// SQLite's automatic WAL checkpoint; a game turns it off and calls checkpoint() at
    /// scene changes, so no write during play stalls on one.
    bool autoCheckpoint = true;
    /// The SQLite VFS to use (nullptr: the system's); tests inject faults through one.
    const char* vfs = nullptr;
    /// Where the damage line goes (standard error when null).
    Console* console = nullptr;
};

class PreferenceStore {
  public:
    using Kind = PrefKind;
    struct Entry {
        std::string key;
        Kind kind;
        std::string text; ///< the value as text (ints and floats in decimal)
        int32_t intValue = 0;
        float floatValue = 0;
    };

    /// Opens (or creates) the store at PATH; ":memory:" keeps it in memory. A damaged file is
    /// moved aside and reported on CONSOLE (or standard error when CONSOLE is null). Throws
    /// StoreError when the store can be neither opened nor read.
    explicit PreferenceStore(const std::string& path, Console* console = nullptr);
    PreferenceStore(const std::string& path, const StoreOptions& options);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The default store path: $XDG_DATA_HOME/curbside/prefs.sqlite3 or ~/.local/share/curbside/.
    static std::string defaultPath();

    /// The kinds (and int ranges) of the keys the program defines; rows breaking them read
    /// as missing.
    void setKeyRules(std::vector<KeyRule> rules);
    const KeyRule* rule(const std::string& key) const;

    bool hasKey(const std::string& key) const;
    /// The int under KEY; 0 when missing or of another kind.
    int32_t getInt(const std::string& key) const;
    /// The float under KEY; 0.0 when missing or of another kind.
    float getFloat(const std::string& key) const;
    /// The string under KEY; "" when missing or of another kind.
    std::string getString(const std::string& key) const;
    /// Writes and commits at once (or keeps the value in memory when the write fails).
    void setInt(const std::string& key, int32_t v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    /// Keeps V under KEY for every read at once, but writes it to the file only with the next
    /// write, flush(), checkpoint() or the store's end: for a value that changes frame after
    /// frame (a speed record), where a committed transaction a frame would cost more than the
    /// frame itself.
    void setFloatLater(const std::string& key, float v);
    /// Writes every value kept for later now; false when that write fails (the values then stay
    /// in memory and are retried, as after any failed write).
    bool flush();

    std::optional<Entry> entry(const std::string& key) const;
    /// A number that changes whenever the value under one of KEYS may have changed: a write of
    /// it through this store, or any commit to the file by another connection (the prefs command
    /// beside the game). Who keeps what it read of those keys may keep it while this number
    /// stands still.
    std::uint64_t revision(std::span<const std::string> keys) const;
    /// Every key, sorted.
    std::vector<Entry> all() const;
    const std::string& path() const { return m_path; }
    /// Where a damaged file was moved, if it was.
    const std::string& movedAside() const { return m_movedAside; }

    /// The file could only be opened for reading; writes stay in memory.
    bool readOnly() const { return m_readOnly; }
    /// Why values are not being saved right now ("" while every write reaches the file).
    const std::string& saveProblem() const { return m_saveProblem; }
    /// Values written since the last write that reached the file (those kept for later too).
    size_t unsavedCount() const { return m_pending.size(); }
    /// Copies the WAL into the database file without waiting for readers; returns the number
    /// of WAL frames there were (-1 when it could not run).
    int checkpoint();

    static const char* kindName(Kind k);

  private:
    enum class Opened { Ok, NotADatabase, Damaged, Foreign, Failed };
    struct Attempt {
        Opened result = Opened::Failed;
        std::string cause;
    };
    void openOrThrow();
    Attempt attempt(int flags, bool immutable);
    Attempt prepareSchema();
    void closeDb();
    void dropVersionQuery() const;
    void moveAside();
    void reportOnce(const std::string& key, const std::string& what) const;
    std::optional<Entry> readRow(const std::string& key) const;
    void write(const Entry& e);
    bool flushPending();
    bool reopenWritable();
    void noteFailure(int rc, int sysErrno);

    std::string m_path;
    StoreOptions m_options;
    std::string m_movedAside;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    mutable sqlite3_stmt* m_version = nullptr;   ///< PRAGMA data_version on m_db, made when first asked
    mutable std::int64_t m_dataVersion = -1;     ///< its last answer
    mutable std::uint64_t m_revision = 0;        ///< counts every change seen
    mutable std::uint64_t m_outsideRevision = 0; ///< m_revision at the last change from outside
    std::unordered_map<std::string, std::uint64_t> m_keyRevision; ///< m_revision at a key's last write
    bool m_readOnly = false;
    std::string m_saveProblem;
    std::chrono::steady_clock::time_point m_nextReopen{}; ///< read-only: earliest next reopen
    std::map<std::string, Entry> m_pending; ///< not in the file yet: kept for later, or a failed write
    std::map<std::string, KeyRule> m_rules;
    mutable std::set<std::string> m_reported;
};

} // namespace eng
