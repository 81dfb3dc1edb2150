/*
 * Keeps typed values under string keys in one SQLite table and carries on in memory when the file
 * cannot be written. Opening ends in a read-write connection, a read-only one or a StoreError.
 * Setters put a value in m_pending, and a flush empties that map only once SQLite has taken the
 * whole batch. Reads look in m_pending before the table, so an unsaved value is seen at once,
 * while a row that breaks its kind or its key's rule reads as missing. Revision numbers rise with
 * own writes and other connections' commits, so callers can tell when a cached value is out of
 * date.
 */
#include "engine/prefs/preference_store.h"

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>

#include "engine/core/console.h"
#include "engine/core/message_text.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
/// Marks a file as a preference store (SQLite's application id, bytes 68-71 of the header).
constexpr int kApplicationId = 0x50524546; // "PREF"
// Used for a new table and for the rebuild of an older one. readTables recognises this shape by
// three NOT NULL columns and the word CHECK, so a changed constraint needs a changed test there,
// or older tables are not rebuilt. The value column has no type, so SQLite stores integers, reals
// and text as they are bound.
constexpr const char* kTableShape = "(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL "
                                    "CHECK (kind IN ('int','float','string')), value NOT NULL)";
/// The unix VFS gives up on longer paths; so do file names past NAME_MAX.
constexpr size_t kMaxPath = 512, kMaxName = 255;

// Lengths are in bytes, for the whole path and for each part of it: a name of 255 bytes passes,
// one of 256 does not.
bool pathTooLong(const std::string& path) {
    if (path.size() > kMaxPath) return true;
    for (const auto& part : fs::path(path))
        if (part.native().size() > kMaxName) return true;
    return false;
}

std::string uriFor(const std::string& path) {
    std::error_code ec;
    std::string abs = fs::absolute(path, ec).string();
    std::string out = "file:";
    for (unsigned char c : abs) {
        // In a URI '?' would start the parameters, '#' the fragment and '%' an escape, so they are
        // written as hex, as are spaces, control bytes and non-ASCII bytes: a space becomes %20.
        // The unsigned char keeps a byte such as 0xC3 at two digits, which is what BUF has room
        // for.
        if (c == '?' || c == '#' || c == '%' || c < 0x21 || c > 0x7e) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    // With immutable=1 SQLite takes no locks and does not look at the WAL, which is why
    // openOrThrow checks the WAL file's size first.
    return out + "?immutable=1";
}

int execAll(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

/// Runs a one-value statement; ROW gets its first column as text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // No row at all is a success with empty text, so a caller cannot tell it from a row
        // holding NULL or an empty string.
        out.clear();
        rc = SQLITE_OK;
    } else {
        rc = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(st);
    return rc;
}

// Without a prefs table, shaped and current stay false, and current implies shaped. attempt()
// decides from exists, others and shaped whose file this is, and from current whether to rebuild
// the table.
struct TableInfo {
    bool exists = false;
    bool others = false;  ///< tables besides prefs
    bool shaped = false;  ///< key, kind and value columns
    bool current = false; ///< the NOT NULL and CHECK constraints of today's table
};

int readTables(sqlite3* db, TableInfo& info) {
    sqlite3_stmt* st = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr);
    if (rc != SQLITE_OK) return sqlite3_extended_errcode(db);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* n = sqlite3_column_text(st, 0);
        std::string name = n ? reinterpret_cast<const char*>(n) : "";
        if (name == "prefs")
            info.exists = true;
        else if (name.rfind("sqlite_", 0) != 0)
            info.others = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return sqlite3_extended_errcode(db);
    if (!info.exists) return SQLITE_OK;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr);
    if (rc != SQLITE_OK) return sqlite3_extended_errcode(db);
    int found = 0, notNull = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* c = sqlite3_column_text(st, 1);
        std::string col = c ? reinterpret_cast<const char*>(c) : "";
        // Columns beyond these three do not matter. table_info reports a plain TEXT PRIMARY KEY as
        // nullable, so a table with NOT NULL on kind and value alone gives found 3 and notNull 2:
        // shaped, but not current.
        if (col == "key" || col == "kind" || col == "value") {
            ++found;
            notNull += sqlite3_column_int(st, 3) != 0;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return sqlite3_extended_errcode(db);
    info.shaped = found == 3;
    std::string sql;
    rc = queryText(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", sql);
    info.current = info.shaped && notNull == 3 && sql.find("CHECK") != std::string::npos;
    return rc;
}
} // namespace

