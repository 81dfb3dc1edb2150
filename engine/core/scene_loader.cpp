/*
 * Keeps a table of named scenes, each backed by a file path or a builder function, and turns a
 * request for one into a built scene. A request only records the name and, for an asynchronous
 * file scene, a future for its document. The swap happens in applyPending, which builds the scene
 * and hands it to the runtime. Background tasks and direct builds get their documents through one
 * cache keyed by path and guarded by m_cacheMutex; the request fields have no lock.
 */
#include "engine/core/scene_loader.h"

#include <chrono>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"

namespace eng {

// Registering a name again replaces the whole entry, so a path never stays beside an earlier
// builder.
void SceneLoader::registerFile(const std::string& name, const std::string& path) {
    m_scenes[name] = {path, {}};
}

void SceneLoader::registerBuilder(const std::string& name, Builder b) {
    m_scenes[name] = {"", std::move(b)};
}

bool SceneLoader::has(const std::string& name) const {
    return m_scenes.count(name) != 0;
}

std::vector<std::string> SceneLoader::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : m_scenes)
        out.push_back(k);
    return out;
}

bool SceneLoader::load(const std::string& name) {
    if (!has(name)) {
        logEngine("scene '" + name + "' is not registered; the request is ignored");
        return false;
    }
    // A later request overwrites an earlier one that has not been applied yet: the last name asked
    // for wins.
    m_pending = name;
    m_pendingAsync = false;
    m_background = {};
    return true;
}

bool SceneLoader::loadAsync(const std::string& name) {
    if (!has(name)) {
        logEngine("scene '" + name + "' is not registered; the request is ignored");
        return false;
    }
    m_pending = name;
    m_pendingAsync = true;
    const Entry& e = m_scenes.at(name);
    // Takes over the read-ahead whether or not it has finished. If it failed it yields null, and
    // applyPending then calls build, which meets the error again and reports it.
    if (!e.path.empty() && name == m_prefetchName && m_prefetch.valid()) {
        m_background = m_prefetch; // already being read: not a second copy at once
        m_prefetch = {};
        m_prefetchName.clear();
    } else if (!e.path.empty()) {
        std::string path = e.path;
        // The task uses this object's cache and mutex. Both futures are declared after those
        // members, so they are destroyed first, and releasing the last handle of a std::async
        // future waits for its task.
        m_background = std::async(std::launch::async, [this, path]() -> std::shared_ptr<void> {
                           return plannedDocument(path);
                       }).share();
    } else {
        // A scene made by code has no future, so applyPending builds it directly, as after load.
        m_background = {};
    }
    return true;
}

void SceneLoader::prefetch(const std::string& name) {
    auto it = m_scenes.find(name);
    if (it == m_scenes.end() || it->second.path.empty()) return;
    // Asked again while it is still being read: that reading will do (once read, the file is
    // looked at again, in case it changed since).
    if (name == m_prefetchName && m_prefetch.valid() &&
        m_prefetch.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    std::string path = it->second.path;
    m_prefetchName = name;
    m_prefetch = std::async(std::launch::async, [this, path]() -> std::shared_ptr<void> {
                     try {
                         return plannedDocument(path);
                     } catch (const std::exception&) {
                         return nullptr; // the load says what is wrong with the file
                     }
                 }).share();
}

std::shared_ptr<SceneDocument> SceneLoader::prefetched(const std::string& name) {
    // Polls with a zero timeout, so it never waits for the reading. The future stays in place, and
    // a later loadAsync can still take it over.
    if (name != m_prefetchName || !m_prefetch.valid() ||
        m_prefetch.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    return std::static_pointer_cast<SceneDocument>(m_prefetch.get());
}

std::optional<std::string> SceneLoader::pending() const {
    return m_pending;
}

std::unique_ptr<Scene> SceneLoader::build(const std::string& name) const {
    auto it = m_scenes.find(name);
    if (it == m_scenes.end()) throw SceneFileError("scene '" + name + "' is not registered");
    // A builder takes precedence and runs on each call; only file scenes go through the document
    // cache.
    if (it->second.builder) return it->second.builder();
    return instantiateScene(*std::static_pointer_cast<SceneDocument>(document(it->second.path)), name);
}

std::shared_ptr<const std::set<std::string>> SceneLoader::texts(const std::string& name) const {
    auto it = m_scenes.find(name);
    if (it == m_scenes.end() || it->second.path.empty()) return nullptr;
    try {
        return textsOf(*std::static_pointer_cast<SceneDocument>(document(it->second.path)));
    } catch (const SceneFileError&) {
        return nullptr; // the load itself says what is wrong with the file
    }
}

std::shared_ptr<void> SceneLoader::document(const std::string& path) const {
    std::error_code ec;
    // Time and size are taken before parsing. If the file is written during the parse, the cached
    // stamp is the older one, so the next call sees a difference and reads again.
    auto written = std::filesystem::last_write_time(path, ec);
    std::uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
    if (ec) return parseSceneFile(path); // names the file that cannot be read
    {
        // Held only for the lookup. Parsing runs unlocked, so two threads that both miss may each
        // parse the file, and the one that stores last keeps its document in the cache.
        std::lock_guard lock(m_cacheMutex);
        auto it = m_cache.find(path);
        if (it != m_cache.end() && it->second.written == written && it->second.size == size)
            return it->second.doc;
    }
    std::shared_ptr<void> doc = parseSceneFile(path);
    std::shared_ptr<void> replaced;
    {
        std::lock_guard lock(m_cacheMutex);
        Cached& c = m_cache[path];
        replaced = std::move(c.doc); // freed outside the lock
        c = {doc, written, size};
    }
    return doc;
}

std::shared_ptr<void> SceneLoader::plannedDocument(const std::string& path) const {
    std::shared_ptr<void> doc = document(path);
    try {
        planSceneBuild(*std::static_pointer_cast<SceneDocument>(doc));
    } catch (const SceneFileError&) {
        // The build says what is wrong, as it would without this reading ahead.
    }
    return doc;
}

void SceneLoader::applyPending(Runtime& rt, bool waitForAsync) {
    if (!m_pending) return;
    // Copied because m_pending is reset before the name is last used, in the build and in the
    // error message.
    std::string name = *m_pending;
    std::unique_ptr<Scene> scene;
    try {
        if (m_pendingAsync && m_background.valid()) {
            if (!waitForAsync && m_background.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return; // still reading in the background; the running scene goes on
            // Waits if the task is still running, which happens only with waitForAsync set. An
            // exception thrown by the task is rethrown here and handled by the catch below.
            auto doc = std::static_pointer_cast<SceneDocument>(m_background.get());
            m_background = {};
            m_pending.reset();
            // A read ahead that failed leaves it to the build to say why.
            scene = doc ? instantiateScene(*doc, name) : build(name);
        } else {
            // Cleared before building, so that a request made by the builder itself stays pending
            // for a later call, provided the build succeeds.
            m_pending.reset();
            scene = build(name);
        }
    } catch (const std::exception& e) {
        // The request is dropped rather than retried each frame, and the return skips
        // replaceScene, so the running scene stays.
        m_pending.reset();
        m_background = {};
        logEngine(std::string("cannot load scene '") + name + "': " + e.what());
        return;
    }
    rt.replaceScene(std::move(scene));
}

} // namespace eng
