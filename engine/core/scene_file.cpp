#include "engine/core/scene_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_set>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/heap_policy.h"
#include "engine/core/scene.h"

namespace eng {

using nlohmann::json;

struct ScenePlan;

using TextSet = std::shared_ptr<const std::set<std::string>>;

struct SceneDocument {
    std::string label;
    /// Array of object entries, generators expanded; emptied once the plan holds what builds
    /// read from it (see valuesReleased).
    mutable json objects;
    /// Every text value in objects, gathered on a thread of its own while the build is planned
    /// (both only read objects; a level's walk through all its values takes as long as the
    /// plan). Declared after objects: the document waits for the walk before it lets go of them.
    std::shared_future<TextSet> texts;
    /// The objects checked and read for building, made by the first build (see ScenePlan).
    mutable std::mutex planMutex;
    mutable std::shared_ptr<const ScenePlan> plan;
    /// Set once a build has succeeded: the plan then holds every value a build reads, and
    /// objects has been handed to a thread of its own to be freed (a level's values take
    /// megabytes, for as long as the level may be restarted).
    mutable bool valuesReleased = false;
    mutable std::future<void> freeing;
};

namespace {

/// The first eight bytes of a key, zero-padded: most keys differ there, and a build compares
/// them without reaching into the document.
std::uint64_t keyHead(const char* name, size_t len) {
    std::uint64_t head = 0;
    std::memcpy(&head, name, std::min<size_t>(len, sizeof head));
    return head;
}

/// A number, flag or vector of an entry as a field of one kind took it from the document: the
/// next build of the scene takes it from here, beside the key, without reading the document.
struct Decoded {
    enum class As : std::uint8_t { Nothing, Bool, Int, Float, Vec2, Vec3, Color };
    As as = As::Nothing;
    int i = 0;
    float f[4] = {};

    static Decoded whole(As as, int i) {
        Decoded d;
        d.as = as;
        d.i = i;
        return d;
    }
    static Decoded numbers(As as, float a, float b = 0, float c = 0, float e = 0) {
        Decoded d;
        d.as = as;
        d.f[0] = a;
        d.f[1] = b;
        d.f[2] = c;
        d.f[3] = e;
        return d;
    }
};

constexpr std::uint32_t kNoText = UINT32_MAX;

/// A key of a component entry and its value, in the entry's (sorted) order.
struct EntryKey {
    std::string_view name; ///< in PlanPart::keyNames
    std::uint64_t head = 0;
    /// In the document, or in PlanPart::kept once the document let go of its values; null
    /// then for a text and for a value decoded by the first build.
    mutable const json* value = nullptr;
    std::uint32_t text = kNoText; ///< a text value: its copy in PlanPart::texts
    bool field = true;            ///< a field of the component ("type" and "enabled" are not)
    mutable Decoded decoded;      ///< builds run on the game thread only
};

/// What building a document needs, worked out once: every object's keys checked and its
/// transform read, every component class looked up. A level restart then only makes the
/// objects and binds their fields, which is most of what a restart costs. The plan keeps its
/// own copies of the names and texts a build copies into the scene, side by side in the order
/// the build takes them: a build reading them from the document's scattered values spends
/// most of its time waiting on memory.
struct PlanPart;
struct ObjectPlan;

/// Which key each of a component's first field lookups found when it was last bound. A
/// component binds its fields by the same names in the same order every time, so a level
/// restart finds each key by the name's address instead of searching the entry's keys. The
/// name's hash is kept too: a name built in a buffer that another name used before has the
/// same address and other letters, and must be searched for.
struct BindMemo {
    static constexpr size_t kCalls = 12;
    static constexpr std::uint8_t kNone = 0xff; ///< the entry has no such key
    std::array<const char*, kCalls> names{};
    std::array<std::uint64_t, kCalls> hashes{};
    std::array<std::uint8_t, kCalls> keys{};
    std::uint8_t count = 0;
};

/// FNV-1a over NAME's letters.
std::uint64_t nameHash(const char* name) {
    std::uint64_t h = 14695981039346656037ull;
    for (; *name; ++name)
        h = (h ^ static_cast<unsigned char>(*name)) * 1099511628211ull;
    return h;
}

struct ComponentPlan {
    const ComponentRegistry::Factory* factory = nullptr;
    const PlanPart* part = nullptr; ///< holds its keys
    std::string type;
    size_t firstKey = 0, keyCount = 0; ///< in part->keys
    bool hasEnabled = false;           ///< the entry sets "enabled" (read when binding, in file order)
    const ObjectPlan* owner = nullptr; ///< its object, named in error messages
    mutable BindMemo memo;             ///< builds run on the game thread only
};

struct ObjectPlan {
    const ObjectPlan* parent = nullptr; ///< for the path in error messages, made only for one
    std::string name;
    std::optional<std::string> tag;
    std::optional<Vec3> position, scale;
    std::optional<Quat> rotation;
    std::optional<bool> active;
    std::vector<ComponentPlan> components;
    std::vector<ObjectPlan> children;
};

/// The component keys that one planning thread read, side by side in the order it read them.
struct PlanPart {
    std::vector<EntryKey> keys;
    std::vector<std::string> texts;              ///< the text values of those keys
    std::set<std::string, std::less<>> keyNames; ///< each key name once (a level has a few dozen)
    size_t components = 0;
    /// Copies of the values that stay JSON (lists, references left empty, "enabled"), made
    /// when the document lets go of its own.
    mutable std::deque<json> kept;
};

} // namespace

struct ScenePlan {
    std::vector<ObjectPlan> roots;
    size_t components = 0;
    std::vector<std::unique_ptr<PlanPart>> parts;
};

namespace {

/// "object 'A/B/C'" for the object PLAN stands for.
std::string objectWhere(const ObjectPlan& plan) {
    std::string path = plan.name;
    for (const ObjectPlan* o = plan.parent; o; o = o->parent)
        path = o->name + "/" + path;
    return "object '" + path + "'";
}

/// "object 'A/B' component 'Type'" for component plan CP.
std::string componentWhere(const ComponentPlan& cp) {
    return objectWhere(*cp.owner) + " component '" + cp.type + "'";
}

std::mutex g_generatorMutex;
std::map<std::string, SceneGenerator>& generators() {
    static std::map<std::string, SceneGenerator> g;
    return g;
}

[[noreturn]] void fail(const std::string& label, const std::string& msg) {
    throw SceneFileError(label + ": " + msg);
}

/// Objects nest at most this deep (children of children...); JSON brackets at most kMaxBrackets.
constexpr int kMaxObjectDepth = 64;
constexpr int kMaxBrackets = 256;

/// The deepest bracket nesting of TEXT outside strings, so that a hostile file is refused
/// before anything recurses through it.
int bracketDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

const char* kindOf(const json& j) {
    if (j.is_string()) return "a text";
    if (j.is_boolean()) return "true or false";
    if (j.is_number()) return "a number";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return "null";
}

/// The value under KEY of object E, or nullptr (E not an object, or without KEY). The key's
/// length is known here: a search by a C string measures it again at every comparison.
const json* member(const json& e, std::string_view key) {
    const auto* object = e.get_ptr<const json::object_t*>();
    if (!object) return nullptr;
    auto it = object->find(key);
    return it == object->end() ? nullptr : &it->second;
}
json* member(json& e, std::string_view key) {
    auto* object = e.get_ptr<json::object_t*>();
    if (!object) return nullptr;
    auto it = object->find(key);
    return it == object->end() ? nullptr : &it->second;
}

class GeneratorRuns;
void expandList(json list, const std::string& label, const std::string& where, int depth, int level,
                json& out, GeneratorRuns* runs = nullptr);

/// The generator entries written in a file (not those a generator makes), each run on one of a
/// few threads as soon as the file is parsed: a level's city districts and props are made side
/// by side. The expansion then takes their results in the order it meets the entries, and a
/// generator's failure is reported there, as if it had run in its turn.
class GeneratorRuns {
  public:
    GeneratorRuns(const json& objects, const std::string& label) : m_label(label) {
        collect(objects, "objects", 1);
    }
    ~GeneratorRuns() {
        m_next.store(m_runs.size()); // nothing more is started
        for (auto& t : m_threads)
            t.join();
    }
    GeneratorRuns(const GeneratorRuns&) = delete;
    GeneratorRuns& operator=(const GeneratorRuns&) = delete;