// These words are stored in the kind column, named in the table's CHECK and compared in readRow,
// so all three places must agree.
const char* PreferenceStore::kindName(Kind k) {
    switch (k) {
    case Kind::Int:
        return "int";
    case Kind::Float:
        return "float";
    case Kind::String:
        return "string";
    }
    return "?";
}

// An empty variable counts as unset. With neither XDG_DATA_HOME nor HOME the path is relative:
// ./.local/share/curbside/prefs.sqlite3.
std::string PreferenceStore::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    return (base / "curbside" / "prefs.sqlite3").string();
}

PreferenceStore::PreferenceStore(const std::string& path, Console* console)
    : PreferenceStore(path, [&] {
          StoreOptions o;
          o.console = console;
          return o;
      }()) {
}

PreferenceStore::PreferenceStore(const std::string& path, const StoreOptions& options)
    : m_path(path), m_options(options) {
    // A throw from here means the destructor does not run, so no connection may be left open;
    // attempt() closes its own on every result but Ok.
    openOrThrow();
}

PreferenceStore::~PreferenceStore() {
    // The last try for values still waiting, such as those from setFloatLater. It must come before
    // closeDb, which finalizes the statement that writes them.
    if (!m_pending.empty()) flushPending();
    closeDb();
}

// data_version can be compared only within one connection, so the remembered number goes with the
// query. The -1 makes the next reading count as a change.
void PreferenceStore::dropVersionQuery() const {
    sqlite3_finalize(m_version);
    m_version = nullptr;
    m_dataVersion = -1;
    m_outsideRevision = ++m_revision; // another connection: what it reads may differ
}

// A change by another connection cannot be traced to a key, so it raises m_outsideRevision, the
// floor for every key. With that at 5, key a at 7 and key b at 3, asking for b gives 5 and asking
// for both gives 7. data_version does not move for this connection's own commits; those are
// counted in m_keyRevision.
std::uint64_t PreferenceStore::revision(std::span<const std::string> keys) const {
    if (m_db && !m_version &&
        sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &m_version, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_version);
        m_version = nullptr;
    }
    if (m_version) {
        std::int64_t v = -1;
        if (sqlite3_step(m_version) == SQLITE_ROW) v = sqlite3_column_int64(m_version, 0);
        // Resetting ends the statement's read and lets the next call step it from the start.
        sqlite3_reset(m_version);
        // Unreadable counts as changed: a cache then reads again rather than keep stale values.
        if (v < 0 || v != m_dataVersion) m_outsideRevision = ++m_revision;
        m_dataVersion = v;
    }
    std::uint64_t r = m_outsideRevision;
    for (const std::string& k : keys)
        if (auto it = m_keyRevision.find(k); it != m_keyRevision.end()) r = std::max(r, it->second);
    return r;
}

// Statements go first, because sqlite3_close refuses a connection that still has some. Everything
// is nulled, so a second call finds nothing to close, though each call still raises the revision.
void PreferenceStore::closeDb() {
    dropVersionQuery();
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_upsert);
    if (m_db) sqlite3_close(m_db);
    m_select = m_upsert = nullptr;
    m_db = nullptr;
}

