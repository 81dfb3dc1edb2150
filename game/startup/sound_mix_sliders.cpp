/*
 * Connects a settings panel's two sliders to the saved sound levels. On start each slider is given
 * its stored level and then a handler that saves and applies every change; a slot with no object,
 * or an object without a Slider, is skipped.
 */
#include "game/startup/sound_mix_sliders.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/slider.h"
#include "game/startup/sound_mix.h"

namespace curbside {

ENG_REGISTER_COMPONENT(SoundMixSliders);

void SoundMixSliders::bindFields(eng::FieldBinder& b) {
    b.field("MusicSlider", MusicSlider);
    b.field("EffectsSlider", EffectsSlider);
}

void SoundMixSliders::start() {
    if (auto* s = MusicSlider ? MusicSlider->getComponent<eng::Slider>() : nullptr) {
        // The value is set before the handler is attached, so showing the saved level cannot write
        // it back through this handler.
        s->setValue(savedMusicVolume());
        s->onChange = [](float v) { setMusicVolume(v); };
    }
    if (auto* s = EffectsSlider ? EffectsSlider->getComponent<eng::Slider>() : nullptr) {
        s->setValue(savedEffectsVolume());
        s->onChange = [](float v) { setEffectsVolume(v); };
    }
}

} // namespace curbside
