#include "engine/audio/listener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {

namespace {
// Read by the mixer on the audio thread, written by the game on the main thread.
std::atomic<float> g_volume{1.0f};
} // namespace

float Listener::volume() {
    return g_volume.load(std::memory_order_relaxed);
}

void Listener::setVolume(float v) {
    if (std::isnan(v)) v = 0;
    g_volume.store(std::clamp(v, 0.0f, 1.0f), std::memory_order_relaxed);
}

} // namespace eng
