#include "engine/input/input.h"

#include <map>
#include <string>

namespace eng {

namespace {
struct State {
    Vec2 pointer;
    bool held = false, wasHeld = false;
    float motion = 0;
    std::map<std::string, bool, std::less<>> keys, keysBefore;
    std::map<std::string, float, std::less<>> overrides;
    int vibrations = 0;
};
State& st() {
    static State s;
    return s;
}
} // namespace

bool Input::pointerDown() { return st().held && !st().wasHeld; }
bool Input::pointerUp() { return !st().held && st().wasHeld; }
bool Input::pointerHeld() { return st().held; }
Vec2 Input::pointerPosition() { return st().pointer; }

float Input::axis(std::string_view name) {
    auto it = st().overrides.find(name);
    if (it != st().overrides.end()) return it->second;
    if (name == "Mouse X") return st().motion / 10.0f;
    auto key = [](std::string_view k) { return Input::keyHeld(k) ? 1.0f : 0.0f; };
    if (name == "Horizontal") return key("Right") + key("D") - key("Left") - key("A");
    if (name == "Vertical") return key("Up") + key("W") - key("Down") - key("S");
    return 0;
}

bool Input::keyHeld(std::string_view k) {
    auto it = st().keys.find(k);
    return it != st().keys.end() && it->second;
}

bool Input::keyDown(std::string_view k) {
    auto before = st().keysBefore.find(k);
    return keyHeld(k) && !(before != st().keysBefore.end() && before->second);
}

void Input::vibrate() { ++st().vibrations; }
int Input::vibrationCount() { return st().vibrations; }

void Input::beginFrame() {
    st().wasHeld = st().held;
    st().keysBefore = st().keys;
    st().motion = 0;
}
void Input::setPointer(Vec2 pos, bool held) {
    st().pointer = pos;
    st().held = held;
}
void Input::addPointerMotion(float dx) { st().motion += dx; }
void Input::setKey(std::string_view key, bool held) { st().keys[std::string(key)] = held; }
void Input::setAxisOverride(std::string_view name, float value, bool active) {
    if (active)
        st().overrides[std::string(name)] = value;
    else
        st().overrides.erase(std::string(name));
}
void Input::reset() { st() = State{}; }

} // namespace eng
