// The input tape: frame lengths and steps kept exactly through its text form, and damaged tapes refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/automation/input_tape.h"

namespace eng {

TEST(InputTape, StepsAndPressesSurviveTheTextFormExactly) {
    InputTape t;
    for (int i = 0; i < 50; ++i)
        t.steps.push_back({0.3333333f, -1.0f / 7, false});
    t.steps.push_back({1, 0.123456789f, true});
    t.steps.push_back({-0.1f, 0, false});
    t.presses = {{12, "PausePage/pausebtn", true}, {300, "PausePage/Resume", false}};
    t.frameSteps = {1.0f / 60, 1.0f / 60, 0.0213456f, 0.1f, 0.0f, 1.0f / 60};
    // Going through real text makes the exact comparisons below prove that printing and parsing
    // lose no bits of a float.
    nlohmann::json j = nlohmann::json::parse(t.toJson().dump());
    EXPECT_EQ(j["steps"].size(), 3u); // equal steps share one run
    // Only neighbours merge: the first two 1/60 frames share a run, but the last one follows other
    // lengths and needs its own.
    EXPECT_EQ(j["frames"].size(), 5u);
    InputTape back = InputTape::fromJson(j);
    EXPECT_EQ(back.frameSteps, t.frameSteps);
    ASSERT_EQ(back.steps.size(), t.steps.size());
    for (size_t i = 0; i < t.steps.size(); ++i) {
        EXPECT_EQ(back.steps[i].throttle, t.steps[i].throttle) << i;
        EXPECT_EQ(back.steps[i].steer, t.steps[i].steer) << i;
        EXPECT_EQ(back.steps[i].handbrake, t.steps[i].handbrake) << i;
    }
    EXPECT_EQ(back.presses, t.presses);
}

TEST(InputTape, DamagedTapesAreRefusedWithTheirFault) {
    // Covers missing keys, control values out of range, runs with too few entries, zero, negative
    // or huge counts, a press name that is not a string, a negative press frame, and frame lengths
    // below zero or too long.
    const char* bad[] = {
        R"({})",
        R"({"steps": []})",
        R"({"frames": [], "steps": [[0, 0, 0, 0]]})",
        R"({"frames": [], "steps": [[5, 2, 0, 0]]})",
        R"({"frames": [], "steps": [[5, 0, 0]]})",
        R"({"frames": [], "steps": [[-5, 0, 0, 0]]})",
        R"({"frames": [], "steps": [[99999999999, 0, 0, 0]]})",
        R"({"frames": [], "steps": [], "presses": [[3, 7, 0]]})",
        R"({"frames": [], "steps": [], "presses": [[-1, "a", 0]]})",
        R"({"frames": [[3, -0.01]], "steps": []})",
        R"({"frames": [[3, 0.5]], "steps": []})",
        R"({"frames": [[0, 0.016]], "steps": []})",
        R"({"frames": [[2]], "steps": []})",
    };
    // The JSON library's own exceptions do not derive from std::runtime_error, so letting one
    // escape from fromJson would fail here.
    for (const char* text : bad)
        EXPECT_THROW(InputTape::fromJson(nlohmann::json::parse(text)), std::runtime_error) << text;
    // A well-formed run must pass, so the frame cases above are not refused merely for having
    // runs.
    EXPECT_NO_THROW(InputTape::fromJson(nlohmann::json::parse(R"({"frames": [[2, 0.02]], "steps": []})")));
}

TEST(InputTape, APlayerFeedsTheTapeBackThenLetsGo) {
    InputTape t;
    t.steps = {{1, 0.5f, false}, {-1, 0, true}};
    TapePlayer p(t);
    // Non-zero live controls show that, once both steps are used up, the player returns neutral
    // controls and does not pass the live ones through.
    CarControls live{0.2f, 0.2f, false};
    EXPECT_EQ(p.tap(live).steer, 0.5f);
    EXPECT_TRUE(p.tap(live).handbrake);
    CarControls after = p.tap(live);
    EXPECT_EQ(after.throttle, 0.0f);
    EXPECT_EQ(after.steer, 0.0f);
}

// The recorder hands each live length back unchanged while storing it. Unlike the controls, which
// go neutral at the end of a tape, frame lengths fall back to the live value, hence the distinct
// 0.03 in the last call.
TEST(InputTape, FrameLengthsAreRecordedAndGivenBackThenTheLiveOnesRun) {
    TapeRecorder rec;
    for (float live : {0.02f, 0.011f, 0.1f})
        EXPECT_EQ(rec.frameStep(live), live);
    EXPECT_EQ(rec.tape().frameSteps, (std::vector<float>{0.02f, 0.011f, 0.1f}));
    TapePlayer p(rec.tape());
    EXPECT_EQ(p.frameStep(1.0f / 60), 0.02f);
    EXPECT_EQ(p.frameStep(1.0f / 60), 0.011f);
    EXPECT_EQ(p.frameStep(1.0f / 60), 0.1f);
    EXPECT_EQ(p.frameStep(0.03f), 0.03f);
}

} // namespace eng
