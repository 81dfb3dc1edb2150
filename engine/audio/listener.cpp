#include "engine/audio/listener.h"

#include <algorithm>

namespace eng {

namespace {
float g_volume = 1.0f;
}

float Listener::volume() { return g_volume; }
void Listener::setVolume(float v) { g_volume = std::clamp(v, 0.0f, 1.0f); }

} // namespace eng