    void start() {
        if (m_runs.size() < 2) return; // one runs as well in its turn
        size_t threads = std::min<size_t>(kThreads, m_runs.size());
        try {
            for (size_t i = 0; i < threads; ++i)
                m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Fewer threads (or none: each entry then runs in its turn) will do.
        }
    }
    /// What the next written generator entry made (its failure rethrown); false when it was
    /// not run ahead (then the expansion runs it itself). EXPANDED tells whether MADE is
    /// already expanded as the expansion would have expanded it in its turn.
    bool takeNext(json& made, bool& expanded) {
        size_t i = m_taken++;
        if (i >= m_runs.size() || !m_runs[i].gen || m_threads.empty()) return false;
        made = m_runs[i].result.get();
        expanded = m_runs[i].expanded;
        if (m_runs[i].rerun) return false; // its expansion failed: the expansion says why, in its turn
        return true;
    }

  private:
    static constexpr size_t kThreads = 3;
    struct Run {
        json entry;
        SceneGenerator gen;      ///< empty for a name the expansion will refuse
        std::string name, where; ///< the generator, and where the expansion meets its entry
        int level = 0;           ///< the entry's object depth
        bool expanded = false;   ///< the result is expanded already
        bool rerun = false;      ///< expanding the result failed: the expansion runs it again itself
        std::promise<json> done;
        std::future<json> result;
    };

    /// The same walk as expandList/expandEntry over what the file itself holds, with the same
    /// places and depths.
    void collect(const json& list, const std::string& where, int level) {
        if (!list.is_array()) return;
        for (const json& e : list) {
            if (!e.is_object()) continue;
            if (const json* g = member(e, "generate")) {
                Run& r = m_runs.emplace_back();
                r.result = r.done.get_future();
                if (g->is_string()) {
                    std::lock_guard lock(g_generatorMutex);
                    auto it = generators().find(g->get<std::string>());
                    if (it != generators().end()) {
                        r.gen = it->second;
                        r.entry = e;
                        r.name = g->get<std::string>();
                        r.where = where;
                        r.level = level;
                    }
                }
                continue;
            }
            if (const json* kids = member(e, "children")) {
                const json* nameValue = member(e, "name");
                std::string name = nameValue && nameValue->is_string() ? nameValue->get<std::string>() : "?";
                collect(*kids, where + "/" + name, level + 1);
            }
        }
    }
    /// Runs generators, and expands what each made as the file's expansion would in its turn
    /// (what a generator makes holds most of a level's entries).
    void work() {
        for (size_t i; (i = m_next.fetch_add(1)) < m_runs.size();) {
            Run& r = m_runs[i];
            if (!r.gen) continue;
            json made;
            try {
                made = r.gen(r.entry);
            } catch (...) {
                r.done.set_exception(std::current_exception());
                continue;
            }
            if (made.is_array()) {
                try {
                    json out = json::array();
                    out.get_ptr<json::array_t*>()->reserve(made.size());
                    expandList(std::move(made), m_label, r.where + "/<" + r.name + ">", 1, r.level, out);
                    r.expanded = true;
                    r.done.set_value(std::move(out));
                } catch (...) {
                    r.rerun = true;
                    r.done.set_value(json());
                }
                continue;
            }
            r.done.set_value(std::move(made));
        }
    }

