/*
 * Runs one-shot alpha tweens on the drawable that shares this component's object. AlphFade() finds
 * the drawable, starts a value tween from its present alpha, and the tween's callbacks find it
 * again at each step, so no drawable pointer is kept between frames. Other components go through
 * fadeTo(), which must set the target and duration before AlphFade() reads them.
 */
#include "game/menu/alpha_script.h"

#include "engine/core/component_registry.h"
#include "engine/core/console.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweener.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/text3d.h"

namespace curbside {

ENG_REGISTER_COMPONENT(AlphaScript);

void AlphaScript::bindFields(eng::FieldBinder& b) {
    b.field("IsText", IsText);
    b.field("AlphaValue", AlphaValue);
    b.field("Alphatime", Alphatime);
    b.field("Delaytime", Delaytime);
    b.field("Is_OnStart", Is_OnStart);
}

eng::Fadable* AlphaScript::visual() const {
    if (IsText) {
        if (auto* l = object().getComponent<eng::Label>()) return l;
        return object().getComponent<eng::Text3D>();
    }
    return object().getComponent<eng::Image>();
}

void AlphaScript::start() {
    // Replaces what the scene bound for these two, so a fade at start takes one second without
    // delay; AlphaValue keeps its bound target.
    Alphatime = 1;
    Delaytime = 0;
    if (Is_OnStart) AlphFade();
}

void AlphaScript::AlphFade() {
    eng::Fadable* v = visual();
    if (!v) {
        // An authoring error: say so once per fade instead of crashing.
        eng::logEngine("AlphaScript on '" + object().path() + "' has no " +
                       (IsText ? "text label" : "image"));
        return;
    }
    auto& tw = eng::Runtime::get().tweener().value(object(), v->alpha(), AlphaValue, Alphatime);
    tw.setDelay(Delaytime).setEase(IsText ? "linear" : "easeOutExpo");
    if (IsText) {
        tw.setOnUpdate([this](float a) { TextFade(a); }).setOnComplete([this] { OnTextFadeComplete(); });
    } else {
        tw.setOnUpdate([this](float a) { SpriteFade(a); }).setOnComplete([this] { OnSpriteFadeComplete(); });
    }
}

void AlphaScript::TextFade(float value) {
    if (auto* v = visual()) v->setAlpha(value);
}
void AlphaScript::SpriteFade(float value) {
    if (auto* v = visual()) v->setAlpha(value);
}
// Reads the target field at completion, so a change of AlphaValue during the fade decides the
// final alpha.
void AlphaScript::OnTextFadeComplete() {
    if (auto* v = visual()) v->setAlpha(AlphaValue);
}
void AlphaScript::OnSpriteFadeComplete() {
    if (auto* v = visual()) v->setAlpha(AlphaValue);
}

} // namespace curbside
