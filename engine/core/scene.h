// A scene: the root objects loaded from one scene file, and their start-up stages.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace eng {

class Component;

class Scene {
  public:
    enum class Stage { Building, Awaking, Starting, Running, Unloading };

    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    /// A process-unique number; delayed calls and tweens remember it to end with the scene.
    unsigned id() const { return m_id; }
    Stage stage() const { return m_stage; }

    /// Creates a root object.
    SceneObject& createObject(std::string name);
    /// Takes over a root object made elsewhere (persistent objects).
    void adopt(std::unique_ptr<SceneObject> obj);
    /// Gives up a root object.
    std::unique_ptr<SceneObject> release(SceneObject& obj);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }

    /// First object active in the hierarchy with this name (depth-first), or nullptr.
    SceneObject* find(std::string_view name) const;
    /// Object by its slash path from the root, active or not, or nullptr.
    SceneObject* findPath(std::string_view path) const;
    /// Every object active in the hierarchy with this tag.
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;
    /// The first of them (depth-first), or nullptr.
    SceneObject* findFirstWithTag(std::string_view tag) const;

    /// Runs the scene start: loaded(), then the first stage, then the second stage.
    void startScene();
    /// Runs start() for components that became active since the last call.
    void drainPendingStarts();
    /// Queues a component for start() (called on activation).
    void queueStart(Component* c);
    /// onDisable()/onDestroy() on every component, then the objects are freed.
    void unload();

    /// Every component of the scene, refreshed when objects or components were added.
    const std::vector<Component*>& allComponents();
    /// The components with frame callbacks, in scene order (a subset of allComponents()).
    const std::vector<Component*>& behaviours();
    void markStructureChanged() { m_structureDirty = true; }

  private:
    void awakeTree(SceneObject& o);

    std::string m_name;
    unsigned m_id;
    Stage m_stage = Stage::Building;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_all;
    std::vector<Component*> m_behaviours;
    bool m_structureDirty = true;
};

} // namespace eng