    const std::string& m_label;
    std::deque<Run> m_runs;
    std::atomic<size_t> m_next{0};
    size_t m_taken = 0;
    std::vector<std::thread> m_threads;
};

/// Appends entry E, or what its generator makes, to OUT. Entries are moved, never copied: a
/// level's expanded document holds tens of thousands of values.
void expandEntry(json e, const std::string& label, const std::string& where, int depth, int level, json& out,
                 GeneratorRuns* runs) {
    if (depth > 32) fail(label, "generators nest too deeply at " + where);
    if (level > kMaxObjectDepth)
        fail(label, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels at " + where);
    if (!e.is_object()) fail(label, "object entry at " + where + " is not a JSON object");
    if (const json* generate = member(e, "generate")) {
        if (!generate->is_string())
            fail(label,
                 "the generator entry at " + where + ": 'generate' must be a text, not " + kindOf(*generate));
        const std::string name = generate->get<std::string>();
        SceneGenerator g;
        {
            std::lock_guard lock(g_generatorMutex);
            auto it = generators().find(name);
            if (it == generators().end()) fail(label, "unknown generator '" + name + "' at " + where);
            g = it->second;
        }
        json made;
        bool expanded = false;
        try {
            if (!runs || !runs->takeNext(made, expanded)) {
                expanded = false;
                made = g(e);
            }
        } catch (const SceneFileError&) {
            throw;
        } catch (const std::exception& ex) {
            fail(label, "generator '" + name + "' at " + where + ": " + ex.what());
        }
        if (!made.is_array()) fail(label, "generator '" + name + "' did not produce a list of objects");
        if (expanded) {
            auto& list = *made.get_ptr<json::array_t*>();
            auto& into = *out.get_ptr<json::array_t*>();
            for (json& x : list)
                into.push_back(std::move(x));
            return;
        }
        expandList(std::move(made), label, where + "/<" + name + ">", depth + 1, level, out);
        return;
    }
    if (json* kids = member(e, "children")) {
        const json* nameValue = member(e, "name");
        std::string name = nameValue && nameValue->is_string() ? nameValue->get<std::string>() : "?";
        json expanded = json::array();
        if (kids->is_array()) expanded.get_ptr<json::array_t*>()->reserve(kids->size());
        expandList(std::move(*kids), label, where + "/" + name, depth, level + 1, expanded, runs);
        *kids = std::move(expanded);
    }
    out.push_back(std::move(e));
}

void expandList(json list, const std::string& label, const std::string& where, int depth, int level,
                json& out, GeneratorRuns* runs) {
    if (!list.is_array()) fail(label, "'objects' or 'children' at " + where + " is not a list");
    for (auto& e : list)
        expandEntry(std::move(e), label, where, depth, level, out, runs);
}

/// The position, euler angles or scale (PART) of the object PLAN stands for; the message
/// naming them is made only for a fault.
Vec3 readVec3(const json& v, const std::string& label, const ObjectPlan& plan, const char* part) {
    auto what = [&] { return objectWhere(plan) + " " + part; };
    if (!v.is_array() || v.size() != 3) fail(label, what() + " must be a list of three numbers");
    float xyz[3];
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) fail(label, what() + " must hold numbers, not " + kindOf(v[i]));
        xyz[i] = v[i].get<float>();
    }
    return {xyz[0], xyz[1], xyz[2]};
}

/// Which keys of a component entry are bound: bits in place for the usual handful of keys.
class BoundKeys {
  public:
    explicit BoundKeys(size_t keys) {
        if (keys > 64) m_more.resize(keys);
    }
    void set(size_t i) {
        if (m_more.empty())
            m_bits |= std::uint64_t{1} << i;
        else
            m_more[i] = true;
    }
    bool test(size_t i) const { return m_more.empty() ? (m_bits >> i) & 1 : m_more[i]; }

  private:
    std::uint64_t m_bits = 0;
    std::vector<bool> m_more;
};

/// Binds one component's fields from the keys of its JSON entry; every key must be bound.
class JsonFieldBinder final : public FieldBinder {
  public:
    JsonFieldBinder(std::span<const EntryKey> keys, const std::vector<std::string>& texts, Scene& scene,
                    const std::string& label, const ComponentPlan& plan)
        : m_keys(keys), m_texts(texts), m_bound(keys.size()), m_scene(scene), m_label(label), m_plan(plan) {}

