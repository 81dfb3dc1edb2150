/*
 * Keeps one process-wide State that the setters write and the queries read. The key and pointer
 * setters compare the new level with the stored one and record an edge just when it changes; edges
 * and motion then pile up until beginFrame() clears them, while levels stay. Key names are
 * lower-cased on the way in, so a lookup has to fold only the name asked for. axis() works out its
 * value on each call from overrides, held keys and pad values.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "engine/core/runtime.h"

namespace eng {

namespace {

std::string keyName(std::string_view key) {
    std::string k(key);
    for (char& c : k)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

struct State {
    Vec2 pointer{};
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    float motionX = 0;
    // std::less<> lets a string_view be looked up without building a std::string.
    std::set<std::string, std::less<>> held, down, up;
    std::map<std::string, float, std::less<>> overrides;
    std::map<std::string, float, std::less<>> gamepad;
    std::set<std::string, std::less<>> unknownAxesSaid;
    int vibrations = 0;
    const Runtime* lastRuntime = nullptr; ///< runtime and frame of the last effective beginFrame()
    long long lastBeginFrame = -1;
};

State& state() {
    static State s;
    return s;
}

std::function<void()>& rumbleHandler() {
    static std::function<void()> f;
    return f;
}

float pad(std::string_view name) {
    auto& g = state().gamepad;
    auto it = g.find(name);
    return it == g.end() ? 0.0f : it->second;
}

// Two keys for one direction count once: Right and D together give min(1, 2) = 1, and holding A as
// well gives 0. An empty name marks an unused slot.
float keyAxis(const char* plus1, const char* plus2, const char* minus1, const char* minus2) {
    auto h = [](const char* k) { return *k && Input::keyHeld(k) ? 1.0f : 0.0f; };
    return std::min(1.0f, h(plus1) + h(plus2)) - std::min(1.0f, h(minus1) + h(minus2));
}

} // namespace

bool Input::pointerDown() {
    return state().pointerDown;
}
bool Input::pointerUp() {
    return state().pointerUp;
}
bool Input::pointerHeld() {
    return state().pointerHeld;
}
Vec2 Input::pointerPosition() {
    return state().pointer;
}

float Input::axis(std::string_view name) {
    State& s = state();
    if (auto it = s.overrides.find(name); it != s.overrides.end()) return it->second;
    if (name == "Mouse X") return s.motionX / 10.0f;
    if (name == "Horizontal") {
        // Sources add up before the clamp: Right held with the stick at -0.4 reads 0.6.
        float v = keyAxis("right", "d", "left", "a") + keyAxis("gamepad dpright", "", "gamepad dpleft", "");
        return std::clamp(v + pad("Stick X"), -1.0f, 1.0f);
    }
    if (name == "Vertical") {
        float v = keyAxis("up", "w", "down", "s") + keyAxis("gamepad dpup", "", "gamepad dpdown", "");
        // Stick Y is positive downwards, so it is negated: at -0.5 (pushed up) with the right
        // trigger at 0.25, the sum is 0.75.
        v += -pad("Stick Y") + pad("Right Trigger") - pad("Left Trigger");
        return std::clamp(v, -1.0f, 1.0f);
    }
    // An override of a whole axis (a script's drive command) stands for the pad as well.
    if (name == "Pad Horizontal" || name == "Pad Vertical") {
        auto it = s.overrides.find(name == "Pad Horizontal" ? "Horizontal" : "Vertical");
        if (it != s.overrides.end()) return it->second;
    }
    if (name == "Pad Horizontal") {
        float v = keyAxis("gamepad dpright", "", "gamepad dpleft", "") + pad("Stick X");
        return std::clamp(v, -1.0f, 1.0f);
    }
    if (name == "Pad Vertical") {
        float v = keyAxis("gamepad dpup", "", "gamepad dpdown", "");
        v += -pad("Stick Y") + pad("Right Trigger") - pad("Left Trigger");
        return std::clamp(v, -1.0f, 1.0f);
    }
    if (name == "Throttle") return pad("Right Trigger");
    if (name == "Brake") return pad("Left Trigger");
    // emplace() reports an insertion just the first time, which keeps a name asked for in every
    // frame from flooding standard error.
    if (s.unknownAxesSaid.emplace(name).second)
        std::fprintf(stderr, "[engine] input: unknown axis '%.*s' reads 0\n", int(name.size()), name.data());
    return 0;
}

namespace {
/// Whether SET holds KEY, matched without case. Code asks with lower-case names in every frame,
/// and those are looked up as they are, with no copy.
bool holdsKey(const std::set<std::string, std::less<>>& set, std::string_view key) {
    if (set.empty()) return false; // most frames: nothing held, nothing to spell
    bool lower = std::none_of(key.begin(), key.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return lower ? set.find(key) != set.end() : set.count(keyName(key)) > 0;
}
} // namespace

bool Input::keyHeld(std::string_view key) {
    return holdsKey(state().held, key);
}
bool Input::keyDown(std::string_view key) {
    return holdsKey(state().down, key);
}
bool Input::keyUp(std::string_view key) {
    return holdsKey(state().up, key);
}

void Input::vibrate() {
    ++state().vibrations;
    // Calling an empty std::function throws, so a missing handler is tested for; the count goes up
    // either way.
    if (auto& f = rumbleHandler()) f();
}

namespace {
bool g_gamepad = false;
}
bool Input::gamepadConnected() {
    return g_gamepad;
}
void Input::setGamepadConnected(bool on) {
    g_gamepad = on;
}

int Input::vibrationCount() {
    return state().vibrations;
}

void Input::setRumbleHandler(std::function<void()> rumble) {
    rumbleHandler() = std::move(rumble);
}

void Input::beginFrame() {
    State& s = state();
    if (Runtime::exists()) {
        Runtime* rt = &Runtime::get();
        long long frame = rt->time().frameCount;
        // Edges fed since the first call at this frame count survive a second call. The runtime's
        // address is compared too, as a new runtime may show the same count.
        if (rt == s.lastRuntime && frame == s.lastBeginFrame) return; // no frame has used the edges yet
        s.lastRuntime = rt;
        s.lastBeginFrame = frame;
    }
    s.pointerDown = s.pointerUp = false;
    s.motionX = 0;
    s.down.clear();
    s.up.clear();
}

void Input::setPointer(Vec2 pos, bool held) {
    State& s = state();
    s.pointer = pos;
    // Edges add up within a frame: a press and a release between two beginFrame() calls leave both
    // pointerDown and pointerUp true, with the pointer not held.
    if (held == s.pointerHeld) return;
    s.pointerHeld = held;
    (held ? s.pointerDown : s.pointerUp) = true;
}

void Input::addPointerMotion(float dx) {
    state().motionX += dx;
}

void Input::setKey(std::string_view key, bool held) {
    State& s = state();
    std::string k = keyName(key);
    if (k.empty()) return;
    if (held) {
        // insert() reports false for a key already held, so a repeated press makes no second down
        // edge; likewise, releasing a key that is not held makes no up edge.
        if (s.held.insert(k).second) s.down.insert(k);
    } else if (s.held.erase(k)) {
        s.up.insert(k);
    }
}

void Input::setAxisOverride(std::string_view name, float value, bool active) {
    State& s = state();
    if (active)
        s.overrides[std::string(name)] = value;
    else if (auto it = s.overrides.find(name); it != s.overrides.end())
        s.overrides.erase(it);
}

void Input::setGamepadAxis(std::string_view name, float value) {
    state().gamepad[std::string(name)] = value;
}

void Input::releaseAll() {
    State& s = state();
    // A copy, because setKey() erases from s.held while the loop runs.
    auto keys = s.held;
    for (const std::string& k : keys)
        setKey(k, false);
    setPointer(s.pointer, false);
    s.gamepad.clear();
}

void Input::reset() {
    // The rumble handler and the gamepad flag live outside State and survive this.
    state() = State{};
}

} // namespace eng
