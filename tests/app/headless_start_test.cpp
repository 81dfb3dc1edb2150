// A headless game never needs SDL: it runs from the splash into a level and drives without
// loading the library (and the display and sound servers' libraries it pulls in), which is
// most of a headless run's start-up.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "engine/input/input.h"
#include "tests/support/game_harness.h"

using curbside::test::GameHarness;

namespace {
bool sdlLoaded() {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}
} // namespace

TEST(HeadlessStart, IntoALevelAndDrivingWithoutLoadingSdl) {
    if (sdlLoaded()) GTEST_SKIP() << "another test in this process loaded SDL already";
    GameHarness game;
    game.start();
    ASSERT_GE(game.runUntilScene("CityGame"), 0);
    eng::Input::setAxisOverride("Vertical", 1, true);
    game.frames(120);
    eng::Input::setAxisOverride("Vertical", 0, false);
    EXPECT_FALSE(sdlLoaded());
}
