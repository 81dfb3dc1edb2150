// LevelFail: a level-failed page drawn with screen textures, fitted to the screen's width
// when the scene starts; a tap on its retry picture ("Retry_Btn") plays the level again.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class ScreenTexture;
}

namespace curbside {

class LevelFail : public eng::Component {
  public:
    eng::SceneObject* lvlfail = nullptr;

    void bindFields(eng::FieldBinder& b) override;
    void start() override;
    void update() override;
    /// Loads "CityGame" when PX (window pixels, origin top left) lies on the retry picture.
    bool tapTest(eng::Vec2 px);

  private:
    std::vector<eng::ScreenTexture*> lvlfailtextures, allscreens;
    float xval = 0, xdashval = 0, ydashval = 0, zval = 0;
};

} // namespace curbside
