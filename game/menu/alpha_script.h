// AlphaScript: fades the alpha of the image (or text label) on its object to a target over a
// time, leaving red, green and blue alone. Images fade with easeOutExpo, text linearly.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Fadable;
}

namespace curbside {

class AlphaScript : public eng::Component {
  public:
    bool IsText = false;
    float AlphaValue = 1;
    float Alphatime = 1;
    float Delaytime = 0;
    bool Is_OnStart = false;

    void bindFields(eng::FieldBinder& b) override;
    void start() override;

    /// Starts a fade from the visual's current alpha to AlphaValue over Alphatime seconds.
    void AlphFade();
    void TextFade(float value);
    void SpriteFade(float value);
    void OnTextFadeComplete();
    void OnSpriteFadeComplete();

    /// Sets AlphaValue and Alphatime, then fades.
    void fadeTo(float alpha, float time) {
        AlphaValue = alpha;
        Alphatime = time;
        AlphFade();
    }

  private:
    eng::Fadable* visual() const;
};

} // namespace curbside
