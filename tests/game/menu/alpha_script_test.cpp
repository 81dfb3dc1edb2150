// The fade component: easing by kind of visual, exact end values, colour untouched.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/menu/alpha_script.h"

using namespace curbside;

namespace {
// Moving the unique_ptr into the runtime changes the scene's owner, not its address, so the
// component pointers taken while building it stay valid for as long as rt holds the scene.
struct Fixture {
    Fixture() {
        auto s = std::make_unique<eng::Scene>("s");
        auto& img = s->createObject("Img");
        image = &img.addComponent<eng::Image>();
        image->color = {0.2f, 0.4f, 0.6f, 1.0f};
        imageFade = &img.addComponent<AlphaScript>();
        auto& txt = s->createObject("Txt");
        label = &txt.addComponent<eng::Label>();
        label->color = {1, 0.5f, 0, 1};
        textFade = &txt.addComponent<AlphaScript>();
        textFade->IsText = true;
        rt.replaceScene(std::move(s));
    }
    eng::Runtime rt;
    eng::Image* image;
    eng::Label* label;
    AlphaScript *imageFade, *textFade;
};
} // namespace

TEST(AlphaScript, TextFadesLinearlyImagesWithEaseOutExpo) {
    Fixture f;
    f.textFade->fadeTo(0, 1.0f);
    f.imageFade->fadeTo(0, 1.0f);
    f.rt.runFrames(31); // half-way (the first frame only registers the tween)
    // The tolerance is a little over one frame's linear step of 1/60. At the same moment ease-out
    // expo leaves 2^(-10 * 0.5), about 0.031, of the image's alpha, hence the limit of 0.05 below.
    EXPECT_NEAR(f.label->color.a, 0.5f, 0.02f);
    EXPECT_LT(f.image->color.a, 0.05f);
    f.rt.runFrames(40);
    EXPECT_EQ(f.label->color.a, 0.0f);
    EXPECT_EQ(f.image->color.a, 0.0f);
    // withAlpha(1) masks the faded alpha, so these two checks compare red, green and blue only.
    EXPECT_EQ(f.image->color.withAlpha(1), (eng::Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(f.label->color.withAlpha(1), (eng::Color{1, 0.5f, 0, 1}));
}

TEST(AlphaScript, ShortFadeEndsExactlyAndASecondFadeWinsTheCompletion) {
    Fixture f;
    f.imageFade->fadeTo(0.3f, 0.4f);
    f.rt.runFrames(5);
    // A 0.4 s fade lasts 24 frames, so the first is still running here; the 60 frames that follow
    // outlast both.
    f.imageFade->fadeTo(0.9f, 0.4f); // runs alongside; both completions set the newest target
    f.rt.runFrames(60);
    EXPECT_FLOAT_EQ(f.image->color.a, 0.9f);
}

TEST(AlphaScript, OnStartFadesToItsValueOverOneSecond) {
    eng::Runtime rt;
    auto s = std::make_unique<eng::Scene>("s");
    auto& o = s->createObject("O");
    auto& img = o.addComponent<eng::Image>();
    auto& fade = o.addComponent<AlphaScript>();
    fade.Is_OnStart = true;
    fade.AlphaValue = 0.3f;
    fade.Alphatime = 5; // the scene start puts it back to 1 s
    rt.replaceScene(std::move(s));
    rt.runFrames(30);
    EXPECT_GT(img.color.a, 0.3f);
    // 62 frames in all cover one second and the frame that registers the tween. Had the 5 s stood,
    // only about a fifth of the fade would have run.
    rt.runFrames(32);
    EXPECT_FLOAT_EQ(img.color.a, 0.3f);
}
