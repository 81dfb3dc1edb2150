// Loading: the loading screen between menu and level. Shows the waiting indicator for a
// second, switches to the done indicator, and 1.5 s after entry loads the scene named by
// startapp.LoadLevel in the background.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Canvas;
}

namespace curbside {

class Loading : public eng::Component {
  public:
    eng::SceneObject* waitdotbg = nullptr;
    eng::SceneObject* waitdots = nullptr;
    eng::SceneObject* waittext = nullptr;
    eng::SceneObject* donedots = nullptr;
    eng::SceneObject* donebg = nullptr;
    eng::SceneObject* donemark = nullptr;
    eng::Canvas* waitcanvas = nullptr;
    eng::Canvas* parkdonecanvas = nullptr;

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void start() override;
    void update() override;

    void Done();
    void load();

  private:
    void prepareLevelTextures();
    int dotrotatespeed = 0;
    bool levelTexturesQueued = false;
};

/// Spins its object 3 degrees a frame and grows the dots of a "Loading." label.
class loadRotater : public eng::Component {
  public:
    eng::SceneObject* background = nullptr;
    eng::SceneObject* loadingTxt = nullptr; ///< object with a Text3D (or Label)

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void awake() override;
    void update() override;
    void loadingprogress();
};

} // namespace curbside
