// dummymenu: a menu page and its settings page drawn with screen textures, fitted to the
// screen's width once when the scene starts.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace eng {
class ScreenTexture;
}

namespace curbside {

class dummymenu : public eng::Component {
  public:
    eng::SceneObject* menu = nullptr;
    eng::SceneObject* settings = nullptr;

    void bindFields(eng::FieldBinder& b) override;
    void start() override;

    const std::vector<eng::ScreenTexture*>& laidOut() const { return allscreens; }

  private:
    std::vector<eng::ScreenTexture*> menutextures, setingtexturs, allscreens;
    float xval = 0, xdashval = 0, ydashval = 0, zval = 0;
};

} // namespace curbside
