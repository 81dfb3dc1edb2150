// PreferenceStore: the player's persistent key/value store. Values are 32-bit ints, 32-bit
// floats or strings under string keys. It lives in one SQLite file:
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')),
//         value NOT NULL)
// in WAL mode with synchronous=NORMAL; every write is its own committed transaction, so a
// killed process loses nothing already written. A file that is not a valid store is moved
// aside under a new name, the player is told in one console line, and the store starts empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Console;

class PreferenceStore {
  public:
    enum class Kind { Int, Float, String };
    struct Entry {
        std::string key;
        Kind kind;
        std::string text; ///< the value as text (ints and floats in decimal)
        int32_t intValue = 0;
        float floatValue = 0;
    };

    /// Opens (or creates) the store at PATH; ":memory:" keeps it in memory. A damaged file is
    /// moved aside and reported on CONSOLE (or standard error when CONSOLE is null).
    explicit PreferenceStore(const std::string& path, Console* console = nullptr);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The default store path: $XDG_DATA_HOME/curbside/prefs.sqlite3 or ~/.local/share/curbside/.
    static std::string defaultPath();

    bool hasKey(const std::string& key) const;
    /// The int under KEY; 0 when missing or of another kind.
    int32_t getInt(const std::string& key) const;
    /// The float under KEY; 0.0 when missing or of another kind.
    float getFloat(const std::string& key) const;
    /// The string under KEY; "" when missing or of another kind.
    std::string getString(const std::string& key) const;
    /// Writes and commits at once.
    void setInt(const std::string& key, int32_t v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);

    std::optional<Entry> entry(const std::string& key) const;
    /// Every key, sorted.
    std::vector<Entry> all() const;
    const std::string& path() const { return m_path; }
    /// Where a damaged file was moved, if it was.
    const std::string& movedAside() const { return m_movedAside; }

    static const char* kindName(Kind k);

  private:
    bool open();
    void write(const std::string& key, const char* kind, int bindKind, int64_t i, double d, const std::string* s);
    void check(int rc, const char* what) const;

    std::string m_path;
    std::string m_movedAside;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
};

} // namespace eng
