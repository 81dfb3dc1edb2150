// CameraManager: switches the view between an orbit camera circling the target car (change
// counter 0 while the game has not started driving) and a chase camera behind it (counter 5).
// It sits on a camera-rig object and moves the camera object every lateUpdate; both views pull
// in along the line of sight towards the car so that the camera stays clear of every wall.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class CameraManager : public Component {
  public:
    SceneObject* target = nullptr; ///< the car the cameras look at (default: the current car)
    SceneObject* camera = nullptr; ///< the object with the Camera (default: tagged "MainCamera")
    int changeCounter = 0;
    /// Whether the orbit camera may be offered (the game's "driving started" flag reversed).
    static inline bool orbitAllowed = true;
    /// The orbit camera's distance behind the car along its view axis (negative: behind).
    static inline float orbitDistance = -12;

    float orbitHeight = 3.5f; ///< m above the car
    float orbitDegreesPerFrame = 0.3f;
    float chaseDistance = 6.5f; ///< m behind the car
    float chaseHeight = 2.6f;   ///< m above the car
    float chaseStiffness = 6;   ///< how fast the chase camera catches up (1/s)
    float lookHeight = 0.8f;    ///< the point looked at, above the car's origin (m)
    /// The player's driving view, used whenever the chase camera would be (camera_views.h).
    int view = 0;

    static CameraManager* current();
    /// Applies changeCounter: 0 (and orbitAllowed) orbit, 5 chase.
    void ChangeCamera();
    bool orbiting() const { return m_mode == 0; }

    void bindFields(FieldBinder& b) override {
        b.field("target", target);
        b.field("camera", camera);
        b.field("changeCounter", changeCounter);
        b.field("orbitHeight", orbitHeight);
        b.field("chaseDistance", chaseDistance);
        b.field("chaseHeight", chaseHeight);
    }
    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void lateUpdate() override;

    /// The camera object in use (the field, or the active "MainCamera"), or nullptr.
    SceneObject* cameraObject();
    /// The car looked at (the field, or the current car's object), or nullptr.
    SceneObject* targetObject() const;

  protected:
    int m_mode = 0; ///< 0 orbit, 5 chase

  private:
    void orbit(SceneObject& cam, SceneObject& car);
    void chase(SceneObject& cam, SceneObject& car);
    /// The top-down or bumper view (camera_views.cpp).
    void followView(SceneObject& cam, SceneObject& car);
    /// Puts the camera at DESIRED, or nearer the car when a solid is in the way, looking at it.
    void place(SceneObject& cam, SceneObject& car, Vec3 desired);

    float m_orbitDeg = 0;
    float m_chaseYawDeg = 0;
    Vec3 m_chasePos;
    bool m_fresh = true; ///< the next frame starts the view from scratch
    int m_lastView = 0;
    float m_viewYawDeg = 0;
};

} // namespace eng
