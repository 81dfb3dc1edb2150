/*
 * Writes the current car's speed reading to a label each frame; the dashboard that woke last is
 * the shared one.
 */
#include "engine/vehicle/dashboard.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"

namespace eng {

ENG_REGISTER_COMPONENT(Dashboard);

namespace {
Dashboard* g_current = nullptr;
}

Dashboard* Dashboard::current() {
    return g_current;
}

std::string Dashboard::speedText(float reading) {
    // Rounds to the nearest whole number, so 56.6 shows as 57.
    return "SPEED " + std::to_string(std::lround(std::max(reading, 0.0f)));
}

void Dashboard::awake() {
    g_current = this;
}

void Dashboard::onDestroy() {
    if (g_current == this) g_current = nullptr;
}

void Dashboard::update() {
    // The label is optional; without a car the reading is 0.
    if (!speedLabel) return;
    CarController* car = CarController::current();
    speedLabel->text = speedText(car ? car->speed() : 0.0f);
}

} // namespace eng
