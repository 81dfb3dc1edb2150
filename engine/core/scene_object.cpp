/*
 * Implements a tree of named objects in which each node owns its children and components and
 * points back to its parent and scene. Switching an object on or off walks down the tree and calls
 * the component callbacks, while paths, activity and world poses are worked out on demand by
 * walking up to the root. Only local poses are stored, so moving a parent moves its descendants
 * without touching them. Changes to the tree raise a process-wide count that tells holders of
 * search results to look again.
 */
#include "engine/core/scene_object.h"

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace eng {

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {
}

SceneObject::~SceneObject() {
    ++s_hierarchyChanges;
    // Children first, then our components: the reverse of creation.
    m_children.clear();
    // Cleared by hand after the children because m_components is declared last and would otherwise
    // be destroyed first.
    m_components.clear();
}

std::string SceneObject::path() const {
    if (!m_parent) return m_name;
    return m_parent->path() + "/" + m_name;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (!o->m_active) return false;
    return true;
}

void SceneObject::setActive(bool on) {
    if (on == m_active) return;
    ++s_hierarchyChanges;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // the flag is stored but no callback runs.
    bool wasActive = activeInHierarchy();
    m_active = on;
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) propagateActivation(nowActive);
}

void SceneObject::propagateActivation(bool becameActive) {
    if (!m_scene || m_scene->stage() == Scene::Stage::Building || m_scene->stage() == Scene::Stage::Unloading)
        return;
    // Loops by index and rereads the size because a callback may add components, which can move
    // the vector's storage and would invalidate iterators.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (!c->m_enabled) continue;
        if (becameActive) {
            // The flag keeps awake() from running again on later activations, whereas onEnable()
            // and onDisable() alternate through m_enabledCalled.
            if (!c->m_awoken) {
                c->m_awoken = true;
                c->awake();
            }
            if (!c->m_enabledCalled) {
                c->m_enabledCalled = true;
                c->onEnable();
            }
            if (!c->m_started) m_scene->queueStart(c);
        } else if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            c->onDisable();
        }
    }
    // Children whose own flag is off were not active before and do not become active now.
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->m_active) m_children[i]->propagateActivation(becameActive);
}

SceneObject& SceneObject::createChild(std::string name) {
    auto o = std::make_unique<SceneObject>(std::move(name));
    o->m_parent = this;
    o->m_scene = m_scene;
    // Stays valid when m_children grows, since only the owning pointers move, not the object.
    SceneObject& ref = *o;
    m_children.push_back(std::move(o));
    ++s_hierarchyChanges;
    if (m_scene) m_scene->markStructureChanged();
    return ref;
}

void SceneObject::reserve(size_t components, size_t children) {
    m_components.reserve(components);
    m_children.reserve(children);
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

// Follows the first child matching each part, without going back to try a namesake. For
// "Panel/Button" the slash is at 5: "Panel" is looked up, then "Button" ends the loop. An empty
// path gives this object itself.
SceneObject* SceneObject::findPath(std::string_view rel) const {
    const SceneObject* cur = this;
    while (!rel.empty()) {
        size_t slash = rel.find('/');
        std::string_view part = rel.substr(0, slash);
        cur = cur->child(part);
        if (!cur) return nullptr;
        if (slash == std::string_view::npos) break;
        rel = rel.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

Mat4 SceneObject::worldMatrix() const {
    Mat4 local = localMatrix();
    return m_parent ? m_parent->worldMatrix() * local : local;
}

Vec3 SceneObject::position() const {
    return m_parent ? m_parent->worldMatrix().transformPoint(m_localPos) : m_localPos;
}

void SceneObject::setPosition(Vec3 world) {
    // Goes through the parent's inverse matrix: under an unrotated, unscaled parent at (10, 0, 0),
    // world (12, 0, 0) is stored as (2, 0, 0).
    assignPose(m_localPos, m_parent ? m_parent->worldMatrix().inverse().transformPoint(world) : world);
}

Quat SceneObject::rotation() const {
    return m_parent ? (m_parent->rotation() * m_localRot).normalized() : m_localRot;
}

void SceneObject::setRotation(Quat world) {
    // For a unit quaternion the conjugate is the inverse, so this solves parent * local = world
    // for local.
    assignPose(m_localRot, m_parent ? (m_parent->rotation().conjugate() * world).normalized() : world);
}

void SceneObject::teleport(Vec3 position_ws, Quat rotation_ws) {
    setPosition(position_ws);
    setRotation(rotation_ws);
    // Runs after both setters so that components see the finished pose. Components of child
    // objects are not told.
    for (size_t i = 0; i < m_components.size(); ++i)
        m_components[i]->onTeleport();
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
    c->m_object = this;
    const Component& self = *c;
    // Fills in the runtime class name only where no name was set beforehand.
    if (c->m_typeName.empty()) c->m_typeName = typeid(self).name();
    Component& ref = *c;
    m_components.push_back(std::move(c));
    if (m_scene) {
        m_scene->markStructureChanged();
        // A component added to a live, active object wakes at once, as on activation.
        if (m_scene->stage() != Scene::Stage::Building && m_scene->stage() != Scene::Stage::Unloading &&
            activeInHierarchy() && ref.m_enabled) {
            // While the scene is building, or if the object is inactive or the component disabled,
            // these calls are skipped and left to a later activation.
            ref.m_awoken = true;
            ref.awake();
            ref.m_enabledCalled = true;
            ref.onEnable();
            m_scene->queueStart(&ref);
        }
    }
    return ref;
}

void SceneObject::dontDestroyOnLoad() {
    SceneObject* root = this;
    while (root->m_parent)
        root = root->m_parent;
    // The flag goes on the root, so the whole tree above and beside this object is kept with it.
    root->m_persistent = true;
}

} // namespace eng
