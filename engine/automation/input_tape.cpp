/*
 * Records, stores and replays the input of one attempt. The recorder appends each frame length and
 * each step's controls as they pass through it; toJson() packs equal neighbours into counted runs,
 * and fromJson() checks and unpacks them. The player then hands the values out in the same order.
 * Frame lengths and physics steps are separate lists with separate cursors, so the two kinds of
 * call may interleave freely.
 */
#include "engine/automation/input_tape.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace eng {

namespace {
// Compares exactly, with no tolerance, so packing into runs loses no small change of steering or
// throttle.
bool sameControls(const CarControls& a, const CarControls& b) {
    return a.throttle == b.throttle && a.steer == b.steer && a.handbrake == b.handbrake;
}
} // namespace

nlohmann::json InputTape::toJson() const {
    nlohmann::json runs = nlohmann::json::array();
    for (size_t i = 0; i < steps.size();) {
        size_t n = 1;
        while (i + n < steps.size() && sameControls(steps[i + n], steps[i]))
            ++n;
        // The flag is written as 1 or 0 because fromJson() accepts only an integer there, not a
        // JSON boolean.
        runs.push_back({n, steps[i].throttle, steps[i].steer, steps[i].handbrake ? 1 : 0});
        i += n;
    }
    nlohmann::json frameRuns = nlohmann::json::array();
    for (size_t i = 0; i < frameSteps.size();) {
        size_t n = 1;
        while (i + n < frameSteps.size() && frameSteps[i + n] == frameSteps[i])
            ++n;
        frameRuns.push_back({n, frameSteps[i]});
        i += n;
    }
    nlohmann::json pressList = nlohmann::json::array();
    for (const TapePress& p : presses)
        pressList.push_back({p.frame, p.path, p.inFrame ? 1 : 0});
    return {{"frames", frameRuns}, {"steps", runs}, {"presses", pressList}};
}

// Steps and frames are required, while presses may be absent and then stay empty. A bad entry
// throws before anything is returned, so a caller never gets half a tape.
InputTape InputTape::fromJson(const nlohmann::json& j) {
    InputTape t;
    if (!j.is_object() || !j.contains("steps") || !j["steps"].is_array())
        throw std::runtime_error("the input has no list of steps");
    for (const auto& run : j["steps"]) {
        if (!run.is_array() || run.size() != 4 || !run[0].is_number_unsigned() || !run[1].is_number() ||
            !run[2].is_number() || !run[3].is_number_integer())
            throw std::runtime_error("a step is not [count, throttle, steer, handbrake]: " + run.dump());
        size_t n = run[0].get<size_t>();
        // Testing n alone first keeps the sum from wrapping round; the cap on the total stops a
        // short text from asking for huge amounts of memory.
        if (n == 0 || n > 10'000'000 || t.steps.size() + n > 10'000'000)
            throw std::runtime_error("a run of steps has an impossible count: " + run.dump());
        CarControls c;
        c.throttle = run[1].get<float>();
        c.steer = run[2].get<float>();
        c.handbrake = run[3].get<int>() != 0;
        // Stated as what must hold and then negated, so that NaN is refused as well.
        if (!(c.throttle >= -1 && c.throttle <= 1 && c.steer >= -1 && c.steer <= 1))
            throw std::runtime_error("a step's throttle or steering is outside -1..1: " + run.dump());
        t.steps.insert(t.steps.end(), n, c);
    }
    if (!j.contains("frames") || !j["frames"].is_array())
        throw std::runtime_error("the input has no list of frame lengths");
    for (const auto& run : j["frames"]) {
        if (!run.is_array() || run.size() != 2 || !run[0].is_number_unsigned() || !run[1].is_number())
            throw std::runtime_error("a frame length is not [count, seconds]: " + run.dump());
        size_t n = run[0].get<size_t>();
        if (n == 0 || n > 10'000'000 || t.frameSteps.size() + n > 10'000'000)
            throw std::runtime_error("a run of frames has an impossible count: " + run.dump());
        // Read as a float before the check, so a length of exactly 0.1f written by toJson() still
        // passes.
        float dt = run[1].get<float>();
        // A frame lasts at most a tenth of a second; none runs backwards.
        if (!(dt >= 0 && dt <= 0.1f))
            throw std::runtime_error("a frame length is outside 0..0.1 s: " + run.dump());
        t.frameSteps.insert(t.frameSteps.end(), n, dt);
    }
    if (j.contains("presses")) {
        if (!j["presses"].is_array()) throw std::runtime_error("the presses are not a list");
        for (const auto& p : j["presses"]) {
            // The sign test comes last because get<int>() throws a different error on a value that
            // is not a number.
            if (!p.is_array() || p.size() != 3 || !p[0].is_number_integer() || !p[1].is_string() ||
                !p[2].is_number_integer() || p[0].get<int>() < 0)
                throw std::runtime_error("a press is not [frame, path, inFrame]: " + p.dump());
            t.presses.push_back({p[0].get<int>(), p[1].get<std::string>(), p[2].get<int>() != 0});
        }
    }
    return t;
}

// Returns the controls unchanged, so recording does not alter the run. Presses are not gathered
// here; they have to be added through tape().
CarControls TapeRecorder::tap(const CarControls& live) {
    m_tape.steps.push_back(live);
    return live;
}

float TapeRecorder::frameStep(float live) {
    m_tape.frameSteps.push_back(live);
    return live;
}

// Past the end the live length is used, since time has to go on even when the tape is over.
float TapePlayer::frameStep(float live) {
    if (m_nextFrame >= m_tape.frameSteps.size()) return live;
    return m_tape.frameSteps[m_nextFrame++];
}

// Past the end this gives default controls rather than the live ones, so the live input does not
// take over the car.
CarControls TapePlayer::tap(const CarControls&) {
    if (m_next >= m_tape.steps.size()) return {};
    return m_tape.steps[m_next++];
}

} // namespace eng