    void field(const char* name, bool& v) override {
        if (const EntryKey* k = takeKey(name)) {
            Decoded& d = k->decoded;
            if (d.as != Decoded::As::Bool) {
                const json& j = valueOf(*k, name);
                d = Decoded::whole(Decoded::As::Bool, convert<bool>(j, name, j.is_boolean()));
            }
            v = d.i != 0;
        }
    }
    void field(const char* name, int& v) override {
        if (const EntryKey* k = takeKey(name)) {
            Decoded& d = k->decoded;
            if (d.as != Decoded::As::Int) {
                const json& j = valueOf(*k, name);
                d = Decoded::whole(Decoded::As::Int, convert<int>(j, name, j.is_number_integer()));
            }
            v = d.i;
        }
    }
    void field(const char* name, float& v) override {
        if (const EntryKey* k = takeKey(name)) {
            Decoded& d = k->decoded;
            if (d.as != Decoded::As::Float) {
                const json& j = valueOf(*k, name);
                d = Decoded::numbers(Decoded::As::Float, convert<float>(j, name, j.is_number()));
            }
            v = d.f[0];
        }
    }
    void field(const char* name, std::string& v) override {
        // Copied straight into V from the plan's copy (no text made in between: a level binds
        // thousands).
        if (const EntryKey* k = takeKey(name))
            v = k->text != kNoText ? m_texts[k->text] : textRef(valueOf(*k, name), name);
    }
    void field(const char* name, Vec2& v) override {
        if (const EntryKey* k = takeKey(name)) {
            Decoded& d = k->decoded;
            if (d.as != Decoded::As::Vec2) {
                const json& j = valueOf(*k, name);
                if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
                    fail(name, "must be a list of two numbers");
                d = Decoded::numbers(Decoded::As::Vec2, j[0].get<float>(), j[1].get<float>());
            }
            v = {d.f[0], d.f[1]};
        }
    }
    void field(const char* name, Vec3& v) override {
        if (const EntryKey* k = takeKey(name)) {
            Decoded& d = k->decoded;
            if (d.as != Decoded::As::Vec3) {
                const json& j = valueOf(*k, name);
                if (!j.is_array() || j.size() != 3 || !allNumbers(j))
                    fail(name, "must be a list of three numbers");
                d = Decoded::numbers(Decoded::As::Vec3, j[0].get<float>(), j[1].get<float>(),
                                     j[2].get<float>());
            }
            v = {d.f[0], d.f[1], d.f[2]};
        }
    }
    void field(const char* name, Color& v) override {
        if (const EntryKey* k = takeKey(name)) {
            Decoded& d = k->decoded;
            if (d.as != Decoded::As::Color) {
                const json& j = valueOf(*k, name);
                if (!j.is_array() || (j.size() != 3 && j.size() != 4) || !allNumbers(j))
                    fail(name, "must be [r, g, b] or [r, g, b, a]");
                d = Decoded::numbers(Decoded::As::Color, j[0].get<float>(), j[1].get<float>(),
                                     j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
            }
            v = {d.f[0], d.f[1], d.f[2], d.f[3]};
        }
    }
    void field(const char* name, std::vector<std::string>& v) override {
        if (auto* j = take(name)) {
            if (!j->is_array()) fail(name, "must be a list of texts");
            v.clear();
            for (auto& x : *j)
                v.push_back(textRef(x, name));
        }
    }
    void field(const char* name, std::vector<float>& v) override {
        if (auto* j = take(name)) {
            if (!j->is_array()) fail(name, "must be a list of numbers");
            v.clear();
            for (auto& x : *j)
                v.push_back(convert<float>(x, name, x.is_number()));
        }
    }
    void field(const char* name, SceneObject*& v) override { objectField(name, v); }
    void field(const char* name, std::vector<SceneObject*>& v) override {
        if (auto* j = take(name)) {
            if (!j->is_array()) fail(name, "must be a list of object paths");
            v.clear();
            for (auto& x : *j)
                v.push_back(resolve(x, name));
        }
    }

    void checkAllBound(const std::string& type) {
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (m_keys[i].field && !m_bound.test(i)) failUnknown(type, std::string(m_keys[i].name));
    }

  protected:
    bool objectField(const char* name, SceneObject*& out) override {
        const EntryKey* k = takeKey(name);
        if (m_requireReferences && (!k || (k->text == kNoText && valueOf(*k, name).is_null())))
            fail(name, "is missing: the component needs this object");
        if (!k) return false;
        out = k->text != kNoText ? resolvePath(m_texts[k->text], name) : resolve(valueOf(*k, name), name);
        return true;
    }
    [[noreturn]] void fail(const char* name, const std::string& why) override {
        eng::fail(m_label, componentWhere(m_plan) + ": field '" + name + "' " + why);
    }

  private:
    /// The value of key NAME, now bound, or nullptr when the entry has none. An entry has a
    /// handful of keys: a look along them (first eight bytes and length before the rest) beats
    /// a search of the JSON object.
    const json* take(const char* name) {
        const EntryKey* k = takeKey(name);
        return k ? &valueOf(*k, name) : nullptr;
    }
    /// K's value as the document gave it. Only a text or a value decoded by an earlier build
    /// has none once the document has let go of its values, and only a component that binds
    /// one key as two kinds of field would ask for it.
    const json& valueOf(const EntryKey& k, const char* name) {
        if (!k.value)
            fail(name, std::string("has the wrong kind of value: ") +
                           (k.text != kNoText ? "a text" : "a number or flag"));
        return *k.value;
    }
    const EntryKey* takeKey(const char* name) {
        BindMemo& memo = m_plan.memo;
        size_t call = m_calls++;
        if (m_madeNames) return bindKey(findKey(name));
        // The same constant is the same name: the key found for it last time is the key.
        std::uint64_t hash = call < BindMemo::kCalls ? nameHash(name) : 0;
        if (call < memo.count && memo.names[call] == name && memo.hashes[call] == hash)
            return bindKey(memo.keys[call]);
        size_t found = findKey(name);
        if (call < BindMemo::kCalls && call <= memo.count && m_keys.size() < BindMemo::kNone) {
            memo.names[call] = name;
            memo.hashes[call] = hash;
            memo.keys[call] = found < m_keys.size() ? static_cast<std::uint8_t>(found) : BindMemo::kNone;
            memo.count = static_cast<std::uint8_t>(call + 1);
        }
        return bindKey(found);
    }
    const EntryKey* bindKey(size_t i) {
        if (i >= m_keys.size()) return nullptr;
        m_bound.set(i);
        return &m_keys[i];
    }
    /// The index of the key NAME, or the number of keys when the entry has none such.
    size_t findKey(const char* name) const {
        size_t len = std::strlen(name);
        std::uint64_t head = keyHead(name, len);
        for (size_t i = 0; i < m_keys.size(); ++i) {
            const EntryKey& k = m_keys[i];
            if (k.head == head && k.name.size() == len &&
                (len <= sizeof head ||
                 std::memcmp(k.name.data() + sizeof head, name + sizeof head, len - sizeof head) == 0))
                return i;
        }
        return m_keys.size();
    }
    const std::string& textRef(const json& j, const char* name) {
        if (!j.is_string()) fail(name, std::string("has the wrong kind of value: ") + kindOf(j));
        return j.get_ref<const std::string&>();
    }
    template <class T> T convert(const json& j, const char* name, bool ok) {
        if (!ok) fail(name, std::string("has the wrong kind of value: ") + kindOf(j));
        if constexpr (std::is_same_v<T, int>)
            if (j.is_number_unsigned() ? j.get<uint64_t>() > INT32_MAX
                                       : j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX)
                fail(name, "is beyond a 32-bit whole number");
        return j.get<T>();
    }
    static bool allNumbers(const json& list) {
        for (auto& x : list)
            if (!x.is_number()) return false;
        return true;
    }
    SceneObject* resolve(const json& j, const char* name) {
        if (j.is_null()) return nullptr;
        if (!j.is_string()) fail(name, std::string("must be an object path, not ") + kindOf(j));
        return resolvePath(j.get_ref<const std::string&>(), name);
    }
    SceneObject* resolvePath(const std::string& path, const char* name) {
        SceneObject* o = m_scene.findPath(path);
        if (!o) fail(name, "refers to a missing object '" + path + "'");
        return o;
    }
    [[noreturn]] void failUnknown(const std::string& type, const std::string& key) {
        eng::fail(m_label, componentWhere(m_plan) + ": component '" + type + "' has no field '" + key + "'");
    }

    std::span<const EntryKey> m_keys;
    const std::vector<std::string>& m_texts;
    BoundKeys m_bound;
    Scene& m_scene;
    const std::string& m_label;
    const ComponentPlan& m_plan; ///< named in error messages
    size_t m_calls = 0;          ///< field lookups so far
};

/// The keys an object entry may have, each found once in one pass over the entry (a level
/// plans thousands of entries: a search of the entry per key costs several times more).
struct ObjectKeys {
    const json *name = nullptr, *tag = nullptr, *active = nullptr, *position = nullptr, *euler = nullptr,
               *scale = nullptr, *components = nullptr, *children = nullptr;
    const std::string* unknown = nullptr; ///< the first key (in the entry's order) that is none of them

