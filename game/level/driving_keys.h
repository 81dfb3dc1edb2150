// DrivingKeys: the desktop keys of the level and the player's camera view. Esc, P and a
// gamepad's Start pause and resume as the pause button and the resume button do (with their
// guards); R restarts the level by the pause page's restart road; C and the view button cycle
// the driving view (chase, top-down, bumper), kept in the saved game across levels and runs.
// The quit button on the pause page ends the game.
#pragma once

#include "engine/core/component.h"

namespace curbside {

class DrivingKeys : public eng::Component {
  public:
    /// The saved game's key of the driving view (0 chase, 1 top-down, 2 bumper).
    static constexpr const char* kCameraViewKey = "CameraView";

    void bindOperations(eng::OperationTable& ops) override;
    void start() override;
    void update() override;

    /// Pauses when playing, resumes when paused.
    void togglePause();
    /// Restarts the level while it is being played or paused.
    void restart();
    /// The next driving view, saved at once.
    void nextview();
    /// Ends the game.
    void quitgame();

  private:
    bool levelRunning() const;
};

} // namespace curbside
