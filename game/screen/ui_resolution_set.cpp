/*
 * Stretches listed objects by the ratio of the camera's aspect to the reference aspect. loaded
 * joins the four parallel lists into entries, awake measures the camera and records each entry's
 * authored vector, and update adapts again when the rounded aspect changes. The static Multiplier
 * is shared with other components such as adjustToScreen, and the last scaler to compute it wins.
 * Each adaptation starts from the authored vectors, so repeated resizes do not compound.
 */
#include "game/screen/ui_resolution_set.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/console.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_layout.h"

namespace curbside {

ENG_REGISTER_COMPONENT(UIResolutionSet);

namespace {

float aspectOf(const eng::Camera& cam) {
    // A camera aspect of 0 or less counts as not set, and the screen's own width over height
    // stands in.
    if (cam.aspect > 0) return cam.aspect;
    return static_cast<float>(eng::UiLayout::screenWidth()) /
           static_cast<float>(eng::UiLayout::screenHeight());
}

/// The components a direction names, in the order they are applied.
std::vector<int> componentsOf(int direction) {
    switch (direction) {
    case 0:
        return {0};
    case 1:
        return {1};
    case 2:
        return {2};
    case 3:
        return {0, 1};
    case 4:
        return {1, 2};
    case 5:
        return {0, 2};
    case 6:
        return {0, 1, 2};
    default:
        return {};
    }
}

float& at(eng::Vec3& v, int i) {
    // Returns a reference so that callers can change a component in place; an index other than 0
    // or 1 means z.
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

eng::Vec3 readVector(const eng::SceneObject& o, int property) {
    // Position goes through position(), while rotation and scale use the local accessors;
    // writeVector must pair with the same ones.
    if (property == 0) return o.position();
    if (property == 1) return o.localEuler();
    return o.localScale();
}

void writeVector(eng::SceneObject& o, int property, eng::Vec3 v) {
    if (property == 0)
        o.setPosition(v);
    else if (property == 1)
        o.setLocalEuler(v);
    else
        o.setLocalScale(v);
}

} // namespace

float UIResolutionSet::round3(float v) {
    double d = static_cast<double>(v) * 1000.0;
    // 16:9 is 1.7777..., which scales to 1777.8, rounds to 1778 and comes back as 1.778. Rounding
    // lets near-equal window shapes compare equal.
    return static_cast<float>(std::nearbyint(d) / 1000.0); // the default rounding mode: ties to even
}

float UIResolutionSet::adapt(float v, float m, float k) {
    float p = v * m;
    // Apart from rounding this is v * (m - k): for v 100, m 1.25 and k 0.1, p is 125, the
    // correction is -10 and the result 115. m must not be 0.
    return p + (-1.0f / m) * (k * p);
}

void UIResolutionSet::bindFields(eng::FieldBinder& b) {
    b.field("UICamera", UICamera);
    b.field("DefaultRes", DefaultRes);
    b.field("UIObjects", m_objects);
    b.field("transformPropery", m_properties);
    b.field("direction", m_directions);
    b.field("Multiply", m_multiply);
}

void UIResolutionSet::loaded() {
    // The four lists are one list of entries; a shorter list leaves the entries it misses
    // at their defaults.
    size_t n = m_objects.size();
    // Without bound lists, entries that code put into UIObjects are kept; otherwise the assignment
    // below replaces them.
    if (!UIObjects.empty() && n == 0) return; // filled by code
    UIObjects.assign(n, ObjectCustom{});
    for (size_t i = 0; i < n; ++i) {
        UIObjects[i].MainObject = m_objects[i];
        if (i < m_properties.size()) UIObjects[i].transformPropery = static_cast<int>(m_properties[i]);
        if (i < m_directions.size()) UIObjects[i].direction = static_cast<int>(m_directions[i]);
        if (i < m_multiply.size()) UIObjects[i].Multiply = m_multiply[i];
    }
    // Differing lengths are only logged. The object list sets the number of entries, and surplus
    // items in the other lists are ignored.
    if (m_properties.size() != n || m_directions.size() != n || m_multiply.size() != n)
        eng::logEngine("UIResolutionSet on '" + object().path() +
                       "': the lists UIObjects, transformPropery, "
                       "direction and Multiply differ in length");
}

bool UIResolutionSet::measure() {
    auto& console = eng::Runtime::get().console();
    defaultAspectRatio = round3(DefaultRes.x / DefaultRes.y);
    if (!UICamera) {
        // Takes the first tagged object that has a camera and keeps it in UICamera, so the search
        // is not repeated once it succeeds.
        for (eng::SceneObject* o : eng::Runtime::get().findWithTag("MainCamera"))
            if ((UICamera = o->getComponent<eng::Camera>())) break;
        if (!UICamera) {
            console.log("No Camera found with the tag MainCamera");
            return false;
        }
    }
    if (!UICamera->orthographic) {
        console.log("It works for only OrthoGraphic Cameras");
        return false;
    }
    currentAspectRatio = round3(aspectOf(*UICamera));
    isDefaultResolution = std::fabs(currentAspectRatio - defaultAspectRatio) <=
                          1e-6f * std::max(std::fabs(currentAspectRatio), std::fabs(defaultAspectRatio));
    // A 4:3 window against 1280 x 720 gives 1.333 / 1.778, about 0.75, so positions draw in
    // towards x 0.
    Multiplier = currentAspectRatio / defaultAspectRatio;
    return true;
}

void UIResolutionSet::awake() {
    // If measuring fails m_appliedAspect stays 0, which also keeps update from adapting anything.
    if (!measure()) return;
    m_appliedAspect = currentAspectRatio;
    m_applied.assign(UIObjects.size(), Applied{});
    for (size_t i = 0; i < UIObjects.size(); ++i) {
        const ObjectCustom& e = UIObjects[i];
        if (!e.MainObject || e.transformPropery < 0 || e.transformPropery > 2) continue;
        // The authored vectors are read for all entries before anything is written, and also at
        // the default resolution, because a later resize needs them as its base.
        m_applied[i].authored = m_applied[i].written = readVector(*e.MainObject, e.transformPropery);
        m_applied[i].valid = true;
    }
    if (isDefaultResolution) return;
    adaptAll(Multiplier, false);
}

void UIResolutionSet::adaptAll(float m, bool identity) {
    m_applied.resize(UIObjects.size());
    for (size_t i = 0; i < UIObjects.size(); ++i) {
        const ObjectCustom& e = UIObjects[i];
        if (!e.MainObject || e.transformPropery < 0 || e.transformPropery > 2) continue;
        Applied& a = m_applied[i];
        // An entry without a record yet, such as one added after awake, takes its present vector
        // as the authored one.
        if (!a.valid) {
            a.authored = a.written = readVector(*e.MainObject, e.transformPropery);
            a.valid = true;
        }
        // Each component step reads the vector anew and writes it back; whatever moved a
        // component since the last adaptation keeps its offset.
        std::vector<int> comps = componentsOf(e.direction);
        eng::Vec3 target = a.authored;
        // Identity skips the formula because a multiplier of 1 would still take off the entry's
        // share k: 100 with k 0.1 would become 90.
        if (!identity)
            for (int c : comps)
                at(target, c) = adapt(at(a.authored, c), m, e.Multiply);
        if (comps.empty())
            writeVector(*e.MainObject, e.transformPropery, readVector(*e.MainObject, e.transformPropery));
        for (int c : comps) {
            eng::Vec3 v = readVector(*e.MainObject, e.transformPropery);
            float& x = at(v, c);
            // An untouched component takes the target exactly. If 125 was written and a tween has
            // moved it to 130, a new target of 150 gives 130 + (150 - 125) = 155.
            x = (x == at(a.written, c)) ? at(target, c) : x + (at(target, c) - at(a.written, c));
            writeVector(*e.MainObject, e.transformPropery, v);
        }
        // Stores the target without any outside offset, so the next pass still sees that offset as
        // a difference and carries it along.
        a.written = target;
    }
}

void UIResolutionSet::update() {
    // A window that changes size: adapt again for the new aspect ratio.
    if (m_appliedAspect == 0 || !UICamera || !UICamera->orthographic) return;
    float now = round3(aspectOf(*UICamera));
    // Exact comparison works because both sides come from round3; a resize that keeps the rounded
    // aspect costs no writes.
    if (now == m_appliedAspect) return;
    currentAspectRatio = now;
    isDefaultResolution = std::fabs(now - defaultAspectRatio) <= 1e-6f * std::max(now, defaultAspectRatio);
    Multiplier = now / defaultAspectRatio;
    m_appliedAspect = now;
    // Back at the reference aspect the entries must be written once more, as authored, to undo the
    // previous stretch.
    adaptAll(Multiplier, isDefaultResolution);
}

} // namespace curbside
