#include "engine/audio/listener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {

namespace {
// Read by the mixer on the audio thread, written by the game on the main thread.
std::atomic<float> g_volume{1.0f};
std::atomic<float> g_bus[2] = {1.0f, 1.0f};

float sane(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
} // namespace

float Listener::volume() {
    return g_volume.load(std::memory_order_relaxed);
}

void Listener::setVolume(float v) {
    g_volume.store(sane(v), std::memory_order_relaxed);
}

float Listener::busVolume(AudioBus bus) {
    return g_bus[static_cast<int>(bus)].load(std::memory_order_relaxed);
}

void Listener::setBusVolume(AudioBus bus, float v) {
    g_bus[static_cast<int>(bus)].store(sane(v), std::memory_order_relaxed);
}

} // namespace eng
