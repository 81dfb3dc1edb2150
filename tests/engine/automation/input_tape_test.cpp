// The input tape: steps kept exactly through its text form, and damaged tapes refused.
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
    nlohmann::json j = nlohmann::json::parse(t.toJson().dump());
    EXPECT_EQ(j["steps"].size(), 3u); // equal steps share one run
    InputTape back = InputTape::fromJson(j);
    ASSERT_EQ(back.steps.size(), t.steps.size());
    for (size_t i = 0; i < t.steps.size(); ++i) {
        EXPECT_EQ(back.steps[i].throttle, t.steps[i].throttle) << i;
        EXPECT_EQ(back.steps[i].steer, t.steps[i].steer) << i;
        EXPECT_EQ(back.steps[i].handbrake, t.steps[i].handbrake) << i;
    }
    EXPECT_EQ(back.presses, t.presses);
}

TEST(InputTape, DamagedTapesAreRefusedWithTheirFault) {
    const char* bad[] = {
        R"({})",
        R"({"steps": [[0, 0, 0, 0]]})",
        R"({"steps": [[5, 2, 0, 0]]})",
        R"({"steps": [[5, 0, 0]]})",
        R"({"steps": [[-5, 0, 0, 0]]})",
        R"({"steps": [[99999999999, 0, 0, 0]]})",
        R"({"steps": [], "presses": [[3, 7, 0]]})",
        R"({"steps": [], "presses": [[-1, "a", 0]]})",
    };
    for (const char* text : bad)
        EXPECT_THROW(InputTape::fromJson(nlohmann::json::parse(text)), std::runtime_error) << text;
}

TEST(InputTape, APlayerFeedsTheTapeBackThenLetsGo) {
    InputTape t;
    t.steps = {{1, 0.5f, false}, {-1, 0, true}};
    TapePlayer p(t);
    CarControls live{0.2f, 0.2f, false};
    EXPECT_EQ(p.tap(live).steer, 0.5f);
    EXPECT_TRUE(p.tap(live).handbrake);
    CarControls after = p.tap(live);
    EXPECT_EQ(after.throttle, 0.0f);
    EXPECT_EQ(after.steer, 0.0f);
}

} // namespace eng
