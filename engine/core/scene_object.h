// Scene objects: a named node with a tag, an active flag, a transform and components.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Component;
class Scene;

class SceneObject {
  public:
    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string t) {
        m_tag = std::move(t);
        ++s_hierarchyChanges;
    }
    /// Slash-separated names from the scene root ("Canvas/Help6").
    std::string path() const;

    // ---- activity ----
    bool activeSelf() const { return m_active; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const;
    /// Sets the own active flag; components of objects that become active awake/enable,
    /// those that become inactive get onDisable().
    void setActive(bool on);

    // ---- hierarchy ----
    SceneObject* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_children; }
    /// Creates a child object (inactive components are added afterwards by the caller).
    SceneObject& createChild(std::string name);
    /// Room for COMPONENTS components and CHILDREN children made next (a scene build knows
    /// both up front and saves the growing steps of thousands of small lists).
    void reserve(size_t components, size_t children);
    /// Direct child named NAME, or nullptr.
    SceneObject* child(std::string_view name) const;
    /// Descendant by a relative slash path ("Panel/Button"), or nullptr.
    SceneObject* findPath(std::string_view relPath) const;
    Scene* scene() const { return m_scene; }

    // ---- transform (local values are relative to the parent; world values are absolute) ----
    Vec3 localPosition() const { return m_localPos; }
    void setLocalPosition(Vec3 p) { assignPose(m_localPos, p); }
    Quat localRotation() const { return m_localRot; }
    void setLocalRotation(Quat q) { assignPose(m_localRot, q); }
    Vec3 localEuler() const { return m_localRot.euler(); }
    void setLocalEuler(Vec3 deg) { assignPose(m_localRot, Quat::fromEuler(deg)); }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s) { assignPose(m_localScale, s); }

    /// Changes so far in this process to what a search by tag or name can find: objects made
    /// or freed, taken in or given up by a scene, switched on or off, re-tagged. Whoever keeps
    /// a search's result may keep it while this count stands still.
    static std::uint64_t hierarchyChanges() { return s_hierarchyChanges; }

    // ---- pose watching (for caches of world poses, such as the physics' static boxes) ----
    /// Marks this object as one whose world pose someone keeps a copy of. From then on every
    /// real change of its local pose (a setter given a different value) counts on
    /// watchedPoseChanges(), so the keeper can skip its check while that count stands still.
    void watchPose() const { m_poseWatched = true; }
    /// Real changes of watched objects' local poses in this process so far.
    static std::uint64_t watchedPoseChanges() { return s_watchedPoseChanges; }

    Mat4 localMatrix() const { return Mat4::trs(m_localPos, m_localRot, m_localScale); }
    Mat4 worldMatrix() const;
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 euler() const { return rotation().euler(); }
    void setEuler(Vec3 worldDeg) { setRotation(Quat::fromEuler(worldDeg)); }
    /// Puts the object at a world pose at once and tells its components (a body stops moving).
    void teleport(Vec3 position_ws, Quat rotation_ws);
    /// World direction of local +z.
    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }

    // ---- components ----
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Attaches a component made elsewhere (the scene reader's registry).
    Component& attach(std::unique_ptr<Component> c);
    template <class T> T* getComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : m_children)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Keeps this (root) object alive across scene changes.
    void dontDestroyOnLoad();
    bool persistent() const { return m_persistent; }

    /// The first of this object and its descendants (depth first, parents before children)
    /// for which PRED holds, or nullptr.
    template <class P> SceneObject* findFirst(P&& pred) {
        if (pred(static_cast<const SceneObject&>(*this))) return this;
        for (size_t i = 0; i < m_children.size(); ++i)
            if (SceneObject* o = m_children[i]->findFirst(pred)) return o;
        return nullptr;
    }

    /// Visits this object and its descendants, depth first, parents before children.
    template <class F> void visit(F&& f) {
        f(*this);
        for (size_t i = 0; i < m_children.size(); ++i)
            m_children[i]->visit(f);
    }

  private:
    friend class Scene;
    void propagateActivation(bool becameActive);

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_active = true;
    bool m_persistent = false;
    SceneObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Vec3 m_localPos{};
    Quat m_localRot{};
    Vec3 m_localScale{1, 1, 1};
    mutable bool m_poseWatched = false;
    static inline std::uint64_t s_watchedPoseChanges = 0; // scenes live on the main thread
    static inline std::uint64_t s_hierarchyChanges = 0;

    /// Sets one part of the local pose; a watched object that really changes is counted.
    template <class T> void assignPose(T& part, const T& value) {
        if (m_poseWatched && !samePose(part, value)) ++s_watchedPoseChanges;
        part = value;
    }
    /// Bit for bit, as a copy of the pose would compare (-0 differs from 0).
    template <class T> static bool samePose(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
};

} // namespace eng