void PreferenceStore::openOrThrow() {
    const std::string where = "the saved game at " + quotedForMessage(m_path);
    if (m_path != ":memory:") {
        if (m_path.empty()) throw StoreError("the saved game path is empty");
        if (pathTooLong(m_path)) throw StoreError("cannot open " + where + ": the path is too long");
        std::error_code ec;
        // status() follows symbolic links, so a link to a regular file passes the checks below. A
        // path that does not exist passes too and is created by the open.
        auto st = fs::status(m_path, ec);
        if (fs::is_directory(st)) throw StoreError("cannot open " + where + ": it is a folder, not a file");
        if (fs::exists(st) && !fs::is_regular_file(st))
            throw StoreError("cannot open " + where + ": it is a device or pipe, not a file");
        fs::path parent = fs::path(m_path).parent_path();
        // An error here is ignored: without the folder the open below fails and its cause is
        // reported instead.
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    Attempt a = attempt(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
    bool nonDatabase = a.result == Opened::NotADatabase;
    // A damaged store is always moved aside, a file that is no database only when the options ask
    // for it. The second attempt then finds the path vacant and creates a new store; there is no
    // third.
    if (a.result == Opened::Damaged || (nonDatabase && m_options.moveAsideNonDatabase)) {
        moveAside();
        a = attempt(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
        if (a.result == Opened::Ok) return;
        throw StoreError("cannot create " + where + ": " + a.cause);
    }
    if (nonDatabase)
        throw StoreError(quotedForMessage(m_path) + " is not a saved game (" + a.cause +
                         "); it was left as it is");
    if (a.result == Opened::Foreign)
        throw StoreError(quotedForMessage(m_path) +
                         " is another program's database, not a saved game; it was left as it is");
    if (a.result == Opened::Ok) {
        // SQLite falls back to a read-only connection by itself when the file may be read but not
        // written, so an Ok result can still be one that cannot save.
        if (m_readOnly) {
            m_saveProblem = "no permission to write there";
            logEngine("saved game " + quotedForMessage(m_path) + " opened read-only (" + m_saveProblem +
                      "); progress will not be saved");
        }
        return;
    }
    // A fault that is not damage: keep the file and read what can be read.
    std::string cause = a.cause;
    // Reading without locks is only safe while no WAL holds committed changes.
    std::error_code ec;
    std::string wal = m_path + "-wal";
    bool walHoldsData = fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) > 0;
    // The ordinary read-only open comes first since it respects locks and reads the WAL. CAUSE
    // stays that of the read-write attempt, so reopenWritable logs again only when the reason for
    // not saving changes.
    for (bool immutable : {false, true}) {
        if (immutable && walHoldsData) break;
        if (attempt(SQLITE_OPEN_READONLY, immutable).result != Opened::Ok) continue;
        m_readOnly = true;
        m_saveProblem = cause;
        logEngine("saved game " + quotedForMessage(m_path) + " opened read-only (" + cause +
                  "); progress will not be saved");
        return;
    }
    throw StoreError("cannot open " + where + ": " + cause);
}

// Replaces the current connection. Only Ok leaves one open, with its statements prepared; every
// other result has closed it.
PreferenceStore::Attempt PreferenceStore::attempt(int flags, bool immutable) {
    closeDb();
    m_readOnly = false;
    std::string name = m_path;
    if (immutable) {
        if (m_path == ":memory:") return {Opened::Failed, "no file"};
        name = uriFor(m_path);
        flags |= SQLITE_OPEN_URI;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, m_options.vfs);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when the open fails. It holds the system error,
        // so it is read first and then closed; closing a null one does nothing.
        Attempt failed{Opened::Failed, describeStoreFailure(rc, db ? sqlite3_system_errno(db) : 0)};
        sqlite3_close(db);
        return failed;
    }
    m_db = db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, m_options.busyTimeoutMs);
    // The error must be read before closeDb takes the connection away. Extended codes keep the
    // primary code in their low byte, hence the mask: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff
    // is 11, SQLITE_CORRUPT.
    auto fail = [&](int code) -> Attempt {
        int sysErrno = sqlite3_system_errno(db);
        Attempt out{Opened::Failed, describeStoreFailure(code, sysErrno)};
        if ((code & 0xff) == SQLITE_NOTADB) out.result = Opened::NotADatabase;
        if ((code & 0xff) == SQLITE_CORRUPT) out.result = Opened::Damaged;
        closeDb();
        return out;
    };

    // What the file holds.
    std::string text;
    // sqlite3_open_v2 does not read the file's contents, so a file that is no database shows
    // itself at this first query.
    if ((rc = queryText(db, "PRAGMA application_id", text)) != SQLITE_OK) return fail(rc);
    long appId = std::strtol(text.c_str(), nullptr, 10);
    TableInfo tables;
    if ((rc = readTables(db, tables)) != SQLITE_OK) return fail(rc);
    bool empty = !tables.exists && !tables.others;
    // A file is accepted if it bears the mark, if it is unmarked and holds a prefs table of the
    // right columns and no other table, or if it is unmarked and has no tables. Anything else is
    // foreign, even an empty database bearing another id.
    bool ours = appId == kApplicationId || (appId == 0 && tables.exists && !tables.others && tables.shaped);
    if (!ours && !(empty && appId == 0)) {
        closeDb();
        return {Opened::Foreign, "another program's database"};
    }
    // A file judged foreign has already returned, so a failed check here cannot get another
    // program's database moved aside.
    if (!empty) {
        if ((rc = queryText(db, "PRAGMA quick_check", text)) != SQLITE_OK) return fail(rc);
        if (text != "ok") {
            closeDb();
            return {Opened::Damaged, "it fails the integrity check"};
        }
    }

    // The second test catches SQLite's silent fallback to read-only, which the flags do not show.
    bool writable = !(flags & SQLITE_OPEN_READONLY) && !sqlite3_db_readonly(db, "main");
    if (writable) {
        if ((rc = queryText(db, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) return fail(rc);
        // In WAL mode, NORMAL can lose the latest commits in a power cut but does not corrupt the
        // file. A wal_autocheckpoint of 0 leaves the copying back to checkpoint().
        std::string setup = std::string("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=") +
                            (m_options.autoCheckpoint ? "1000" : "0") + ";";
        if ((rc = execAll(db, setup.c_str())) != SQLITE_OK) return fail(sqlite3_extended_errcode(db));
        std::string schema;
        if (!tables.exists) {
            schema = std::string("BEGIN IMMEDIATE; CREATE TABLE prefs") + kTableShape + ";";
        } else if (!tables.current) {
            // An older table (a NULL key was allowed): rebuild it, keeping every row it can hold.
            schema = std::string("BEGIN IMMEDIATE; CREATE TABLE prefs_current") + kTableShape +
                     "; INSERT OR IGNORE INTO prefs_current SELECT key, kind, value FROM prefs "
                     "WHERE key IS NOT NULL AND kind IN ('int','float','string') AND value IS NOT NULL; "
                     "DROP TABLE prefs; ALTER TABLE prefs_current RENAME TO prefs;";
        }
        // An unmarked file is marked in the same transaction as any table change, so both happen
        // or neither does. A current table without the mark gets only the mark.
        if (appId != kApplicationId) {
            if (schema.empty()) schema = "BEGIN IMMEDIATE;";
            schema += "PRAGMA application_id=" + std::to_string(kApplicationId) + ";";
        }
        if (!schema.empty()) {
            // Only a count above 0 leads to a comparison afterwards: 10 rows before the rebuild
            // and 8 after it log 2 dropped. A new table, or a count that failed, logs nothing.
            int before = tables.exists ? -1 : 0;
            if (tables.exists && !tables.current &&
                queryText(db, "SELECT count(*) FROM prefs", text) == SQLITE_OK)
                before = std::atoi(text.c_str());
            schema += "COMMIT;";
            if (execAll(db, schema.c_str()) != SQLITE_OK) {
                // Read before the ROLLBACK, which would replace the connection's error with its
                // own outcome.
                rc = sqlite3_extended_errcode(db);
                execAll(db, "ROLLBACK");
                return fail(rc);
            }
            if (before > 0 && queryText(db, "SELECT count(*) FROM prefs", text) == SQLITE_OK &&
                std::atoi(text.c_str()) < before)
                logEngine("saved game " + quotedForMessage(m_path) + ": " +
                          std::to_string(before - std::atoi(text.c_str())) +
                          " rows without a key, kind or value were dropped while updating its table");
        }
        tables.exists = true;
    }
    // A read-only open of an empty database has no table to prepare against. m_select then stays
    // null and readRow finds nothing.
    if (tables.exists) {
        if (sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &m_select, nullptr) !=
            SQLITE_OK)
            return fail(sqlite3_extended_errcode(db));
    }
    if (writable &&
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, &m_upsert, nullptr) != SQLITE_OK)
        return fail(sqlite3_extended_errcode(db));
    // Without write access m_upsert also stays null.
    m_readOnly = !writable;
    return {Opened::Ok, ""};
}

