/*
 * Keeps a list of tweens and steps them once per advance() call. The starting methods only append
 * a tween, and its options can be chained on the returned reference; the next advance() checks it
 * for a duplicate, later ones add up its time, and once the delay has passed begin() fixes its
 * start value and apply() writes each step to the object. Stopped and completed tweens are marked
 * done and leave the list at the end of advance(), whereas endScene() removes them at once.
 * Objects are held by plain pointer, so an object's tweens must be gone before it is.
 */
#include "engine/tween/tweener.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/fadable.h"
#include "engine/core/scene.h"

namespace eng {

namespace {
// Returns the first component that can fade; others on the same object are left alone.
Fadable* fadableOf(SceneObject& o) {
    for (auto& c : o.components())
        if (auto* f = dynamic_cast<Fadable*>(c.get())) return f;
    return nullptr;
}
} // namespace

Tween& Tween::setDelay(float s) {
    m_delay = std::max(0.0f, s);
    return *this;
}

Tween& Tween::setEase(std::string_view name) {
    // The lookup comes first: if it throws, the tween keeps its former easing and name.
    m_ease = easingByName(name);
    m_easeName = std::string(name);
    return *this;
}

Tween& Tween::setOnUpdate(std::function<void(float)> fn) {
    m_onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::setOnComplete(std::function<void()> fn) {
    m_onComplete = std::move(fn);
    return *this;
}

Tweener::Tweener() = default;
Tweener::~Tweener() = default;

Tween& Tweener::add(TweenKind kind, SceneObject& obj, float time) {
    auto t = std::make_unique<Tween>();
    t->m_kind = kind;
    t->m_object = &obj;
    // Scene id 0 stands for an object that is in no scene.
    t->m_scene = obj.scene() ? obj.scene()->id() : 0;
    t->m_seq = ++m_seq;
    t->m_time = std::max(0.0f, time);
    t->m_ease = easingByName("easeOutExpo");
    // The tween lives on the heap, so this reference stays good when the vector grows, until the
    // tween is erased.
    Tween& ref = *t;
    m_tweens.push_back(std::move(t));
    return ref;
}

Tween& Tweener::move(SceneObject& obj, Vec3 target, float time, int axes) {
    Tween& t = add(TweenKind::Move, obj, time);
    t.m_to = target;
    t.m_axes = axes;
    return t;
}

Tween& Tweener::scale(SceneObject& obj, Vec3 target, float time) {
    Tween& t = add(TweenKind::Scale, obj, time);
    t.m_to = target;
    return t;
}

Tween& Tweener::scaleXY(SceneObject& obj, Vec2 target, float time) {
    Tween& t = add(TweenKind::Scale, obj, time);
    // The end value for z is taken now, not when the tween begins. The axes only tell this tween
    // from a plain scale() in identicalRunning(), as apply() reads them for moves alone.
    t.m_to = {target.x, target.y, obj.localScale().z};
    t.m_axes = 3;
    return t;
}

Tween& Tweener::scaleFrom(SceneObject& obj, Vec3 from, float time) {
    Tween& t = add(TweenKind::Scale, obj, time);
    t.m_from = from;
    // The own scale must be read before the jump to FROM, or the tween would end where it starts.
    t.m_to = obj.localScale();
    t.m_fromGiven = true;
    obj.setLocalScale(from);
    return t;
}

Tween& Tweener::popIn(SceneObject& obj, float time) {
    Vec3 s = obj.localScale();
    return scaleFrom(obj, {0, 0, s.z}, time);
}

Tween& Tweener::fadeFrom(SceneObject& obj, float from, float time) {
    Tween& t = add(TweenKind::Fade, obj, time);
    Fadable* f = fadableOf(obj);
    // Without a Fadable the tween still runs towards 1, and only its callbacks show it.
    t.m_toValue = f ? f->alpha() : 1.0f;
    t.m_fromValue = from;
    t.m_fromGiven = true;
    if (f) f->setAlpha(from);
    return t;
}

Tween& Tweener::value(SceneObject& obj, float from, float to, float time) {
    Tween& t = add(TweenKind::Value, obj, time);
    t.m_fromValue = from;
    t.m_toValue = to;
    return t;
}

bool Tweener::identicalRunning(const Tween& t) const {
    for (auto& o : m_tweens) {
        // Later tweens are passed over, so of two identical ones added in the same frame the first
        // runs and the second is dropped. Callbacks are not compared: a dropped tween's callbacks
        // never run.
        if (o.get() == &t || o->m_done || o->m_seq > t.m_seq) continue;
        if (o->m_object == t.m_object && o->m_kind == t.m_kind && o->m_kind != TweenKind::Value &&
            o->m_to == t.m_to && o->m_axes == t.m_axes && o->m_time == t.m_time && o->m_delay == t.m_delay &&
            o->m_ease == t.m_ease && o->m_fromGiven == t.m_fromGiven && o->m_from == t.m_from &&
            o->m_fromValue == t.m_fromValue && o->m_toValue == t.m_toValue)
            return true;
    }
    return false;
}

void Tweener::begin(Tween& t) {
    t.m_begun = true;
    SceneObject& o = *t.m_object;
    // Only the kind counts, not the axes: a moveY() that begins also stops a running moveX() on
    // the same object. Tweens still in their delay are not touched.
    if (t.m_kind == TweenKind::Move || t.m_kind == TweenKind::Scale) {
        for (auto& other : m_tweens)
            if (other.get() != &t && !other->m_done && other->m_begun && other->m_object == t.m_object &&
                other->m_kind == t.m_kind)
                other->m_done = true; // stopped, not completed
    }
    // The start is read now rather than when the tween was added, so a delayed tween sets out from
    // wherever the object has got to.
    if (t.m_kind == TweenKind::Move) t.m_from = o.position();
    if (t.m_kind == TweenKind::Scale && !t.m_fromGiven) t.m_from = o.localScale();
}

void Tweener::apply(Tween& t, float e) {
    SceneObject& o = *t.m_object;
    switch (t.m_kind) {
    case TweenKind::Move: {
        // The position is read afresh at each step, so axes this tween does not drive keep what
        // other code gives them.
        Vec3 p = o.position();
        Vec3 v = lerp(t.m_from, t.m_to, e);
        if (t.m_axes & 1) p.x = v.x;
        if (t.m_axes & 2) p.y = v.y;
        if (t.m_axes & 4) p.z = v.z;
        o.setPosition(p);
        break;
    }
    case TweenKind::Scale: o.setLocalScale(lerp(t.m_from, t.m_to, e)); break;
    case TweenKind::Fade:
        if (Fadable* f = fadableOf(o)) f->setAlpha(t.m_fromValue + (t.m_toValue - t.m_fromValue) * e);
        break;
    case TweenKind::Value: break;
    }
    if (t.m_onUpdate) {
        // Value and fade tweens report the current value; moves and scales report eased progress,
        // which some curves take outside 0..1.
        float v = t.m_kind == TweenKind::Value || t.m_kind == TweenKind::Fade
                      ? t.m_fromValue + (t.m_toValue - t.m_fromValue) * e
                      : e;
        t.m_onUpdate(v);
    }
}

void Tweener::advance(float dt) {
    // Index loop: callbacks may start new tweens, which wait for the next frame.
    size_t n = m_tweens.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = m_tweens[i].get();
        if (t->m_done) continue;
        if (!t->m_checked) {
            t->m_checked = true;
            if (identicalRunning(*t)) {
                t->m_done = true;
                continue;
            }
            // The first frame of a tween only registers it; time runs from the next frame.
            continue;
        }
        // With a delay of 0.5, a time of 1 and steps of 0.25, the first call registers the tween,
        // the third begins it at p = 0 and the seventh ends it at p = 1.
        t->m_elapsed += dt;
        if (t->m_elapsed < t->m_delay) continue;
        if (!t->m_begun) begin(*t);
        float p = t->m_time > 0 ? (t->m_elapsed - t->m_delay) / t->m_time : 1.0f;
        if (p >= 1.0f) {
            // Ends on exactly 1 whatever the overshoot of the last step. A time of 0 comes here at
            // once.
            apply(*t, 1.0f);
            t->m_done = true;
            if (t->m_onComplete) {
                // The copy also keeps the function alive if it calls endScene(), which destroys
                // this tween.
                auto fn = t->m_onComplete; // the tween list may grow inside
                fn();
            }
        } else {
            apply(*t, t->m_ease(p));
        }
        // A callback that ends a scene shortens the list; the bound follows so that the index
        // stays inside it.
        n = std::min(n, m_tweens.size());
    }
    std::erase_if(m_tweens, [](const std::unique_ptr<Tween>& t) { return t->m_done; });
}

void Tweener::endScene(unsigned scene) {
    std::erase_if(m_tweens, [&](const std::unique_ptr<Tween>& t) { return t->m_scene == scene; });
}

void Tweener::rekey(SceneObject& obj, unsigned scene) {
    for (auto& t : m_tweens)
        if (t->m_object == &obj) t->m_scene = scene;
}

void Tweener::cancel(SceneObject& obj) {
    // Marked rather than erased, so a callback may cancel tweens while advance() walks the list.
    for (auto& t : m_tweens)
        if (t->m_object == &obj) t->m_done = true;
}

int Tweener::count(const SceneObject& obj) const {
    int n = 0;
    for (auto& t : m_tweens)
        if (t->m_object == &obj && !t->m_done) ++n;
    return n;
}

} // namespace eng
