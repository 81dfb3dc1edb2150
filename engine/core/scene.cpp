/*
 * Owns a tree of root objects and takes their components through a life in stages: loaded(),
 * awake() and onEnable(), start(), then onDisable() and onDestroy(). startScene finishes each
 * stage for the components present before the next begins; later arrivals go through the queue of
 * pending starts. Adding or removing roots sets a dirty flag, which rebuilds the flat component
 * lists on the next request, and raises a global counter that tells cached searches they are
 * stale.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/component.h"

namespace eng {

namespace {
// Raised before use, so ids begin at 1 and Runtime can use 0 for no active scene.
unsigned g_nextSceneId = 0;
} // namespace

Scene::Scene(std::string name) : m_name(std::move(name)), m_id(++g_nextSceneId) {
}

Scene::~Scene() {
    if (m_stage != Stage::Unloading) unload();
}

SceneObject& Scene::createObject(std::string name) {
    auto o = std::make_unique<SceneObject>(std::move(name));
    o->m_scene = this;
    SceneObject& ref = *o;
    m_roots.push_back(std::move(o));
    m_structureDirty = true;
    ++SceneObject::s_hierarchyChanges;
    return ref;
}

void Scene::adopt(std::unique_ptr<SceneObject> obj) {
    obj->visit([this](SceneObject& o) { o.m_scene = this; });
    m_roots.push_back(std::move(obj));
    m_structureDirty = true;
    ++SceneObject::s_hierarchyChanges;
}

// Hands ownership to the caller and clears the scene pointer throughout the branch until adopt()
// sets it again; returns null when OBJ is not a root here.
std::unique_ptr<SceneObject> Scene::release(SceneObject& obj) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](auto& p) { return p.get() == &obj; });
    if (it == m_roots.end()) return nullptr;
    auto out = std::move(*it);
    m_roots.erase(it);
    m_structureDirty = true;
    ++SceneObject::s_hierarchyChanges;
    out->visit([](SceneObject& o) { o.m_scene = nullptr; });
    return out;
}

SceneObject* Scene::find(std::string_view name) const {
    SceneObject* found = nullptr;
    for (auto& r : m_roots) {
        r->visit([&](SceneObject& o) {
            if (!found && o.name() == name && o.activeInHierarchy()) found = &o;
        });
        if (found) break;
    }
    return found;
}

// For "A/B/C" it picks a root named "A" and asks it for "B/C"; when that root lacks the path,
// later roots of the same name are tried.
SceneObject* Scene::findPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (auto& r : m_roots)
        if (r->name() == root) {
            if (slash == std::string_view::npos) return r.get();
            if (SceneObject* o = r->findPath(path.substr(slash + 1))) return o;
        }
    return nullptr;
}

namespace {
/// The first object under O (O included, depth first) that is active in the hierarchy and
/// tagged TAG. An inactive object's whole branch is skipped: nothing in it is active in the
/// hierarchy (a level holds the props of all fifteen levels, fourteen of them switched off).
SceneObject* firstActiveWithTag(SceneObject& o, std::string_view tag) {
    if (!o.activeSelf()) return nullptr;
    if (o.tag() == tag) return &o;
    for (auto& ch : o.children())
        if (SceneObject* found = firstActiveWithTag(*ch, tag)) return found;
    return nullptr;
}

void allActiveWithTag(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out) {
    if (!o.activeSelf()) return;
    if (o.tag() == tag) out.push_back(&o);
    for (auto& ch : o.children())
        allActiveWithTag(*ch, tag, out);
}
} // namespace

SceneObject* Scene::findFirstWithTag(std::string_view tag) const {
    for (auto& r : m_roots)
        if (SceneObject* o = firstActiveWithTag(*r, tag)) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& r : m_roots)
        allActiveWithTag(*r, tag, out);
    return out;
}

// Rebuilds both lists in one walk when dirty. The result refers to the member list, which a later
// call may refill, so startScene works on a copy.
const std::vector<Component*>& Scene::allComponents() {
    if (m_structureDirty) {
        m_structureDirty = false;
        m_all.clear();
        m_behaviours.clear();
        for (auto& r : m_roots)
            r->visit([&](SceneObject& o) {
                for (auto& c : o.components()) {
                    m_all.push_back(c.get());
                    if (c->hasFrameCallbacks()) m_behaviours.push_back(c.get());
                }
            });
    }
    return m_all;
}

const std::vector<Component*>& Scene::behaviours() {
    allComponents();
    return m_behaviours;
}

// Objects wake before their children, and an inactive object's whole branch is left out. m_awoken
// is set before awake() so that a nested call cannot run it twice.
void Scene::awakeTree(SceneObject& o) {
    if (!o.activeSelf()) return;
    // By index, since awake() may add components, which can move the vector's storage; those added
    // at the end are reached too.
    for (size_t i = 0; i < o.m_components.size(); ++i) {
        Component* c = o.m_components[i].get();
        if (!c->m_enabled || c->m_awoken) continue;
        c->m_awoken = true;
        c->awake();
        // Tested after awake(), which may have switched the component off or already led to its
        // onEnable().
        if (!c->m_enabledCalled && c->isActiveAndEnabled()) {
            c->m_enabledCalled = true;
            c->onEnable();
        }
    }
    for (size_t i = 0; i < o.m_children.size(); ++i)
        awakeTree(*o.m_children[i]);
}

void Scene::startScene() {
    // Snapshot: components made during start-up are handled by activation and the start queue.
    std::vector<Component*> initial = allComponents();
    for (Component* c : initial)
        c->loaded();
    m_stage = Stage::Awaking;
    for (size_t i = 0; i < m_roots.size(); ++i)
        awakeTree(*m_roots[i]);
    m_stage = Stage::Starting;
    for (Component* c : initial) {
        if (c->m_awoken && !c->m_started && c->isActiveAndEnabled()) {
            c->m_started = true;
            c->start();
        }
    }
    drainPendingStarts();
    m_stage = Stage::Running;
}

void Scene::queueStart(Component* c) {
    if (std::find(m_pendingStart.begin(), m_pendingStart.end(), c) == m_pendingStart.end())
        m_pendingStart.push_back(c);
}

// A start() may queue more, so the loop runs until the queue is empty. Components inactive when
// their turn comes are dropped from it.
void Scene::drainPendingStarts() {
    while (!m_pendingStart.empty()) {
        auto batch = std::move(m_pendingStart);
        m_pendingStart.clear();
        for (Component* c : batch) {
            if (c->m_started || !c->isActiveAndEnabled()) continue;
            if (m_stage == Stage::Awaking) {
                m_pendingStart.push_back(c); // the second stage has not begun: start with the others
                continue;
            }
            c->m_started = true;
            c->start();
        }
        // Components still waiting were put back above, so going on would loop forever.
        if (m_stage == Stage::Awaking) break;
    }
}

// The onDisable() calls come before the first onDestroy(), and the roots are freed only after both
// passes. The stage is set first, which makes a repeated or nested call return at once.
void Scene::unload() {
    if (m_stage == Stage::Unloading) return;
    m_stage = Stage::Unloading;
    for (Component* c : allComponents()) {
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            c->onDisable();
        }
    }
    for (Component* c : allComponents())
        if (c->m_awoken) c->onDestroy();
    m_pendingStart.clear();
    m_all.clear();
    // Reverse order of creation.
    while (!m_roots.empty())
        m_roots.pop_back();
}

} // namespace eng