    explicit ObjectKeys(const json& e) {
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            const json* v = &*it;
            if (const json** slot = slotFor(k))
                *slot = v;
            else if (!unknown)
                unknown = &k;
        }
    }

  private:
    const json** slotFor(const std::string& k) {
        switch (k.size()) {
        case 3:
            return k == "tag" ? &tag : nullptr;
        case 4:
            return k == "name" ? &name : nullptr;
        case 5:
            if (k == "euler") return &euler;
            return k == "scale" ? &scale : nullptr;
        case 6:
            return k == "active" ? &active : nullptr;
        case 8:
            if (k == "position") return &position;
            return k == "children" ? &children : nullptr;
        case 10:
            return k == "components" ? &components : nullptr;
        default:
            return nullptr;
        }
    }
};

/// The component class of TYPE; the last one looked up is kept, since entries of one class
/// tend to follow each other (a city's meshes).
const ComponentRegistry::Factory* factoryOf(const std::string& type) {
    thread_local std::string lastType;
    thread_local const ComponentRegistry::Factory* lastFactory = nullptr;
    if (lastFactory && type == lastType) return lastFactory;
    const ComponentRegistry::Factory* f = ComponentRegistry::factory(type);
    if (f) {
        lastType = type;
        lastFactory = f;
    }
    return f;
}

/// Checks object entry E but for its children and its active flag, and reads what building it
/// needs into PLAN (its name and parent set); the errors name the file, the object and the key
/// at fault. The object's path for them is made only for a fault: a level plans thousands.
void planOwn(const json& e, const ObjectKeys& keys, ObjectPlan& plan, PlanPart& part,
             const std::string& label) {
    auto where = [&] { return objectWhere(plan); };
    if (keys.unknown) fail(label, where() + ": unknown key '" + *keys.unknown + "'");
    if (keys.tag) {
        if (!keys.tag->is_string()) fail(label, where() + ": 'tag' must be a text, not " + kindOf(*keys.tag));
        plan.tag = keys.tag->get_ref<const std::string&>();
    }
    if (keys.position) plan.position = readVec3(*keys.position, label, plan, "position");
    if (keys.euler) plan.rotation = Quat::fromEuler(readVec3(*keys.euler, label, plan, "euler"));
    if (keys.scale) plan.scale = readVec3(*keys.scale, label, plan, "scale");
    if (!keys.components) return;
    if (!keys.components->is_array()) fail(label, where() + ": 'components' must be a list");
    plan.components.reserve(keys.components->size());
    for (auto& c : *keys.components) {
        const json* typeValue = member(c, "type");
        if (!typeValue) fail(label, where() + ": a component entry has no 'type'");
        if (!typeValue->is_string())
            fail(label, where() + " component: 'type' must be a text, not " + kindOf(*typeValue));
        const std::string& type = typeValue->get_ref<const std::string&>();
        const ComponentRegistry::Factory* factory = factoryOf(type);
        if (!factory) fail(label, where() + ": unknown component '" + type + "'");
        ComponentPlan& cp = plan.components.emplace_back();
        cp.factory = factory;
        cp.part = &part;
        cp.type = type;
        cp.owner = &plan;
        cp.firstKey = part.keys.size();
        cp.keyCount = c.size();
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& k = it.key();
            EntryKey& key = part.keys.emplace_back();
            auto name = part.keyNames.find(std::string_view(k));
            if (name == part.keyNames.end()) name = part.keyNames.insert(k).first;
            key.name = *name;
            key.head = keyHead(k.data(), k.size());
            key.value = &*it;
            if (it->is_string()) {
                key.text = static_cast<std::uint32_t>(part.texts.size());
                part.texts.push_back(it->get_ref<const std::string&>());
            }
            bool isType = k == std::string_view("type"), isEnabled = k == std::string_view("enabled");
            key.field = !isType && !isEnabled;
            if (isEnabled) cp.hasEnabled = true;
        }
        ++part.components;
    }
}

