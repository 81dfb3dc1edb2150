// InputTape: the input of one attempt, as the car consumed it: the length of every frame, the
// controls of every fixed physics step and the frames of the button presses that changed the
// game. A recorder fills
// one through the car's control tap; a player feeds it back the same way, so an attempt on a
// deterministic world plays out again step for step.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/vehicle/control_tap.h"

namespace eng {

/// A button press: the frame it happened on (counted from the attempt's first frame), the
/// path of the pressed object, and whether it came inside that frame (a click, read with the
/// frame's input) or before the frame began (a scripted press between frames).
struct TapePress {
    int frame = 0;
    std::string path;
    bool inFrame = false;
    bool operator==(const TapePress&) const = default;
};

struct InputTape {
    std::vector<float> frameSteps; ///< seconds, one per frame from the attempt's first
    std::vector<CarControls> steps;
    std::vector<TapePress> presses;

    /// Runs of equal frame lengths as [count, seconds], runs of equal steps as
    /// [count, throttle, steer, handbrake], presses as [frame, path, inFrame].
    nlohmann::json toJson() const;
    /// The tape in J; throws std::runtime_error naming the part at fault.
    static InputTape fromJson(const nlohmann::json& j);
};

/// Records every frame's length and every step's live controls onto a tape.
class TapeRecorder : public ControlTap, public FrameStepTap {
  public:
    CarControls tap(const CarControls& live) override;
    float frameStep(float live) override;
    InputTape& tape() { return m_tape; }

  private:
    InputTape m_tape;
};

/// Plays a tape's frame lengths and steps back in order, ignoring the live ones; past the end
/// the car gets no input and frames last as long as they live would.
class TapePlayer : public ControlTap, public FrameStepTap {
  public:
    explicit TapePlayer(InputTape tape) : m_tape(std::move(tape)) {}
    CarControls tap(const CarControls& live) override;
    float frameStep(float live) override;
    const InputTape& tape() const { return m_tape; }
    /// Steps played so far.
    size_t position() const { return m_next; }
    /// Goes past the end: no more input, frames as long as they live.
    void stop() {
        m_next = m_tape.steps.size();
        m_nextFrame = m_tape.frameSteps.size();
    }

  private:
    InputTape m_tape;
    size_t m_next = 0;
    size_t m_nextFrame = 0;
};

} // namespace eng
