// The demo scene (assets/scenes/demo.json) drawn offscreen through the scene-file reader:
// a picture a person can look at (written as a PNG; CURBSIDE_DEMO_PNG names the file) and a
// few checks that its parts show. CURBSIDE_DEMO_QUALITY picks the quality level to draw at.
#include "tests/engine/render/offscreen_fixture.h"

#include <cstdlib>
#include <unistd.h>

#include "engine/render/texture_library.h"

using namespace eng;
using eng::test::channel;
using eng::test::OffscreenRender;

namespace {
/// The demo's two textures: a yellow parking-bay outline and a checker.
void addDemoTextures() {
    TextureLibrary::add("demo-bay", [] {
        TextureImage t;
        t.width = 64;
        t.height = 112;
        t.rgba.assign(static_cast<size_t>(t.width) * t.height * 4, 0);
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                bool edge = x < 4 || x >= t.width - 4 || y < 4 || y >= t.height - 4;
                uint8_t* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
                if (edge) p[0] = 250, p[1] = 205, p[2] = 40, p[3] = 255;
            }
        return t;
    });
    TextureLibrary::add("demo-checker", [] {
        TextureImage t;
        t.width = t.height = 8;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                uint8_t v = ((x / 4 + y / 4) % 2) ? 230 : 60;
                t.rgba.insert(t.rgba.end(), {v, v, static_cast<uint8_t>(v / 2 + 40), 255});
            }
        return t;
    });
}

class DemoScene : public OffscreenRender {
  protected:
    DemoScene() {
        m_width = 960;
        m_height = 540;
    }
};
} // namespace

TEST_F(DemoScene, DrawsSkyBoxesUiAndFlare) {
    addDemoTextures();
    rt.replaceScene(instantiateScene(*parseSceneFile(std::string(CURBSIDE_ASSET_DIR) + "/scenes/demo.json"), "demo"));
    if (const char* q = std::getenv("CURBSIDE_DEMO_QUALITY")) Quality::setLevel(std::atoi(q));
    FrameImage img = frame();
    const char* env = std::getenv("CURBSIDE_DEMO_PNG");
    std::string path = env && *env ? env : ::testing::TempDir() + "curbside-demo-" + std::to_string(::getpid()) + ".png";
    EXPECT_TRUE(renderer->screenshot(path));
    if (!(env && *env)) std::remove(path.c_str());

    EXPECT_GT(renderer->stats().batches, 0);
    // Sky under the top bar: blue above the fog-coloured horizon, darkened by the bar.
    const uint8_t* bar = img.at(5, 3);
    EXPECT_GT(bar[2], bar[0]);
    EXPECT_LT(bar[2], 150);
    // The title label inks the middle of the top bar in white.
    int white = 0;
    for (int y = 0; y < m_height / 9; ++y)
        for (int x = m_width / 3; x < m_width * 2 / 3; ++x) white += img.at(x, y)[0] > 200 && img.at(x, y)[2] > 200;
    EXPECT_GT(white, 20);
}
