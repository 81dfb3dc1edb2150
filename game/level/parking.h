// Parking: runs the parking attempt of one level: the countdown, the help overlays, the park
// detection (more than 50 counted frames with both markers in their triggers at the same time;
// a marker that leaves its trigger is out again) and the three endings: parked, time-out and
// crash.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class Canvas;
class Light;
class MeshRenderer;
} // namespace eng

namespace curbside {

class Parking : public eng::Component {
  public:
    static inline Parking* mee = nullptr;
    static inline bool parked = false;

    int parkcount = 0;
    int dotrotatespeed = 0;
    float Countdowntime = 45;
    float ReverseParking = 0;
    eng::SceneObject* parkpoint = nullptr;
    eng::SceneObject *waitdotbg = nullptr, *waitdots = nullptr, *waittext = nullptr;
    eng::SceneObject *donedots = nullptr, *donebg = nullptr, *donemark = nullptr;
    eng::SceneObject* lvlcomplete = nullptr;
    eng::SceneObject* Help[10] = {}; ///< [1] .. [9]
    bool fronthit = false, backhit = false;
    bool nextlvl = false, crashretrylvl = false, timeretrylvl = false;
    eng::Canvas *waitcanvas = nullptr, *parkdonecanvas = nullptr, *ParkingHelp = nullptr,
                *Helpblackbg = nullptr;
    eng::Light* ingamelight = nullptr;

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void start() override;
    void update() override;
    void onTriggerEnter(const eng::Contact& other) override;
    void onTriggerExit(const eng::Contact& other) override;
    void onDestroy() override;

    void HelpIn();
    void Helpout();
    void TimeDecrease();
    void fortimedown();
    void Timelvlfail();
    void greenparks();
    void doneparkset();
    void lvlfailpage();

    /// Paints the spot marking with texture NAME.
    void paintSpot(const char* name);
    /// A marker left its trigger: MARKER (fronthit or backhit) is cleared, and a car being
    /// counted in is back to driving (counter 0, clock running, spot and light as before).
    void markerLeft(bool& marker);
    /// The level has ended (parked, timed out or crashed); stays true until the scene goes.
    bool ended() const { return m_ended; }
    /// Ends the level from outside (a replay left before its end); the outcome flags are the
    /// caller's to set.
    void markEnded() { m_ended = true; }
    /// The orbiting view of an ended level, DISTANCE metres out.
    void orbitView(float distance);

  private:
    bool m_ended = false;
    std::string m_spotTexture; ///< the spot's own texture, shown while no car is counted in
};

} // namespace curbside
