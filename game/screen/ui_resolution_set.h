// UIResolutionSet: fits the listed UI objects to the screen's aspect ratio. The layout is
// authored for a reference resolution; when the screen's rounded aspect ratio differs, each
// entry's position, rotation or scale components are stretched by the aspect multiplier less
// the entry's own parameter. Works on the orthographic camera that shows the UI.
//
// The adaptation runs when the scene starts. A desktop window can change size while the scene
// runs: then the entries are adapted again from their authored values (never compounding),
// keeping whatever else moved them meanwhile (a tween's offset stays).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Camera;
}

namespace curbside {

enum class TransformProperty { POSITION = 0, ROTATION = 1, SCALE = 2 };
enum class Direction { X = 0, Y = 1, Z = 2, XY = 3, YZ = 4, XZ = 5, XYZ = 6 };

/// One object to adapt: which vector, which components, and the formula parameter k.
struct ObjectCustom {
    eng::SceneObject* MainObject = nullptr;
    int transformPropery = 0; ///< a TransformProperty; other values do nothing
    int direction = 0;        ///< a Direction; other values write the vector back unchanged
    float Multiply = 0;
};

class UIResolutionSet : public eng::Component {
  public:
    /// The aspect multiplier of the most recent scaler (0 until one has computed it).
    static inline float Multiplier = 0;
    static inline bool isDefaultResolution = false;

    eng::Camera* UICamera = nullptr;
    eng::Vec2 DefaultRes{1280, 720};
    std::vector<ObjectCustom> UIObjects;

    /// Rounds to three decimals: widened to double, ties to even, narrowed back.
    static float round3(float v);
    /// One component: p = v * M, then p + (-1 / M) * (k * p), in single precision.
    static float adapt(float v, float m, float k);
    static float newScaleValue(float scaleValue) { return Multiplier * scaleValue; }
    static float newPosX(float posX) { return Multiplier * posX; }
    static eng::Vec3 checkScale(eng::Vec3 s) { return {s.x * Multiplier, s.y * Multiplier, s.z}; }
    static eng::Vec3 checkPosition(eng::Vec3 p) { return p; }

    /// Scene files list the entries as four parallel lists: "UIObjects" (object paths),
    /// "transformPropery", "direction" and "Multiply" (numbers), one item per entry.
    void bindFields(eng::FieldBinder& b) override;
    void loaded() override;
    void awake() override;
    void update() override;

  private:
    /// Computes the multiplier for the camera's current aspect; false when the camera is
    /// missing or not orthographic (reported on the console).
    bool measure();
    /// Writes every entry for multiplier M from its authored vector (IDENTITY: as authored).
    void adaptAll(float m, bool identity);

    struct Applied {
        eng::Vec3 authored; ///< the vector as the scene had it
        eng::Vec3 written;  ///< what the last adaptation wrote
        bool valid = false;
    };
    std::vector<eng::SceneObject*> m_objects;
    std::vector<float> m_properties, m_directions, m_multiply;
    std::vector<Applied> m_applied;
    float currentAspectRatio = 0;
    float defaultAspectRatio = 0;
    float m_appliedAspect = 0; ///< the rounded aspect the entries are adapted for; 0 none
};

} // namespace curbside
