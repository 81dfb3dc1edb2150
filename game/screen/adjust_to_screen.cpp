/*
 * Scales an object's x position, and optionally its scale, by UIResolutionSet::Multiplier. start
 * records the authored values, and update stretches again whenever the multiplier differs from the
 * one last applied. The multiplier must be computed before start, since 0 would put x at 0.
 */
#include "game/screen/adjust_to_screen.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/screen/ui_resolution_set.h"

namespace curbside {

ENG_REGISTER_COMPONENT(adjustToScreen);

void adjustToScreen::bindFields(eng::FieldBinder& b) {
    b.field("ShouldScale", ShouldScale);
    b.field("scalexy", scalexy);
}

void adjustToScreen::start() {
    m_authoredPos = m_writtenPos = object().position();
    m_authoredScale = m_writtenScale = object().localScale();
    m_started = true;
    stretch(UIResolutionSet::Multiplier);
}

void adjustToScreen::update() {
    if (m_started && UIResolutionSet::Multiplier != m_applied) stretch(UIResolutionSet::Multiplier);
}

void adjustToScreen::stretch(float m) {
    eng::SceneObject& o = object();
    // From the authored values; what moved the object since (a tween) keeps its offset.
    eng::Vec3 p = o.position();
    float x = m_authoredPos.x * m;
    // Working from the authored x avoids compounding: authored 100 becomes 125 at 1.25, and a
    // later 1.5 gives 150, not 187.5.
    p.x = (p.x == m_writtenPos.x) ? x : p.x + (x - m_writtenPos.x);
    o.setPosition(p);
    m_writtenPos = p;
    eng::Vec3 s = o.localScale();
    if (ShouldScale) {
        s.x = m_authoredScale.x * m;
    } else if (scalexy) {
        s.x = m_authoredScale.x * m;
        s.y = m_authoredScale.y * m;
    }
    o.setLocalScale(s);
    m_writtenScale = s;
    m_applied = m;
}

} // namespace curbside