void planActive(const ObjectKeys& keys, ObjectPlan& plan, const std::string& label) {
    if (!keys.active) return;
    if (!keys.active->is_boolean())
        fail(label, objectWhere(plan) + ": 'active' must be true or false, not " + kindOf(*keys.active));
    plan.active = keys.active->get<bool>();
}

void planObject(const json& e, ObjectPlan& plan, PlanPart& part, const std::string& label);

/// Checks child entry CH of the object PARENT stands for and plans it into CHILD.
void planChild(const json& ch, const ObjectPlan& parent, ObjectPlan& child, PlanPart& part,
               const std::string& label) {
    const json* nameValue = member(ch, "name");
    if (!nameValue) fail(label, objectWhere(parent) + ": a child has no name");
    if (!nameValue->is_string())
        fail(label, objectWhere(parent) + " child: 'name' must be a text, not " + kindOf(*nameValue));
    child.name = nameValue->get_ref<const std::string&>();
    child.parent = &parent;
    planObject(ch, child, part, label);
}

/// Checks object entry E and reads what building it needs into PLAN (its name and parent set),
/// its children too, in the file's order.
void planObject(const json& e, ObjectPlan& plan, PlanPart& part, const std::string& label) {
    const ObjectKeys keys(e);
    planOwn(e, keys, plan, part, label);
    if (keys.children) {
        // Sized before any child is planned: the children keep pointers to their parent.
        plan.children.resize(keys.children->size());
        for (size_t i = 0; i < keys.children->size(); ++i)
            planChild((*keys.children)[i], plan, plan.children[i], part, label);
    }
    planActive(keys, plan, label);
}

/// Plans a scene's roots, and the subtrees under them on a few threads side by side (a
/// level's two districts hold thousands of objects each). The first fault in the file's
/// order is the one reported, as if the scene had been planned in one pass.
class ParallelPlan {
  public:
    ParallelPlan(const SceneDocument& doc, ScenePlan& plan) : m_doc(doc), m_plan(plan) {}

    void run() {
        const json& objects = m_doc.objects;
        m_roots.resize(objects.size());
        m_plan.roots.resize(objects.size());
        m_plan.parts.push_back(std::make_unique<PlanPart>());
        PlanPart& first = *m_plan.parts.front();
        for (size_t i = 0; i < objects.size(); ++i)
            planRoot(i, objects[i], first);
        runSubtrees(first);
        for (size_t i = 0; i < m_roots.size(); ++i)
            if (!m_roots[i].own) finishRoot(i);
        for (const Root& r : m_roots) {
            if (r.own) std::rethrow_exception(r.own);
            for (size_t t = r.firstTask; t < r.firstTask + r.tasks; ++t)
                if (m_tasks[t].error) std::rethrow_exception(m_tasks[t].error);
            if (r.active) std::rethrow_exception(r.active);
        }
        for (auto& part : m_plan.parts)
            m_plan.components += part->components;
    }

  private:
    static constexpr size_t kThreads = 3;
    /// Fewer subtrees than this are planned on the calling thread alone.
    static constexpr size_t kSubtreesForThreads = 32;

    struct Root {
        std::optional<ObjectKeys> keys;
        size_t firstTask = 0, tasks = 0;
        std::exception_ptr own, active;
    };
    struct Subtree {
        size_t root, child;
        std::exception_ptr error;
    };

    void planRoot(size_t i, const json& e, PlanPart& part) {
        Root& r = m_roots[i];
        ObjectPlan& plan = m_plan.roots[i];
        try {
            const json* name = member(e, "name");
            if (!name) fail(m_doc.label, "a root object has no name");
            if (!name->is_string())
                fail(m_doc.label, "a root object: 'name' must be a text, not " + std::string(kindOf(*name)));
            plan.name = name->get_ref<const std::string&>();
            r.keys.emplace(e);
            planOwn(e, *r.keys, plan, part, m_doc.label);
            if (r.keys->children) {
                plan.children.resize(r.keys->children->size());
                r.firstTask = m_tasks.size();
                r.tasks = plan.children.size();
                for (size_t c = 0; c < plan.children.size(); ++c)
                    m_tasks.push_back({i, c, nullptr});
            }
        } catch (...) {
            r.own = std::current_exception();
        }
    }