// Takes the first free number: with .damaged-1 present the file becomes .damaged-2. The main file
// moves first, so a failed rename throws with the journals still beside it. A WAL left behind
// would lie next to the new store created at the same path.
void PreferenceStore::moveAside() {
    closeDb();
    std::string aside;
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = m_path + ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(m_path, aside, ec);
    if (ec)
        throw StoreError("the saved game at " + quotedForMessage(m_path) +
                         " is damaged and could not be moved aside: " + ec.message());
    // The journal files belong to the damaged file; keep them with it.
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(m_path + suffix, ec)) fs::rename(m_path + suffix, aside + suffix, ec);
    m_movedAside = aside;
    std::string msg = "The saved game at " + m_path + " was damaged; it was kept as " + aside +
                      " and the game starts with new settings.";
    if (m_options.console)
        m_options.console->log(msg);
    else
        logEngine(msg);
}

// Replaces the whole set; of two rules for one key the last counts. Rules are applied in readRow
// only, so neither a write nor a value still pending is held to them.
void PreferenceStore::setKeyRules(std::vector<KeyRule> rules) {
    m_rules.clear();
    for (auto& r : rules)
        m_rules[r.key] = std::move(r);
}

const KeyRule* PreferenceStore::rule(const std::string& key) const {
    auto it = m_rules.find(key);
    return it == m_rules.end() ? nullptr : &it->second;
}

