// CarChange: wakes the car the player chose (car 1 on the first-run road), puts it at the
// level's start, freezes every car's controls and runs the intro: the camera orbits the
// standing car, then the engine starts and the chase camera takes over.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace curbside {

class CarChange : public eng::Component {
  public:
    /// False during the intro and after the level has ended; true while the car is driven.
    static inline bool GameStart = false;

    eng::SceneObject* cars[11] = {}; ///< [1] .. [10]: car1 .. car10
    std::vector<eng::SceneObject*> objects;

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void awake() override;

    /// Activates the car whose number is the menu's current vehicle.
    void CarsChange();
    void camrotation();
    void gamestart();
};

/// Keeps the top-speed record of a player car in "TopSpeed" while the car is driven. The
/// saved game's file gets a new record when the speed stops rising (and when the car goes:
/// the scene ends, the game quits); reads in the game see it from its first frame.
class TopSpeedRecord : public eng::Component {
  public:
    float savespeed = 0;
    void update() override;
    void onDisable() override;

  private:
    void saveRecord();
    bool m_unsaved = false; ///< a record kept in memory that the file does not hold yet
};

} // namespace curbside
