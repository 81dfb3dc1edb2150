// SoundMixSliders: the music and effects sliders of a settings panel (the menu's settings page,
// the pause page). They show the saved levels when the panel's scene starts and save and apply
// each change; the sound on/off switch stays the master over both.
#pragma once

#include "engine/core/component.h"

namespace curbside {

class SoundMixSliders : public eng::Component {
  public:
    eng::SceneObject* MusicSlider = nullptr;
    eng::SceneObject* EffectsSlider = nullptr;

    void bindFields(eng::FieldBinder& b) override;
    void start() override;
};

} // namespace curbside