    void runSubtrees(PlanPart& callerPart) {
        std::vector<std::thread> threads;
        if (m_tasks.size() >= kSubtreesForThreads) {
            size_t extra = std::min<size_t>(kThreads, std::max(1u, std::thread::hardware_concurrency())) - 1;
            try {
                for (size_t t = 0; t < extra; ++t) {
                    m_plan.parts.push_back(std::make_unique<PlanPart>());
                    PlanPart* part = m_plan.parts.back().get();
                    threads.emplace_back([this, part] { work(*part); });
                }
            } catch (const std::system_error&) {
                // Fewer threads will do; the calling thread takes what is left.
            }
        }
        work(callerPart);
        for (auto& t : threads)
            t.join();
    }

    void work(PlanPart& part) {
        for (size_t i; (i = m_next.fetch_add(1)) < m_tasks.size();) {
            Subtree& t = m_tasks[i];
            const Root& r = m_roots[t.root];
            try {
                planChild((*r.keys->children)[t.child], m_plan.roots[t.root],
                          m_plan.roots[t.root].children[t.child], part, m_doc.label);
            } catch (...) {
                t.error = std::current_exception();
            }
        }
    }

    void finishRoot(size_t i) {
        try {
            planActive(*m_roots[i].keys, m_plan.roots[i], m_doc.label);
        } catch (...) {
            m_roots[i].active = std::current_exception();
        }
    }

    const SceneDocument& m_doc;
    ScenePlan& m_plan;
    std::vector<Root> m_roots;
    std::vector<Subtree> m_tasks;
    std::atomic<size_t> m_next{0};
};

std::shared_ptr<const ScenePlan> planScene(const SceneDocument& doc) {
    auto plan = std::make_shared<ScenePlan>();
    ParallelPlan(doc, *plan).run();
    return plan;
}

struct PendingBind {
    Component* component;
    const ComponentPlan* plan;
};

/// The "enabled" flag among a component entry's KEYS.
bool enabledFlag(std::span<const EntryKey> keys, const std::string& label, const std::string& where) {
    for (const EntryKey& k : keys) {
        if (k.name != "enabled") continue;
        if (k.value && k.value->is_boolean()) return k.value->get<bool>();
        fail(label, where + ": 'enabled' must be true or false, not " +
                        (k.text != kNoText ? "a text"
                         : k.value         ? kindOf(*k.value)
                                           : "a number"));
    }
    return true;
}

/// Makes PLAN hold every value a build reads (after a build, which decoded the numbers and
/// vectors its fields took), so that the document's own values can go.
void keepValues(const ScenePlan& plan) {
    for (const auto& part : plan.parts)
        for (const EntryKey& k : part->keys) {
            if (!k.value) continue;
            if (k.text != kNoText || k.decoded.as != Decoded::As::Nothing) {
                k.value = nullptr;
            } else {
                part->kept.push_back(*k.value);
                k.value = &part->kept.back();
            }
        }
}

/// Once a build of DOC has succeeded: the plan takes over the values builds read, and the
/// document's values are freed on a thread of their own (a level's take some milliseconds).
void releaseValues(const SceneDocument& doc, const ScenePlan& plan) {
    std::lock_guard lock(doc.planMutex);
    if (doc.valuesReleased) return;
    keepValues(plan);
    doc.valuesReleased = true;
    doc.texts.wait(); // its walk reads the values
    auto free = [values = std::move(doc.objects)]() mutable {
        values = json();
        trimHeapNow();
    };
    doc.objects = json::array();
    try {
        doc.freeing = std::async(std::launch::async, std::move(free));
    } catch (const std::system_error&) {
        free();
    }
}

/// componentTexts from the plan of a document that has let go of its values.
void planTexts(const ObjectPlan& o, std::string_view type, std::string_view field,
               std::vector<std::string>& out, std::set<std::string, std::less<>>& seen) {
    for (const ComponentPlan& cp : o.components) {
        if (cp.type != type) continue;
        for (size_t i = cp.firstKey; i < cp.firstKey + cp.keyCount; ++i) {
            const EntryKey& k = cp.part->keys[i];
            if (k.name != field || k.text == kNoText) continue;
            const std::string& text = cp.part->texts[k.text];
            if (!text.empty() && seen.insert(text).second) out.push_back(text);
        }
    }
    for (const ObjectPlan& ch : o.children)
        planTexts(ch, type, field, out, seen);
}

/// Makes object O's components and children as PLAN says, in the order the file gives them.
void buildObject(const ObjectPlan& plan, SceneObject& o, std::vector<PendingBind>& binds) {
    if (plan.tag) o.setTag(*plan.tag);
    if (plan.position) o.setLocalPosition(*plan.position);
    if (plan.rotation) o.setLocalRotation(*plan.rotation);
    if (plan.scale) o.setLocalScale(*plan.scale);
    o.reserve(plan.components.size(), plan.children.size());
    for (const ComponentPlan& cp : plan.components) {
        Component& ref = o.attach(ComponentRegistry::make(*cp.factory, cp.type));
        binds.push_back({&ref, &cp});
    }
    for (const ObjectPlan& ch : plan.children)
        buildObject(ch, o.createChild(ch.name), binds);
    if (plan.active) o.setActive(*plan.active);
}