// Only a key's first problem is logged, even if a later one differs. Problems without a key share
// the empty string, so they too give one line between them.
void PreferenceStore::reportOnce(const std::string& key, const std::string& what) const {
    if (!m_reported.insert(key).second) return;
    logEngine("saved game " + quotedForMessage(m_path) + ": " +
              (key.empty() ? std::string("a row") : "key " + quotedForMessage(key)) + " " + what +
              "; it reads as missing");
}

std::optional<PreferenceStore::Entry> PreferenceStore::readRow(const std::string& key) const {
    if (!m_select) return std::nullopt;
    sqlite3_reset(m_select);
    sqlite3_bind_text(m_select, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(m_select);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            reportOnce(key,
                       "could not be read (" +
                           describeStoreFailure(sqlite3_extended_errcode(m_db), sqlite3_system_errno(m_db)) +
                           ")");
        sqlite3_reset(m_select);
        return std::nullopt;
    }
    Entry e;
    e.key = key;
    const unsigned char* kindText = sqlite3_column_text(m_select, 0);
    std::string kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
    // Asked before any read of the value, because reading a column as another type may convert it
    // and leave its type undefined.
    int type = sqlite3_column_type(m_select, 1);
    std::string bad;
    if (!kindText) {
        bad = "has no kind";
    } else if (kind == "int") {
        e.kind = Kind::Int;
        // Read as 64 bits so that 3000000000 is reported as out of range instead of being cut down
        // to some other int.
        sqlite3_int64 v = sqlite3_column_int64(m_select, 1);
        if (type != SQLITE_INTEGER)
            bad = "is marked int but holds no integer";
        else if (v < INT32_MIN || v > INT32_MAX)
            bad = "holds " + std::to_string(v) + ", beyond a 32-bit int";
        e.intValue = static_cast<int32_t>(v);
        e.text = std::to_string(e.intValue);
    } else if (kind == "float") {
        e.kind = Kind::Float;
        double d = sqlite3_column_double(m_select, 1);
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            bad = "is marked float but holds no number";
        else if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
            bad = "holds a number beyond a 32-bit float";
        e.floatValue = static_cast<float>(d);
        char buf[64];
        // Nine significant digits are enough to bring back the same 32-bit float: 0.1f becomes
        // 0.100000001.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(e.floatValue));
        e.text = buf;
    } else if (kind == "string") {
        e.kind = Kind::String;
        const unsigned char* t = sqlite3_column_text(m_select, 1);
        if (type == SQLITE_NULL || type == SQLITE_BLOB || !t)
            bad = "is marked string but holds no text";
        else
            e.text = reinterpret_cast<const char*>(t);
    } else {
        bad = "has the unknown kind " + quotedForMessage(kind);
    }
    // The reset ends the life of the column pointers, so it has to follow the copies made above.
    sqlite3_reset(m_select);
    // Checked only for a row sound in itself. With a rule of 0 to 10, an int row holding 12 reads
    // as missing; it is not clamped.
    if (bad.empty())
        if (const KeyRule* r = rule(key)) {
            if (r->kind != e.kind)
                bad = std::string("holds a ") + kindName(e.kind) + " where the game keeps a " +
                      kindName(r->kind);
            else if (e.kind == Kind::Int && (e.intValue < r->min || e.intValue > r->max))
                bad = "holds " + e.text + ", outside " + std::to_string(r->min) + " to " +
                      std::to_string(r->max);
        }
    if (!bad.empty()) {
        reportOnce(key, bad);
        return std::nullopt;
    }
    return e;
}

