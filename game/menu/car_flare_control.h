// CarFlareControl: the displayed car's head-light and tail-light flares glow by the side of
// the plane x = 1.7 the menu camera looks from: from the -x side the head lights, from the
// +x side the tail lights. The brightness moves by a fixed step a frame.
#pragma once

#include "engine/core/component.h"

namespace eng {
class LensFlare;
}

namespace curbside {

class CarFlareControl : public eng::Component {
  public:
    eng::SceneObject* FrontLight1 = nullptr;
    eng::SceneObject* FrontLight2 = nullptr;
    eng::SceneObject* BackLight1 = nullptr;
    eng::SceneObject* BackLight2 = nullptr;
    eng::LensFlare* flare1 = nullptr;
    eng::LensFlare* flare2 = nullptr;
    eng::LensFlare* flare3 = nullptr;
    eng::LensFlare* flare4 = nullptr;
    float flarefadespeed = 0.05f;

    void bindFields(eng::FieldBinder& b) override;
    void start() override;
    void update() override;
};

} // namespace curbside
