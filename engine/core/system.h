// Systems: the engine modules that take part in every frame (input, physics, rendering,
// audio). The runtime calls them at fixed points of the frame; see component.h for the order.
#pragma once

namespace eng {

class Scene;
struct SceneDocument;

class System {
  public:
    virtual ~System() = default;
    /// (a) Poll devices and scripted input; run button presses.
    virtual void pollInput() {}
    /// (c) Advance by DT game seconds (0 while the time scale is 0).
    virtual void physicsStep(float dt) {}
    /// (h) Draw the frame.
    virtual void draw() {}
    /// After a scene has started.
    virtual void sceneStarted(Scene& s) {}
    /// Before a scene is unloaded.
    virtual void sceneUnloading(Scene& s) {}
    /// A scene about to load has been read (a loading screen says so while it shows): a
    /// chance to get ready for it, such as uploading what its first frame will need.
    virtual void sceneComing(const SceneDocument& next) {}
};

} // namespace eng