namespace {
std::string floatText(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

PreferenceStore::Entry floatEntry(const std::string& key, float v) {
    return {key, PrefKind::Float, floatText(v), 0, v};
}
} // namespace

std::optional<PreferenceStore::Entry> PreferenceStore::entry(const std::string& key) const {
    if (auto it = m_pending.find(key); it != m_pending.end()) {
        // The text is filled in on a copy, so the pending entry itself keeps its empty text.
        Entry e = it->second;
        if (e.kind == Kind::Float && e.text.empty()) e.text = floatText(e.floatValue);
        return e;
    }
    return readRow(key);
}

bool PreferenceStore::hasKey(const std::string& key) const {
    return entry(key).has_value();
}

// Like the other getters, this converts nothing: a key holding a float gives 0 here, as a missing
// one does. hasKey tells a stored 0 from no value.
int32_t PreferenceStore::getInt(const std::string& key) const {
    auto e = entry(key);
    return e && e->kind == Kind::Int ? e->intValue : 0;
}

float PreferenceStore::getFloat(const std::string& key) const {
    auto e = entry(key);
    return e && e->kind == Kind::Float ? e->floatValue : 0.0f;
}

std::string PreferenceStore::getString(const std::string& key) const {
    auto e = entry(key);
    return e && e->kind == Kind::String ? e->text : std::string();
}

void PreferenceStore::setInt(const std::string& key, int32_t v) {
    write({key, Kind::Int, std::to_string(v), v, 0.0f});
}

void PreferenceStore::setFloat(const std::string& key, float v) {
    write(floatEntry(key, v));
}

void PreferenceStore::setFloatLater(const std::string& key, float v) {
    // Raised now rather than at the flush, because reads see the new value from this moment.
    m_keyRevision[key] = ++m_revision;
    // Set in every frame of a run-up: the text is made when read (a float's is never empty).
    m_pending[key] = {key, Kind::Float, "", 0, v};
}

bool PreferenceStore::flush() {
    return flushPending();
}

void PreferenceStore::setString(const std::string& key, const std::string& v) {
    write({key, Kind::String, v, 0, 0.0f});
}

// The flush's result is dropped on purpose of the design above: a value that could not be saved
// stays in m_pending, is read from there and goes out with the next flush. Writing the key again
// replaces it, so only the latest value is saved.
void PreferenceStore::write(const Entry& e) {
    m_keyRevision[e.key] = ++m_revision;
    m_pending[e.key] = e;
    flushPending();
}

bool PreferenceStore::reopenWritable() {
    // Opening checks the whole file: on a store that stays read-only, try at most once a
    // second (the car writes its top speed frame after frame).
    auto now = std::chrono::steady_clock::now();
    if (now < m_nextReopen) return false;
    m_nextReopen = now + std::chrono::seconds(1);
    // Keep the readable connection until a writable one is in hand.
    dropVersionQuery();
    sqlite3* keepDb = m_db;
    sqlite3_stmt* keepSelect = m_select;
    // attempt() starts with closeDb, which would close the kept connection if the members still
    // pointed to it.
    m_db = nullptr;
    m_select = nullptr;
    int keepTimeout = m_options.busyTimeoutMs;
    m_options.busyTimeoutMs = 0;
    // Without SQLITE_OPEN_CREATE, a store deleted in the meantime is not replaced by an empty one.
    Attempt a = attempt(SQLITE_OPEN_READWRITE, false);
    m_options.busyTimeoutMs = keepTimeout;
    if (a.result == Opened::Ok && !m_readOnly) {
        sqlite3_finalize(keepSelect);
        sqlite3_close(keepDb);
        sqlite3_busy_timeout(m_db, 0); // still catching up: do not stall the frame
        return true;
    }
    // Also reached when the open succeeded but only for reading; that new connection is closed
    // before the old one is put back. attempt() cleared m_readOnly, so it is set again.
    closeDb();
    m_db = keepDb;
    m_select = keepSelect;
    m_readOnly = true;
    if (a.result == Opened::Failed && a.cause != m_saveProblem) {
        m_saveProblem = a.cause;
        logEngine("cannot save to " + quotedForMessage(m_path) + ": " + a.cause);
    }
    return false;
}

// All pending values are saved or none is: the map is cleared only after success, and a failure
// leaves it whole for the next try. A lone value needs no BEGIN, as SQLite commits a single
// statement by itself.
bool PreferenceStore::flushPending() {
    if (m_pending.empty()) return true;
    if (m_readOnly && !reopenWritable()) return false;
    if (!m_upsert) return false;
    bool batch = m_pending.size() > 1;
    int rc = SQLITE_OK, sysErrno = 0;
    // IMMEDIATE takes the write lock at once, so a busy database fails here and not halfway
    // through the rows.
    if (batch) rc = execAll(m_db, "BEGIN IMMEDIATE");
    for (auto it = m_pending.begin(); rc == SQLITE_OK && it != m_pending.end(); ++it) {
        const Entry& e = it->second;
        sqlite3_reset(m_upsert);
        sqlite3_bind_text(m_upsert, 1, e.key.c_str(), static_cast<int>(e.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_upsert, 2, kindName(e.kind), -1, SQLITE_STATIC);
        if (e.kind == Kind::Int)
            sqlite3_bind_int64(m_upsert, 3, e.intValue);
        else if (e.kind == Kind::Float)
            sqlite3_bind_double(m_upsert, 3, static_cast<double>(e.floatValue));
        else
            sqlite3_bind_text(m_upsert, 3, e.text.c_str(), static_cast<int>(e.text.size()), SQLITE_TRANSIENT);
        errno = 0;
        rc = sqlite3_step(m_upsert);
        // SQLite keeps the system error of an open, not of a failed write: take errno then.
        int stepErrno = errno;
        rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(m_db);
        if (rc != SQLITE_OK) sysErrno = sqlite3_system_errno(m_db) ? sqlite3_system_errno(m_db) : stepErrno;
        sqlite3_reset(m_upsert);
    }
    if (batch && rc == SQLITE_OK) {
        errno = 0;
        if (execAll(m_db, "COMMIT") != SQLITE_OK) {
            int commitErrno = errno;
            rc = sqlite3_extended_errcode(m_db);
            sysErrno = sqlite3_system_errno(m_db) ? sqlite3_system_errno(m_db) : commitErrno;
        }
    }
    if (rc != SQLITE_OK) {
        // Both error codes are already saved, so the ROLLBACK cannot disturb them. If BEGIN was
        // what failed, it merely returns an error that nobody reads.
        if (batch) execAll(m_db, "ROLLBACK");
        noteFailure(rc, sysErrno);
        return false;
    }
    m_pending.clear();
    if (!m_saveProblem.empty()) {
        logEngine("saving to " + quotedForMessage(m_path) + " works again; every change is saved");
        m_saveProblem.clear();
        // Undoes the zero timeout that noteFailure or reopenWritable set while saving was failing.
        sqlite3_busy_timeout(m_db, m_options.busyTimeoutMs);
    }
    return true;
}

// A cause is logged when it first appears or differs from the last one, so a fault that repeats at
// every write gives one line. flushPending clears m_saveProblem on success, after which the same
// cause is logged again.
void PreferenceStore::noteFailure(int rc, int sysErrno) {
    std::string cause = describeStoreFailure(rc, sysErrno);
    if (cause == m_saveProblem) return;
    bool first = m_saveProblem.empty();
    m_saveProblem = cause;
    logEngine("cannot save to " + quotedForMessage(m_path) + ": " + cause +
              "; the game goes on and tries again at the next change");
    // While the trouble lasts, a write must not wait for a lock through the frame.
    if (first) sqlite3_busy_timeout(m_db, 0);
}

// Gives the number of frames in the WAL, not how many were copied back, or -1 when there is no
// writable connection or the checkpoint fails. PASSIVE waits for no reader or writer, so frames
// may remain.
int PreferenceStore::checkpoint() {
    if (!m_pending.empty()) flushPending();
    if (!m_db || m_readOnly) return -1;
    int frames = 0, done = 0;
    if (sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, &frames, &done) != SQLITE_OK)
        return -1;
    return frames;
}

// The set joins pending and stored keys, so a key in both is listed once, in sorted order. Each is
// then looked up through entry(): a pending value hides the stored one, and rows that read as
// missing are left out.
std::vector<PreferenceStore::Entry> PreferenceStore::all() const {
    std::set<std::string> keys;
    for (auto& [k, e] : m_pending)
        keys.insert(k);
    if (m_db && m_select) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT key FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const unsigned char* k = sqlite3_column_text(st, 0);
                if (k)
                    keys.emplace(reinterpret_cast<const char*>(k),
                                 static_cast<size_t>(sqlite3_column_bytes(st, 0)));
                else
                    reportOnce("", "has no key");
            }
            if (rc != SQLITE_DONE)
                reportOnce(
                    "", "could not be listed (" +
                            describeStoreFailure(sqlite3_extended_errcode(m_db), sqlite3_system_errno(m_db)) +
                            ")");
        }
        sqlite3_finalize(st);
    }
    std::vector<Entry> out;
    for (auto& k : keys)
        if (auto e = entry(k)) out.push_back(*e);
    return out;
}

} // namespace eng
