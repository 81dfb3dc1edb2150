// A test fixture that draws scenes offscreen (SDL's offscreen driver, EGL + llvmpipe) and
// reads the pixels back. Skips, never fails, on a machine where no GL context can be made.
// CURBSIDE_TEST_WINDOWED=1 draws in real windows instead (run under a display server).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/render/display.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"

namespace eng::test {

class OffscreenRender : public ::testing::Test {
  public:
    static constexpr int kW = 320, kH = 180;

  protected:

    void SetUp() override {
        Quality::setLevel(2);
        rt.console().setEcho(false);
        try {
            DisplayOptions o;
            o.mode = std::getenv("CURBSIDE_TEST_WINDOWED") ? DisplayOptions::Mode::Windowed : DisplayOptions::Mode::Offscreen;
            o.width = m_width;
            o.height = m_height;
            o.fpsCap = 0;
            display = std::make_unique<Display>(o);
            renderer = std::make_unique<Renderer>(*display);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen GL context: " << e.what();
        }
        rt.addSystem(renderer.get());
    }

    void TearDown() override {
        rt.shutdown();
        if (renderer) rt.removeSystem(renderer.get());
        renderer.reset();
        display.reset();
        Quality::setLevel(2);
    }

    /// Loads scene JSON as the active scene.
    void load(const std::string& json) { rt.replaceScene(instantiateScene(*parseSceneText(json, "test.json"), "t")); }

    /// Steps one frame and returns what it drew.
    FrameImage frame() {
        rt.step();
        return renderer->capture();
    }

    int m_width = kW, m_height = kH; ///< window size; a derived fixture may change it
    Runtime rt;
    std::unique_ptr<Display> display;
    std::unique_ptr<Renderer> renderer;
};

/// Channel C (0 red .. 2 blue) of the pixel at (X, Y) of IMG, as 0..255.
inline int channel(const FrameImage& img, int x, int y, int c) { return img.at(x, y)[c]; }

} // namespace eng::test
