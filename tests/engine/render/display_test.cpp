// The display: offscreen window and context, event handlers, the F12 screenshot, quitting,
// the frame cap; and, where a display server is at hand ($DISPLAY), a real resizable window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/core/runtime.h"
#include "engine/render/display.h"
#include "engine/render/gl.h"
#include "engine/ui/ui_layout.h"

using namespace eng;

namespace {
// Each test opens a Display of 200 by 100 and is skipped if that fails. Input is simulated by
// putting events on SDL's queue, which pollEvents then works through; the effects are read from
// the display's size, a handler's count, a written file or the window flags. Opening a display
// also changes the UI layout's screen size, which is shared by the whole process.
std::unique_ptr<Display> openDisplay(DisplayOptions::Mode mode, int fps = 0) {
    DisplayOptions o;
    o.mode = mode;
    o.width = 200;
    o.height = 100;
    o.fpsCap = fps;
    // A failed opening becomes a null pointer, so a machine without a GL context or window skips
    // the test instead of failing it.
    try {
        return std::make_unique<Display>(o);
    } catch (const std::exception& e) {
        return nullptr;
    }
}

// Only queues the event: nothing reacts until pollEvents runs. Call it once a display is open, so
// that SDL is initialised.
void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}
} // namespace

TEST(OffscreenDisplay, OpensAtTheAskedSizeAndHandsEventsToHandlers) {
    auto d = openDisplay(DisplayOptions::Mode::Offscreen);
    if (!d) GTEST_SKIP() << "no offscreen GL context here";
    EXPECT_EQ(d->width(), 200);
    EXPECT_EQ(d->height(), 100);
    EXPECT_EQ(UiLayout::screenWidth(), 200) << "UI layout follows the display";
    EXPECT_STRNE(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "");
    int keys = 0;
    // Counts key presses alone, as other events may be waiting in the queue too.
    d->addEventHandler([&](const SDL_Event& e) { keys += e.type == SDL_KEYDOWN; });
    pushKey(SDLK_a);
    EXPECT_TRUE(d->pollEvents());
    EXPECT_EQ(keys, 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(d->pollEvents()) << "closing the window ends the game";
    // Puts the shared layout size back so that later tests do not inherit 200 by 100.
    UiLayout::setScreenSize(1280, 720);
}

TEST(OffscreenDisplay, F12WritesTheNextPresentedFrameToTheCurrentFolder) {
    auto d = openDisplay(DisplayOptions::Mode::Offscreen);
    if (!d) GTEST_SKIP() << "no offscreen GL context here";
    Runtime rt;
    auto dir = std::filesystem::path(::testing::TempDir()) / ("curbside-f12-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto before = std::filesystem::current_path();
    // The screenshot goes to the current folder, which belongs to the whole process, so it is
    // switched before the key press and restored before this folder is deleted.
    std::filesystem::current_path(dir);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    pushKey(SDLK_F12);
    d->pollEvents();
    // The key press only asks for the picture; presenting the frame writes it.
    d->present();
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::exists(dir / "curbside-0.png"));
    std::filesystem::remove_all(dir);
}

TEST(OffscreenDisplay, PresentHoldsTheFrameCap) {
    auto d = openDisplay(DisplayOptions::Mode::Offscreen, 60);
    if (!d) GTEST_SKIP() << "no offscreen GL context here";
    auto t0 = std::chrono::steady_clock::now();
    // The first call may return at once, so seven calls guarantee six waits: 6 / 60 is 0.1 s, and
    // with 5 ms of slack at least 0.095 s. There is no upper limit, so a slow machine still
    // passes.
    for (int i = 0; i < 7; ++i) d->present();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(s, 6.0 / 60 - 0.005) << "seven frames at 60 per second span at least six frame periods";
}

TEST(WindowedDisplay, ResizesAndTogglesFullscreen) {
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x) GTEST_SKIP() << "no display server ($DISPLAY unset)";
    auto d = openDisplay(DisplayOptions::Mode::Windowed);
    if (!d) GTEST_SKIP() << "no window could be opened on " << x;
    SDL_SetWindowSize(d->window(), 320, 240);
    // The window system answers a resize later, through events. This polls for about 200 ms at
    // most and stops as soon as the new width arrives.
    for (int i = 0; i < 20 && d->width() != 320; ++i) {
        SDL_Delay(10);
        d->pollEvents();
    }
    EXPECT_EQ(d->width(), 320);
    EXPECT_EQ(d->height(), 240);
    pushKey(SDLK_F11);
    d->pollEvents();
    EXPECT_TRUE(SDL_GetWindowFlags(d->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Goes back by direct call, so both the F11 key and the method are covered.
    d->toggleFullscreen();
    EXPECT_FALSE(SDL_GetWindowFlags(d->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    UiLayout::setScreenSize(1280, 720);
}
