// Frame time: game time (scaled by the global time scale) and unscaled real time.
#pragma once

namespace eng {

/// The clock of the frame loop. Game time stops at time scale 0; unscaled time never does.
struct Time {
    float deltaTime = 0;         ///< game seconds of this frame (unscaled * timeScale)
    float unscaledDeltaTime = 0; ///< real seconds of this frame
    double time = 0;             ///< game seconds since the runtime started
    double unscaledTime = 0;     ///< real seconds since the runtime started
    double sceneLoadTime = 0;    ///< game time at which the active scene started
    long long frameCount = 0;    ///< frames drawn so far (steps of the runtime, at any pace)
    float timeScale = 1;         ///< global time scale; 0 freezes timers, tweens and physics
    /// Whole frames run per drawn frame: 2 runs two frames (each of its own length) before
    /// drawing, 0.5 one every other drawn frame, 0 none (the world holds; input, button
    /// presses and drawing go on). Unlike timeScale it never changes a frame's length, so
    /// rules that count frames play out the same at any pace.
    float framePace = 1;
    bool fixedStep = true; ///< fixed 1/60 s frames (scripts, tests) or measured frames

    /// Game seconds since the active scene started.
    double timeSinceSceneLoad() const { return time - sceneLoadTime; }
};

constexpr float kFixedFrame = 1.0f / 60.0f;

} // namespace eng
