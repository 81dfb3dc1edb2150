// The loading screen: its timing, the two dot sets at one angle, and the label cycle.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/text3d.h"
#include "engine/core/runtime.h"
#include "game/loading/loading.h"
#include "game/startup/startapp.h"
#include "tests/support/game_harness.h"

using namespace curbside;

TEST(LoadingScreen, WaitsThenSwitchesThenLoadsWithDotsInStep) {
    test::GameHarness game;
    game.start();
    game.runUntilScene("Loading");
    auto& rt = game.rt();
    auto* wait = rt.findPath("WaitCanvas")->getComponent<eng::Canvas>();
    auto* done = rt.findPath("DoneCanvas")->getComponent<eng::Canvas>();
    auto* text = rt.findPath("LoadingCanvas/LoadingText")->getComponent<eng::Text3D>();
    EXPECT_TRUE(wait->enabled());
    EXPECT_FALSE(done->enabled());
    EXPECT_EQ(text->text, "Loading.");
    std::set<std::string> labels;
    for (int f = 1; f < 90; ++f) {
        game.frames(1);
        ASSERT_EQ(game.sceneName(), "Loading") << "frame " << f;
        float a = rt.findPath("WaitCanvas/waitdots")->euler().z;
        float b = rt.findPath("DoneCanvas/donedots")->euler().z;
        EXPECT_NEAR(a, b, 1e-3) << "frame " << f;
        EXPECT_NEAR(a, std::fmod(360.0f - static_cast<float>(f), 360.0f), 1e-2) << "frame " << f;
        EXPECT_EQ(wait->enabled(), f < 60) << "frame " << f;
        EXPECT_EQ(done->enabled(), f >= 60) << "frame " << f;
        labels.insert(text->text);
        if (f == 59) EXPECT_EQ(text->text, "Loading.");
        if (f == 60) EXPECT_EQ(text->text, "Loading..");
        if (f == 89) EXPECT_EQ(text->text, "Loading..");
    }
    game.frames(1);
    EXPECT_EQ(game.sceneName(), "CityGame");
}

TEST(LoadingScreen, LabelCyclesThroughThreeStatesAndNeverShowsFourDots) {
    eng::Runtime rt;
    auto s = std::make_unique<eng::Scene>("s");
    auto& spinner = s->createObject("Spinner");
    auto& txt = s->createObject("Text");
    auto& label = txt.addComponent<eng::Text3D>();
    auto& rot = spinner.addComponent<loadRotater>();
    rot.loadingTxt = &txt; // no background: the label and the spin still run
    rt.replaceScene(std::move(s));
    std::vector<std::string> seen;
    for (int f = 0; f < 60 * 7; ++f) {
        rt.step();
        ASSERT_LE(label.text.size(), 10u);
        if (seen.empty() || seen.back() != label.text) seen.push_back(label.text);
    }
    // 1.0 s: two dots, 1.5 s: three, 2.0 s: back to one, and so on every 1.5 s, up to 7 s.
    const std::string cycle[] = {"Loading.", "Loading..", "Loading..."};
    ASSERT_EQ(seen.size(), 14u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cycle[i % 3]) << i;
    // 3 degrees clockwise a frame: 420 frames make -1260 degrees, i.e. 180.
    EXPECT_NEAR(spinner.localEuler().z, 180.0f, 0.05f);
}