/// Every distinct text value under J. A level holds tens of thousands of texts but only a few
/// hundred distinct ones: each is seen through a hash of views and copied once.
void collectTextViews(const json& j, std::unordered_set<std::string_view>& out) {
    // Straight through the containers: the JSON iterators cost more than the visit itself.
    switch (j.type()) {
    case json::value_t::string:
        out.insert(*j.get_ptr<const json::string_t*>());
        break;
    case json::value_t::array:
        for (const json& v : *j.get_ptr<const json::array_t*>())
            collectTextViews(v, out);
        break;
    case json::value_t::object:
        for (const auto& kv : *j.get_ptr<const json::object_t*>())
            collectTextViews(kv.second, out);
        break;
    default:
        break;
    }
}

TextSet collectTexts(const json& j) {
    std::unordered_set<std::string_view> views;
    collectTextViews(j, views);
    auto texts = std::make_shared<std::set<std::string>>();
    for (std::string_view v : views)
        texts->emplace(v);
    return texts;
}

} // namespace

void registerSceneGenerator(const std::string& name, SceneGenerator g) {
    std::lock_guard lock(g_generatorMutex);
    generators()[name] = std::move(g);
}

std::shared_ptr<SceneDocument> parseSceneText(const std::string& text, const std::string& label) {
    if (bracketDepth(text) > kMaxBrackets)
        fail(label, "nests deeper than " + std::to_string(kMaxBrackets) + " levels of brackets");
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        fail(label, std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object() || !root.contains("objects")) fail(label, "has no 'objects' list");
    auto doc = std::make_shared<SceneDocument>();
    doc->label = label;
    try {
        doc->objects = json::array();
        GeneratorRuns runs(root["objects"], label);
        runs.start();
        expandList(std::move(root["objects"]), label, "objects", 0, 1, doc->objects, &runs);
    } catch (const json::exception& e) {
        fail(label, std::string("bad value: ") + e.what());
    }
    const json* objects = &doc->objects;
    try {
        doc->texts = std::async(std::launch::async, [objects] { return collectTexts(*objects); }).share();
    } catch (const std::system_error&) {
        doc->texts = std::async(std::launch::deferred, [objects] { return collectTexts(*objects); }).share();
    }
    return doc;
}

std::shared_ptr<const std::set<std::string>> textsOf(const SceneDocument& doc) {
    return doc.texts.get();
}

std::shared_ptr<SceneDocument> parseSceneFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw SceneFileError(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseSceneText(ss.str(), path);
}

std::vector<std::string> componentTexts(const SceneDocument& doc, std::string_view type,
                                        std::string_view field) {
    std::vector<std::string> out;
    std::set<std::string, std::less<>> seen;
    std::lock_guard lock(doc.planMutex); // the values may be released meanwhile
    if (doc.valuesReleased) {
        for (const ObjectPlan& root : doc.plan->roots)
            planTexts(root, type, field, out, seen);
        return out;
    }
    auto visit = [&](auto& self, const json& objects) -> void {
        if (!objects.is_array()) return;
        for (const json& e : objects) {
            if (!e.is_object()) continue;
            if (auto cs = e.find("components"); cs != e.end() && cs->is_array())
                for (const json& c : *cs) {
                    if (!c.is_object()) continue;
                    auto t = c.find("type");
                    auto f = c.find(field);
                    if (t == c.end() || !t->is_string() || t->get_ref<const std::string&>() != type) continue;
                    if (f == c.end() || !f->is_string()) continue;
                    const std::string& text = f->get_ref<const std::string&>();
                    if (!text.empty() && seen.insert(text).second) out.push_back(text);
                }
            if (auto ch = e.find("children"); ch != e.end()) self(self, *ch);
        }
    };
    visit(visit, doc.objects);
    return out;
}

namespace {
std::shared_ptr<const ScenePlan> planOf(const SceneDocument& doc) {
    // The document is shared and read-only but for its plan, made here once.
    std::lock_guard lock(doc.planMutex);
    if (!doc.plan) doc.plan = planScene(doc);
    return doc.plan;
}
} // namespace

bool holdsValues(const SceneDocument& doc) {
    std::lock_guard lock(doc.planMutex);
    return !doc.valuesReleased;
}

void planSceneBuild(const SceneDocument& doc) {
    try {
        planOf(doc);
    } catch (const json::exception& e) {
        fail(doc.label, std::string("bad value: ") + e.what());
    }
}

std::unique_ptr<Scene> instantiateScene(const SceneDocument& doc, const std::string& sceneName) {
    auto scene = std::make_unique<Scene>(sceneName);
    std::vector<PendingBind> binds;
    try {
        std::shared_ptr<const ScenePlan> plan = planOf(doc);
        binds.reserve(plan->components);
        for (const ObjectPlan& root : plan->roots)
            buildObject(root, scene->createObject(root.name), binds);
        // References may point forward, so fields bind once every object exists.
        for (auto& b : binds) {
            const PlanPart& part = *b.plan->part;
            std::span<const EntryKey> keys(part.keys.data() + b.plan->firstKey, b.plan->keyCount);
            JsonFieldBinder binder(keys, part.texts, *scene, doc.label, *b.plan);
            if (b.plan->hasEnabled)
                b.component->setEnabled(enabledFlag(keys, doc.label, componentWhere(*b.plan)));
            b.component->bindFields(binder);
            binder.checkAllBound(b.component->typeName());
        }
        releaseValues(doc, *plan);
    } catch (const json::exception& e) {
        fail(doc.label, std::string("bad value: ") + e.what());
    }
    return scene;
}

} // namespace eng
