// Components: the behaviour attached to scene objects, and the one place where the order of
// their callbacks is written down.
//
// Scene start (SceneLoader builds a scene, then starts it):
//   0. loaded()      on every component of the scene, active or not, in file order, once.
//   1. awake()       first stage: on every component whose object is active in the hierarchy
//                    (and which is enabled), depth-first in file order; onEnable() follows each
//                    awake() at once.
//   2. start()       second stage: only after every first stage has run, in the same order.
//                    Components activated during stage 1 or 2 start at the end of stage 2.
// An object inactive at load runs awake()/onEnable() when it is first activated and start()
// before its first update(): at the start of the next frame, or at the end of the running
// scene-start stage.
//
// One frame (Runtime::step), in this order:
//   a. input is polled; button presses run their bound operations ("between frames");
//   b. pending start() calls run;
//   c. physics steps on game time; onTriggerEnter()/onCollisionEnter() and, for pairs that
//      have come apart, onTriggerExit()/onCollisionExit() are delivered;
//   d. update() on every active, enabled component;
//   e. due delayed calls run (game time);
//   f. tweens advance (game time);
//   g. lateUpdate();
//   h. the frame is drawn: 3D scene, UI, then onGui() for every active, enabled component;
//   i. a scene change requested during the frame takes effect: the old scene's components get
//      onDisable()/onDestroy(), its delayed calls and tweens end, the new scene starts.
//
// setActive(false) or setEnabled(false) calls onDisable(); setting it back calls onEnable().
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class SceneObject;
class FieldBinder;
struct ObjectState;

/// What a physics callback knows of the other object.
struct Contact {
    SceneObject* other = nullptr; ///< the other collider's object (valid during the callback)
    std::string otherName;        ///< name of the other collider's object
    std::string otherTag;         ///< tag of the other collider's object
};

/// Named operations of a component: scheduled by DelayedCall and bound to buttons.
class OperationTable {
  public:
    /// Adds operation NAME.
    void add(std::string name, std::function<void()> fn) {
        m_ops.emplace_back(std::move(name), std::move(fn));
    }
    /// The operation NAME, or nullptr.
    const std::function<void()>* find(std::string_view name) const;
    const std::vector<std::pair<std::string, std::function<void()>>>& all() const { return m_ops; }

  private:
    std::vector<std::pair<std::string, std::function<void()>>> m_ops;
};

class Component {
  public:
    /// FRAMECALLBACKS false marks a pure data part (mesh, collider, label...): the frame loop
    /// then never calls its update(), lateUpdate() or onGui(), which keeps big scenes cheap.
    explicit Component(bool frameCallbacks = true);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // ---- lifecycle (see the header comment for the order) ----
    virtual void loaded() {}
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGui() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(const Contact& other) {}
    virtual void onCollisionEnter(const Contact& other) {}
    /// A collider that had entered this trigger (or this object's trigger) has left it.
    virtual void onTriggerExit(const Contact& other) {}
    /// A solid that touched this one has come apart from it.
    virtual void onCollisionExit(const Contact& other) {}
    /// The object was put at a new pose by SceneObject::teleport (bodies stop their motion).
    virtual void onTeleport() {}

    /// Binds the fields a scene file may set, one line per field.
    virtual void bindFields(FieldBinder& b) {}
    /// Declares the operations that delayed calls and buttons may run by name.
    virtual void bindOperations(OperationTable& ops) {}
    /// Adds this part's state (alpha, text, sprite, canvas) to a state dump.
    virtual void inspect(ObjectState& state) const {}

    /// Runs the named operation now; false when the component has no such operation.
    bool runOperation(std::string_view name);
    /// True when the component declares operation NAME.
    bool hasOperation(std::string_view name);

    SceneObject& object() const { return *m_object; }
    bool enabled() const { return m_enabled; }
    /// Enables or disables this component; calls onEnable()/onDisable() when it is active.
    void setEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// start() has run.
    bool started() const { return m_started; }
    /// The frame loop calls update(), lateUpdate() and onGui() on this component.
    bool hasFrameCallbacks() const { return m_frameCallbacks; }
    /// The class name this component was registered under (or the C++ type for unregistered ones).
    const std::string& typeName() const { return m_typeName; }
    /// A process-unique id; stays unique after the component is gone.
    unsigned long long id() const { return m_id; }

    template <class T> T* getComponent() const;

  private:
    friend class SceneObject;
    friend class Scene;
    friend class ComponentRegistry;
    OperationTable& operations();

    SceneObject* m_object = nullptr;
    std::string m_typeName;
    unsigned long long m_id;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false; ///< onEnable delivered and not yet matched by onDisable
    bool m_opsBound = false;
    bool m_frameCallbacks = true;
    OperationTable m_ops;
};

/// The live component with this id, or nullptr once it is destroyed.
Component* findLiveComponent(unsigned long long id);

} // namespace eng

#include "engine/core/scene_object.h"

template <class T> T* eng::Component::getComponent() const {
    return m_object->getComponent<T>();
}
