// SceneLoader: scenes registered by name, loaded synchronously or in the background. A request
// takes effect after the requesting operation and the rest of the frame, so values set after
// the request are seen by the new scene.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

class Scene;
class Runtime;
struct SceneDocument;

class SceneLoader {
  public:
    /// Builds a scene's objects and components (no callbacks run yet).
    using Builder = std::function<std::unique_ptr<Scene>()>;

    /// Registers a scene read from a scene file.
    void registerFile(const std::string& name, const std::string& path);
    /// Registers a scene made by code (tests, demos).
    void registerBuilder(const std::string& name, Builder b);
    bool has(const std::string& name) const;
    std::vector<std::string> names() const;

    /// Asks for scene NAME to replace the running one after this frame. An unknown name is
    /// reported on the console of the engine and ignored; returns false then.
    bool load(const std::string& name);
    /// The same, but the scene is read in the background; the running scene goes on until it
    /// is ready. In fixed-step runs the load completes at the end of the requesting frame.
    bool loadAsync(const std::string& name);
    /// Starts reading scene file NAME in the background without asking for it, so that a
    /// later loadAsync finds it read and prefetched() can look into it meanwhile. Scenes made
    /// by code are not read ahead.
    void prefetch(const std::string& name);
    /// The document prefetch() read for NAME once it is ready (nullptr before, or when it
    /// could not be read: the load itself reports that).
    std::shared_ptr<SceneDocument> prefetched(const std::string& name);
    /// The scene that will replace the running one, if a request is pending.
    std::optional<std::string> pending() const;

    /// Every text in the file of scene NAME (see textsOf); null for a scene made by code or a
    /// file that cannot be loaded. Reads the file unless read before; any thread.
    std::shared_ptr<const std::set<std::string>> texts(const std::string& name) const;

    /// Builds scene NAME now (throws SceneFileError for a bad file).
    std::unique_ptr<Scene> build(const std::string& name) const;

    /// Called by the runtime at the end of a frame: applies a ready request.
    void applyPending(Runtime& rt, bool waitForAsync);

  private:
    /// The parsed document of scene file PATH: the one read before while the file is unchanged
    /// (a level restart builds from it without reading or expanding the file again). Any thread.
    std::shared_ptr<void> document(const std::string& path) const;
    /// document(PATH) with its build worked out (see planSceneBuild), for reading ahead.
    std::shared_ptr<void> plannedDocument(const std::string& path) const;

    struct Cached {
        std::shared_ptr<void> doc;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
    };
    mutable std::mutex m_cacheMutex;
    mutable std::map<std::string, Cached> m_cache; ///< by file path

    struct Entry {
        std::string path;
        Builder builder;
    };
    std::map<std::string, Entry> m_scenes;
    std::optional<std::string> m_pending;
    bool m_pendingAsync = false;
    std::shared_future<std::shared_ptr<void>> m_background; ///< parsed scene file
    std::string m_prefetchName;
    std::shared_future<std::shared_ptr<void>> m_prefetch; ///< read ahead for m_prefetchName
};

} // namespace eng
