#include "engine/prefs/preference_store.h"

#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>

#include "engine/core/console.h"

namespace eng {

namespace fs = std::filesystem;

const char* PreferenceStore::kindName(Kind k) {
    switch (k) {
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
    }
    return "?";
}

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

PreferenceStore::PreferenceStore(const std::string& path, Console* console) : m_path(path) {
    if (path != ":memory:") {
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    if (open()) return;
    // Not a valid store: keep the file for the player, start afresh.
    if (m_db) {
        sqlite3_finalize(m_select);
        sqlite3_finalize(m_upsert);
        sqlite3_close(m_db);
        m_db = nullptr;
        m_select = m_upsert = nullptr;
    }
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (!fs::exists(aside)) break;
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix, ec);
    m_movedAside = aside;
    std::string msg = "The saved game at " + path + " was damaged; it was kept as " + aside +
                      " and the game starts with new settings.";
    if (console)
        console->log(msg);
    else
        logEngine(msg);
    if (!open()) throw std::runtime_error("cannot create the preference store at " + path);
}

PreferenceStore::~PreferenceStore() {
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_upsert);
    if (m_db) sqlite3_close(m_db);
}

bool PreferenceStore::open() {
    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(m_db, 2000);
    const char* setup = "PRAGMA journal_mode=WAL;"
                        "PRAGMA synchronous=NORMAL;"
                        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL "
                        "CHECK (kind IN ('int','float','string')), value NOT NULL);";
    if (sqlite3_exec(m_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // The table must have our shape and the file must read back whole.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    if (!ok) return false;
    if (sqlite3_prepare_v2(m_db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &m_select, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_prepare_v2(m_db,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, &m_upsert, nullptr) != SQLITE_OK)
        return false;
    // A table of another shape (no kind column, say) fails the prepare above; rows of unknown
    // kinds cannot exist because of the CHECK constraint.
    return true;
}

void PreferenceStore::check(int rc, const char* what) const {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("preference store ") + m_path + ": " + what + ": " + sqlite3_errmsg(m_db));
}

std::optional<PreferenceStore::Entry> PreferenceStore::entry(const std::string& key) const {
    sqlite3_reset(m_select);
    sqlite3_bind_text(m_select, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(m_select);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(m_select);
        return std::nullopt;
    }
    Entry e;
    e.key = key;
    std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0));
    if (kind == "int") {
        e.kind = Kind::Int;
        e.intValue = static_cast<int32_t>(sqlite3_column_int64(m_select, 1));
        e.text = std::to_string(e.intValue);
    } else if (kind == "float") {
        e.kind = Kind::Float;
        e.floatValue = static_cast<float>(sqlite3_column_double(m_select, 1));
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(e.floatValue));
        e.text = buf;
    } else {
        e.kind = Kind::String;
        const unsigned char* t = sqlite3_column_text(m_select, 1);
        e.text = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_reset(m_select);
    return e;
}

bool PreferenceStore::hasKey(const std::string& key) const { return entry(key).has_value(); }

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

void PreferenceStore::write(const std::string& key, const char* kind, int bindKind, int64_t i, double d,
                            const std::string* s) {
    // Each statement outside a transaction commits by itself.
    sqlite3_reset(m_upsert);
    sqlite3_bind_text(m_upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(m_upsert, 2, kind, -1, SQLITE_STATIC);
    if (bindKind == 0)
        sqlite3_bind_int64(m_upsert, 3, i);
    else if (bindKind == 1)
        sqlite3_bind_double(m_upsert, 3, d);
    else
        sqlite3_bind_text(m_upsert, 3, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    check(rc, "write");
}

void PreferenceStore::setInt(const std::string& key, int32_t v) { write(key, "int", 0, v, 0, nullptr); }
void PreferenceStore::setFloat(const std::string& key, float v) {
    write(key, "float", 1, 0, static_cast<double>(v), nullptr);
}
void PreferenceStore::setString(const std::string& key, const std::string& v) { write(key, "string", 2, 0, 0, &v); }

std::vector<PreferenceStore::Entry> PreferenceStore::all() const {
    std::vector<Entry> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr);
    std::vector<std::string> keys;
    while (sqlite3_step(st) == SQLITE_ROW) keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (auto& k : keys)
        if (auto e = entry(k)) out.push_back(*e);
    return out;
}

} // namespace eng
