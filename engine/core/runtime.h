// The runtime: owns the frame loop, the active scene, time, delayed calls, tweens, the
// console, the clock and the scene loader, and calls the systems of the engine modules.
// One runtime is current at a time; game components reach it through Runtime::get().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/console.h"
#include "engine/core/delayed_call.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace eng {

class Tweener;
class PreferenceStore;

/// Sees the length of each frame before it runs and may replace it. Windowed frames last as
/// long as they took, so a recording keeps every frame's length and a playback gives the same
/// lengths back: the world then takes the same physics steps on the same frames.
class FrameStepTap {
  public:
    virtual ~FrameStepTap() = default;
    /// The seconds this frame lasts, given the LIVE length the runtime would use.
    virtual float frameStep(float live) = 0;
};

class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The current runtime (the most recently constructed one that still lives).
    static Runtime& get();
    static bool exists();

    Time& time() { return m_time; }
    DelayedCallQueue& delayedCalls() { return m_delayed; }
    Tweener& tweener() { return *m_tweener; }
    Console& console() { return m_console; }
    Clock& clock() { return m_clock; }
    SceneLoader& sceneLoader() { return m_loader; }
    /// The preference store; set by the application (or a test) before scenes run.
    PreferenceStore& prefs();
    void setPrefs(PreferenceStore* p) { m_prefs = p; }
    bool hasPrefs() const { return m_prefs != nullptr; }

    /// Adds a system (not owned); systems run in the order added.
    void addSystem(System* s) { m_systems.push_back(s); }
    void removeSystem(System* s);
    const std::vector<System*>& systems() const { return m_systems; }
    /// Tells every system that scene NEXT, already read, is about to load.
    void sceneComing(const SceneDocument& next) {
        for (System* s : m_systems)
            s->sceneComing(next);
    }

    Scene* activeScene() { return m_active.get(); }
    /// Objects kept across scene changes.
    Scene& persistentScene() { return *m_persistent; }
    /// First active object named NAME in the active scene, then in the persistent objects.
    SceneObject* find(std::string_view name);
    /// Every active object with TAG.
    std::vector<SceneObject*> findWithTag(std::string_view tag);
    /// The first of them (findWithTag(TAG).front()), or nullptr. Kept from the last search
    /// while no object was made, freed, switched or re-tagged: cheap enough for every frame.
    SceneObject* findFirstWithTag(std::string_view tag);
    /// An object by path, active or not.
    SceneObject* findPath(std::string_view path);

    /// Steps one drawn frame: as many frames as the frame pace gives (usually one), each of
    /// 1/60 s in fixed-step mode or else REALDT seconds, then draws.
    void step(float realDt = kFixedFrame);
    /// Installs TAP (not owned; nullptr removes it), which decides every frame's length.
    void setFrameStepTap(FrameStepTap* tap) { m_stepTap = tap; }
    /// Steps N fixed frames.
    void runFrames(int n);

    /// Replaces the active scene at once (the loader calls this at the end of a frame).
    void replaceScene(std::unique_ptr<Scene> scene);
    /// Unloads the active scene and the persistent objects.
    void shutdown();

  private:
    /// Advances the clocks by one frame of DT seconds (game time by DT x timeScale).
    void advanceTime(float dt);
    /// The world's part of a frame: starts, physics, updates, delayed calls, tweens.
    void runWorld();

    Time m_time;
    float m_paceCredit = 0; ///< frames owed by the frame pace, below one
    DelayedCallQueue m_delayed;
    std::unique_ptr<Tweener> m_tweener;
    Console m_console;
    Clock m_clock;
    SceneLoader m_loader;
    PreferenceStore* m_prefs = nullptr;
    std::vector<System*> m_systems;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    Runtime* m_previous = nullptr;
    FrameStepTap* m_stepTap = nullptr;
    struct TagSearch {
        std::string tag;
        SceneObject* found;
        std::uint64_t hierarchyChanges; ///< SceneObject::hierarchyChanges() when searched
        unsigned activeSceneId;         ///< 0: no active scene
    };
    std::vector<TagSearch> m_tagSearches;
    std::vector<Component*> m_batchRoom; ///< runWorld's list of components, kept for its room
};

} // namespace eng
