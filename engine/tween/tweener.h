// Tweener: move, scale-to, scale-from (pop-in), fade-from and value tweens on game time, with
// Penner easing (easeOutExpo by default), a delay, per-step and completion callbacks.
//
// Rules: a move or scale tween that begins (its delay has passed) stops the running tween of
// the same kind on the same object; a tween identical to one that is still running is not
// started; value and fade tweens never stop each other. Tweens belong to their object's scene
// and end with it.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/easing.h"

namespace eng {

class SceneObject;

enum class TweenKind { Move, Scale, Fade, Value };

/// A started tween; its setters return itself so that options chain.
class Tween {
  public:
    Tween& setDelay(float seconds);
    /// Easing by name; throws std::invalid_argument for an unknown name.
    Tween& setEase(std::string_view name);
    Tween& setOnUpdate(std::function<void(float)> fn);
    Tween& setOnComplete(std::function<void()> fn);
    TweenKind kind() const { return m_kind; }
    bool finished() const { return m_done; }

  private:
    friend class Tweener;
    TweenKind m_kind = TweenKind::Value;
    SceneObject* m_object = nullptr;
    unsigned m_scene = 0;
    unsigned long long m_seq = 0;
    float m_time = 0, m_delay = 0, m_elapsed = 0;
    std::string m_easeName = "easeOutExpo";
    EaseFn m_ease = nullptr;
    int m_axes = 7;     ///< move: bit 0 x, bit 1 y, bit 2 z
    Vec3 m_from{}, m_to{};
    float m_fromValue = 0, m_toValue = 0;
    bool m_fromGiven = false; ///< scale-from and fade-from know their start value
    bool m_begun = false, m_done = false, m_checked = false;
    std::function<void(float)> m_onUpdate;
    std::function<void()> m_onComplete;
};

class Tweener {
  public:
    Tweener();
    ~Tweener();

    /// Moves the world coordinates of OBJ selected by AXES (bit 0 x, 1 y, 2 z) to TARGET.
    Tween& move(SceneObject& obj, Vec3 target_ws, float time, int axes = 7);
    Tween& moveX(SceneObject& obj, float x, float time) { return move(obj, {x, 0, 0}, time, 1); }
    Tween& moveY(SceneObject& obj, float y, float time) { return move(obj, {0, y, 0}, time, 2); }
    Tween& moveZ(SceneObject& obj, float z, float time) { return move(obj, {0, 0, z}, time, 4); }
    /// Scales OBJ's local scale to TARGET (from its scale when the tween begins).
    Tween& scale(SceneObject& obj, Vec3 target, float time);
    /// Scale-to in x and y only; z keeps its value.
    Tween& scaleXY(SceneObject& obj, Vec2 target, float time);
    /// Scale-from: the scale jumps at once to FROM and grows back to the object's own scale.
    Tween& scaleFrom(SceneObject& obj, Vec3 from, float time);
    /// Pop-in: scale-from x = 0, y = 0 with z unchanged.
    Tween& popIn(SceneObject& obj, float time);
    /// Fade-from: alpha jumps to FROM and returns to the object's own alpha.
    Tween& fadeFrom(SceneObject& obj, float from, float time);
    /// A value from FROM to TO; the per-step callback receives it.
    Tween& value(SceneObject& obj, float from, float to, float time);

    /// Advances every tween by DT game seconds.
    void advance(float dt);
    /// Ends every tween of scene SCENE without completing it.
    void endScene(unsigned scene);
    /// Moves the tweens of OBJ to scene SCENE (persistent objects).
    void rekey(SceneObject& obj, unsigned scene);
    /// Stops every tween of OBJ without completing it.
    void cancel(SceneObject& obj);
    /// Running (unfinished) tweens of OBJ, of KIND or of any kind.
    int count(const SceneObject& obj) const;
    size_t size() const { return m_tweens.size(); }

  private:
    Tween& add(TweenKind kind, SceneObject& obj, float time);
    bool identicalRunning(const Tween& t) const;
    void begin(Tween& t);
    void apply(Tween& t, float eased);

    std::vector<std::unique_ptr<Tween>> m_tweens;
    unsigned long long m_seq = 0;
};

} // namespace eng
