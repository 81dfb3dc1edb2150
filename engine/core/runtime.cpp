/*
 * Drives the world frame by frame: step turns one drawn frame into zero or more world frames,
 * advances the clocks, polls input, runs the world, draws, and lets the loader swap scenes last.
 * Lookups try the active scene first and then the persistent one. Delayed calls and tweens are
 * tied to scene ids, so replaceScene and shutdown end them before a scene's objects go. Runtimes
 * nest: each remembers the one that was current before it.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/component.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tweener.h"

namespace eng {

namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime()
    : m_tweener(std::make_unique<Tweener>()), m_persistent(std::make_unique<Scene>("(persistent)")),
      m_previous(g_current) {
    g_current = this;
    m_persistent->startScene();
}

// Shutdown comes first so that components torn down by it still reach this runtime through get();
// only then does the previous one become current again.
Runtime::~Runtime() {
    shutdown();
    g_current = m_previous;
}

Runtime& Runtime::get() {
    if (!g_current) throw std::logic_error("no runtime exists");
    return *g_current;
}

bool Runtime::exists() {
    return g_current != nullptr;
}

PreferenceStore& Runtime::prefs() {
    if (!m_prefs) throw std::logic_error("the runtime has no preference store");
    return *m_prefs;
}

void Runtime::removeSystem(System* s) {
    std::erase(m_systems, s);
}

SceneObject* Runtime::find(std::string_view name) {
    if (m_active)
        if (SceneObject* o = m_active->find(name)) return o;
    return m_persistent->find(name);
}

std::vector<SceneObject*> Runtime::findWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    if (m_active) out = m_active->findWithTag(tag);
    auto more = m_persistent->findWithTag(tag);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// Keeps one result per tag, a miss included. It is reused only while both the hierarchy counter
// and the active scene's id match those of the search.
SceneObject* Runtime::findFirstWithTag(std::string_view tag) {
    std::uint64_t changes = SceneObject::hierarchyChanges();
    unsigned sceneId = m_active ? m_active->id() : 0;
    auto it = std::find_if(m_tagSearches.begin(), m_tagSearches.end(),
                           [&](const TagSearch& s) { return s.tag == tag; });
    if (it != m_tagSearches.end() && it->hierarchyChanges == changes && it->activeSceneId == sceneId)
        return it->found;
    SceneObject* found = m_active ? m_active->findFirstWithTag(tag) : nullptr;
    if (!found) found = m_persistent->findFirstWithTag(tag);
    if (it == m_tagSearches.end())
        it = m_tagSearches.insert(m_tagSearches.end(), {std::string(tag), nullptr, 0, 0});
    it->found = found;
    it->hierarchyChanges = changes;
    it->activeSceneId = sceneId;
    return found;
}

SceneObject* Runtime::findPath(std::string_view path) {
    if (m_active)
        if (SceneObject* o = m_active->findPath(path)) return o;
    return m_persistent->findPath(path);
}

void Runtime::advanceTime(float dt) {
    m_time.unscaledDeltaTime = dt;
    m_time.deltaTime = dt * m_time.timeScale;
    m_time.unscaledTime += dt;
    m_time.time += m_time.deltaTime;
}

void Runtime::runWorld() {
    Scene* scenes[2] = {m_persistent.get(), m_active.get()};
    // A copy: a callback may add or remove components. Its room is kept from frame to frame
    // (taken, not shared, should a callback run a frame of its own).
    std::vector<Component*> batch = std::move(m_batchRoom);
    auto forEach = [&](auto&& fn) {
        for (Scene* s : scenes) {
            if (!s) continue;
            batch = s->behaviours();
            // Checked at each turn, so a component switched off by an earlier callback in the
            // batch is skipped.
            for (Component* c : batch)
                if (c->started() && c->isActiveAndEnabled()) fn(c);
        }
    };
    // Starts run first so that a component queued since the last frame gets start() before its
    // first update(); lateUpdate() comes last and sees what delayed calls and tweens changed.
    for (Scene* s : scenes)
        if (s) s->drainPendingStarts();
    for (System* s : m_systems)
        s->physicsStep(m_time.deltaTime);
    forEach([](Component* c) { c->update(); });
    m_delayed.runDue(m_time.time);
    m_tweener->advance(m_time.deltaTime);
    forEach([](Component* c) { c->lateUpdate(); });
    batch.clear();
    m_batchRoom = std::move(batch);
}

void Runtime::step(float realDt) {
    float live = m_time.fixedStep ? kFixedFrame : realDt;
    // A pace of 0.5 gives credits of 0.5, then 1.0: one drawn frame holds the world, the next runs
    // one frame. A pace of 2.5 runs two frames, then three. Negative paces count as zero.
    m_paceCredit += std::max(0.0f, m_time.framePace);
    int frames = static_cast<int>(m_paceCredit);
    m_paceCredit -= static_cast<float>(frames);
    ++m_time.frameCount; // drawn frames: input edges last one drawn frame, held or not
    if (frames == 0) {
        // The world holds: real time passes, presses run (they may set the pace again).
        m_time.unscaledDeltaTime = live;
        m_time.deltaTime = 0; // game time stands
        m_time.unscaledTime += live;
        m_clock.tick(live);
        for (System* s : m_systems)
            s->pollInput();
    }
    for (int i = 0; i < frames; ++i) {
        // Asked once per world frame, so a held drawn frame never reaches the tap.
        float dt = m_stepTap ? m_stepTap->frameStep(live) : live;
        advanceTime(dt);
        m_clock.tick(dt);
        // Devices are read once per drawn frame, before its first frame runs.
        if (i == 0)
            for (System* s : m_systems)
                s->pollInput();
        runWorld();
        if (m_loader.pending()) break; // the next frame belongs to the next scene
    }
    for (System* s : m_systems)
        s->draw();
    // Swapped only after the world and the draw, since runWorld holds plain pointers to the scenes
    // and their components while it runs.
    m_loader.applyPending(*this, m_time.fixedStep);
}

void Runtime::runFrames(int n) {
    for (int i = 0; i < n; ++i)
        step();
}

// Persistent roots move over with their tweens and delayed calls; the rest ends with the old
// scene. The new scene becomes active before it starts, so lookups made during its start-up can
// find its objects. A null SCENE leaves no active scene.
void Runtime::replaceScene(std::unique_ptr<Scene> scene) {
    if (m_active) {
        for (System* s : m_systems)
            s->sceneUnloading(*m_active);
        // Persistent roots move over before the rest is torn down.
        std::vector<SceneObject*> keep;
        // Collected first, because release() erases from the list being walked.
        for (auto& r : m_active->roots())
            if (r->persistent()) keep.push_back(r.get());
        for (SceneObject* o : keep) {
            o->visit([&](SceneObject& x) {
                // Rekeyed before endScene() below, which ends what is still filed under the old
                // scene's id.
                m_tweener->rekey(x, m_persistent->id());
                for (auto& c : x.components())
                    m_delayed.rekey(c->id(), m_persistent->id());
            });
            m_persistent->adopt(m_active->release(*o));
        }
        unsigned id = m_active->id();
        m_delayed.endScene(id);
        m_tweener->endScene(id);
        m_active->unload();
        m_active.reset();
    }
    m_active = std::move(scene);
    if (!m_active) return;
    m_time.sceneLoadTime = m_time.time;
    m_active->startScene();
    // Objects marked persistent during start-up stay with the scene until it is replaced.
    for (System* s : m_systems)
        s->sceneStarted(*m_active);
}

// The persistent scene is emptied but not freed, so a second call, such as the destructor's, finds
// it already unloaded.
void Runtime::shutdown() {
    if (m_active) {
        for (System* s : m_systems)
            s->sceneUnloading(*m_active);
        m_delayed.endScene(m_active->id());
        m_tweener->endScene(m_active->id());
        m_active->unload();
        m_active.reset();
    }
    if (m_persistent) {
        for (System* s : m_systems)
            s->sceneUnloading(*m_persistent);
        m_delayed.endScene(m_persistent->id());
        m_tweener->endScene(m_persistent->id());
        m_persistent->unload();
    }
}

} // namespace eng
