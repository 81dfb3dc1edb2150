// Citylevels: turns the level scene into one of the fifteen levels when it starts: the city
// set, the parking spot moved to the level's anchor and heading, the ground markings and the
// level's props. Owns the level's music and the sounds the other level components play.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class AudioSource;
}

namespace curbside {

class Citylevels : public eng::Component {
  public:
    static inline Citylevels* mee = nullptr;

    std::string Ingameaudio, Crashaudio, Hintaudio, Popupaudio, LvlFailaudio, LvlCompleteaudio;
    eng::SceneObject* CitySet1 = nullptr;
    eng::SceneObject* CitySet2 = nullptr;
    eng::SceneObject* parkingset = nullptr;
    eng::SceneObject* parkingroot1 = nullptr;
    eng::SceneObject* parkingroot2 = nullptr;
    eng::SceneObject* parkingposs[16] = {};  ///< [1] .. [15]
    eng::SceneObject* levelprops[16] = {};   ///< [1] .. [15]
    eng::AudioSource* audioSource = nullptr;

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void awake() override;
    void onDestroy() override;

    /// Lays out the level; runs once, 0.01 s after the scene starts.
    void Parkingplaces();
    /// The level being laid out: the menu's current level, or 1 on the first-run road.
    static int currentLevel();

  private:
    void layOut(int level);
};

} // namespace curbside
