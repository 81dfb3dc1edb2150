// Textures the scene on screen cannot draw let go of their GPU copy once a new scene has
// settled, and come back exact when drawn again: flat pictures unpacked from the pixels read
// back, noisy ones painted again. What the scene's static batches draw stays, in view or not.
#include "tests/engine/render/offscreen_fixture.h"

#include <atomic>
#include <vector>

#include "engine/render/texture_library.h"
#include "engine/render/texture_residency.h"

using namespace eng;
using eng::test::OffscreenRender;

namespace {

std::atomic<int> g_panelPaints{0}, g_grainPaints{0};

const int kRegistered = [] {
    TextureLibrary::add("residency-panel", [] {
        ++g_panelPaints;
        TextureImage img;
        img.width = img.height = 64;
        for (int i = 0; i < 64 * 64; ++i) {
            uint8_t shade = i < 64 * 32 ? 60 : 220;
            img.rgba.insert(img.rgba.end(), {shade, 90, shade, 255});
        }
        return img;
    });
    TextureLibrary::add("residency-grain", [] {
        ++g_grainPaints;
        TextureImage img;
        img.width = img.height = 64;
        uint32_t seed = 5;
        for (int i = 0; i < 64 * 64; ++i) {
            seed = seed * 1664525u + 1013904223u;
            uint8_t v = static_cast<uint8_t>(seed >> 24);
            img.rgba.insert(img.rgba.end(), {v, static_cast<uint8_t>(255 - v), 128, 255});
        }
        return img;
    });
    TextureLibrary::add("residency-static", [] {
        TextureImage img;
        img.width = img.height = 16;
        img.rgba.assign(16 * 16 * 4, 200);
        return img;
    });
    return 0;
}();

std::string texturedBox(const std::string& name, const std::string& pos, const std::string& texture,
                        bool isStatic) {
    return R"({"name": ")" + name + R"(", "position": )" + pos +
           R"(, "scale": [1.5, 1.5, 1.5], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 1, 1], "texture": ")" +
           texture + R"(", "static": )" + (isStatic ? "true" : "false") + "}]}";
}

std::string withCamera(const std::string& objects) {
    return R"({"objects": [
      {"name": "Cam", "position": [0, 0, -5], "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1]}]},
      {"name": "Sun", "components": [{"type": "Light", "color": [1, 1, 1], "intensity": 0.5, "ambient": [0.4, 0.4, 0.4]}]},
      )" + objects +
           "]}";
}

} // namespace

TEST_F(OffscreenRender, TexturesNoSceneOnScreenDrawsLetGoAndComeBackExact) {
    const std::string first = withCamera(texturedBox("Panel", "[-2.2, 0, 0]", "residency-panel", false) +
                                         "," + texturedBox("Front", "[0, 0, 0]", "residency-static", true) +
                                         "," + texturedBox("Grain", "[2.2, 0, 0]", "residency-grain", false));
    load(first);
    for (int i = 0; i < 4; ++i)
        frame();
    TextureLibrary::waitUntilPrepared();
    FrameImage before = frame();
    long long both = renderer->stats().textureBytes;
    auto lit = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < before.height; ++y)
            for (int x = x0; x < x1; ++x)
                n += before.at(x, y)[0] + before.at(x, y)[1] > 0;
        return n;
    };
    ASSERT_GT(lit(0, kW / 3), 100) << "the panel box is not in view";
    ASSERT_GT(lit(2 * kW / 3, kW), 100) << "the grain box is not in view";
    int panelPaints = g_panelPaints, grainPaints = g_grainPaints;

    // The next scene has one static box with the first one's static texture, behind the camera.
    load(withCamera(texturedBox("Behind", "[0, 0, -60]", "residency-static", true)));
    frame();
    EXPECT_EQ(renderer->stats().textureBytes, both)
        << "the scene before keeps its textures until this one settles";
    for (long long i = 1; i < TextureResidency::kSceneSettleFrames; ++i)
        frame();
    long long settled = renderer->stats().textureBytes;
    EXPECT_GT(settled, 0) << "a static batch out of view keeps its texture";
    EXPECT_LT(settled, both);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(renderer->stats().textureBytes, settled);

    // Back to the first scene: the same picture, the flat texture unpacked, the noisy one painted.
    load(first);
    FrameImage after = frame();
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    EXPECT_TRUE(after.rgba == before.rgba) << "a texture came back different";
    EXPECT_EQ(g_panelPaints.load(), panelPaints) << "a flat picture was painted again";
    EXPECT_EQ(g_grainPaints.load(), grainPaints + 1);
}
