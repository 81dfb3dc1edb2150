// UI drawn offscreen over the 3D scene: alpha blending of faded images, text inside its
// label's rectangle, canvas sort order, hidden canvases, screen textures and GUI labels.
#include "tests/engine/render/offscreen_fixture.h"

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_layout.h"

using namespace eng;
using eng::test::channel;
using eng::test::OffscreenRender;

namespace {
/// A camera clearing to blue and UI OBJECTS under one canvas.
std::string uiScene(const std::string& canvasChildren, const std::string& more = "") {
    return R"({"objects": [
      {"name": "Cam", "components": [{"type": "Camera", "clearColor": [0, 0, 1, 1]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
           canvasChildren + "]}" + (more.empty() ? "" : ",") + more + "]}";
}

/// Pixels in [X0, X1) x [Y0, Y1) of IMG that are not the blue background.
int inkIn(const FrameImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x)
            if (img.at(x, y)[0] > 40) ++n;
    return n;
}

class GuiProbe : public Component {
  public:
    void onGui() override { Gui::label(10, 10, 200, 40, "FPS 60", {1, 1, 1, 1}, 20); }
};
} // namespace

TEST_F(OffscreenRender, HalfFadedImageBlendsOverTheBackground) {
    load(uiScene(R"({"name": "Fade", "components": [{"type": "Image", "color": [1, 0, 0, 0.5], "size": [4000, 4000]}]})"));
    FrameImage img = frame();
    EXPECT_NEAR(channel(img, 10, 10, 0), 128, 2);
    EXPECT_NEAR(channel(img, 10, 10, 2), 127, 2);
    EXPECT_EQ(img.at(10, 10)[3], 255);
}

TEST_F(OffscreenRender, ImageSitsAtItsUiPositionScaledByWindowHeight) {
    // 180 pixels high: one UI unit is a quarter pixel. A 200 x 200 image at (-320, 180) covers
    // 50 x 50 pixels centred 80 px left and 45 px up of the screen centre.
    load(uiScene(R"({"name": "Red", "position": [-320, 180, 0],
                     "components": [{"type": "Image", "color": [1, 0, 0, 1], "size": [200, 200]}]})"));
    FrameImage img = frame();
    int cx = kW / 2 - 80, cy = kH / 2 - 45;
    EXPECT_EQ(channel(img, cx, cy, 0), 255);
    EXPECT_EQ(channel(img, cx + 23, cy - 23, 0), 255);
    EXPECT_EQ(channel(img, cx + 27, cy, 0), 0);
    EXPECT_EQ(channel(img, cx, cy + 27, 0), 0);
}

TEST_F(OffscreenRender, SpriteTextureIsDrawnTintedByTheImageColour) {
    TextureLibrary::add("test-checker", [] {
        TextureImage t;
        t.width = t.height = 2;
        t.rgba = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
        return t;
    });
    load(uiScene(R"({"name": "Pic", "components": [{"type": "Image", "sprite": "test-checker",
                     "color": [0, 1, 0, 1], "size": [720, 720]}]})"));
    FrameImage img = frame();
    // Top-left quarter is the white texel tinted green; top-right is the black texel.
    EXPECT_GT(channel(img, kW / 2 - 60, kH / 2 - 60, 1), 200);
    EXPECT_EQ(channel(img, kW / 2 - 60, kH / 2 - 60, 0), 0);
    EXPECT_LT(channel(img, kW / 2 + 60, kH / 2 - 60, 1), 40);
}

TEST_F(OffscreenRender, AnUploadedTextureKeepsDrawingWithoutItsPixelsAndANewVersionReplacesIt) {
    static int made = 0;
    made = 0;
    auto plain = [](uint8_t r, uint8_t g) {
        return [r, g] {
            ++made;
            TextureImage t;
            t.width = t.height = 2;
            for (int i = 0; i < 4; ++i) t.rgba.insert(t.rgba.end(), {r, g, 0, 255});
            return t;
        };
    };
    TextureLibrary::add("test-once", plain(255, 0));
    load(uiScene(R"({"name": "Pic", "components": [{"type": "Image", "sprite": "test-once",
                     "size": [4000, 4000]}]})"));
    for (int i = 0; i < 3; ++i) {
        FrameImage img = frame();
        EXPECT_GT(channel(img, 20, 20, 0), 200) << "frame " << i;
    }
    EXPECT_EQ(made, 1) << "the GPU's copy is drawn; the freed pixels are not made again";
    const TextureImage* again = TextureLibrary::image("test-once");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->rgba.size(), 16u) << "asked for, the pixels are made again";
    EXPECT_EQ(made, 2);

    TextureLibrary::add("test-once", plain(0, 255));
    FrameImage img = frame();
    EXPECT_LT(channel(img, 20, 20, 0), 40);
    EXPECT_GT(channel(img, 20, 20, 1), 200) << "a texture added again is uploaded again";
}

TEST_F(OffscreenRender, LabelTextInksOnlyItsRectangle) {
    load(uiScene(R"({"name": "Title", "position": [0, 0, 0], "components": [{"type": "Label", "text": "PARK HERE",
                     "fontSize": 80, "size": [800, 120], "color": [1, 1, 1, 1]}]})"));
    FrameImage img = frame();
    // The rectangle: 800 x 120 units = 200 x 30 pixels around the centre.
    int x0 = kW / 2 - 100, x1 = kW / 2 + 100, y0 = kH / 2 - 15, y1 = kH / 2 + 15;
    EXPECT_GT(inkIn(img, x0, y0, x1, y1), 150);
    EXPECT_EQ(inkIn(img, 0, 0, kW, y0 - 2) + inkIn(img, 0, y1 + 2, kW, kH), 0);
    // Centred: about as much ink left of the middle as right of it.
    int left = inkIn(img, x0, y0, kW / 2, y1), right = inkIn(img, kW / 2, y0, x1, y1);
    EXPECT_NEAR(left, right, (left + right) / 4);
}

TEST_F(OffscreenRender, TextDrawnBeforeTheGlyphAtlasGrowsInTheSameFrameStillInks) {
    // The second label brings glyphs the first did not use, so the atlas gets a new texture
    // between the two labels' quads; the first label's quads must still show.
    load(uiScene(R"({"name": "Top", "position": [0, 200, 0], "components": [{"type": "Label", "text": "LLLL",
                     "fontSize": 80, "size": [800, 120]}]},
                   {"name": "Low", "position": [0, -200, 0], "components": [{"type": "Label", "text": "WXYZ",
                     "fontSize": 80, "size": [800, 120]}]})"));
    FrameImage img = frame();
    int x0 = kW / 2 - 100, x1 = kW / 2 + 100;
    EXPECT_GT(inkIn(img, x0, kH / 2 - 65, x1, kH / 2 - 35), 100) << "the label drawn first";
    EXPECT_GT(inkIn(img, x0, kH / 2 + 35, x1, kH / 2 + 65), 100) << "the label that grew the atlas";
    for (int i = 0; i < 3; ++i)
        img = frame();
    EXPECT_GT(inkIn(img, x0, kH / 2 - 65, x1, kH / 2 - 35), 100)
        << "frames later, the replaced texture freed";
}

TEST_F(OffscreenRender, LeftAlignedLabelStartsAtTheRectangleEdge) {
    load(uiScene(R"({"name": "L", "components": [{"type": "Label", "text": "Go", "align": "left",
                     "fontSize": 80, "size": [800, 120]}]})"));
    FrameImage img = frame();
    int x0 = kW / 2 - 100;
    EXPECT_GT(inkIn(img, x0, 0, x0 + 30, kH), 20);
    EXPECT_EQ(inkIn(img, kW / 2, 0, kW, kH), 0);
}

TEST_F(OffscreenRender, HigherSortOrderCanvasDrawsOnTopAndDisabledCanvasesHide) {
    std::string under = R"({"name": "Under", "components": [{"type": "Image", "color": [1, 0, 0, 1], "size": [400, 400]}]})";
    std::string top = R"({"name": "Top", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
        {"name": "Green", "components": [{"type": "Image", "color": [0, 1, 0, 1], "size": [400, 400]}]}]})";
    // The higher canvas comes first in the file and still draws over the other.
    load(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "clearColor": [0, 0, 1, 1]}]},)" + top +
         R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + under + "]}]}");
    FrameImage img = frame();
    EXPECT_EQ(channel(img, kW / 2, kH / 2, 1), 255);
    EXPECT_EQ(channel(img, kW / 2, kH / 2, 0), 0);
    rt.find("Top")->getComponent<Canvas>()->setEnabled(false);
    img = frame();
    EXPECT_EQ(channel(img, kW / 2, kH / 2, 0), 255);
    rt.find("Under")->setActive(false);
    EXPECT_EQ(channel(frame(), kW / 2, kH / 2, 0), 0);
}

TEST_F(OffscreenRender, ScreenTextureCoversItsPixelInsetAtItsNormalisedPosition) {
    // Grey 0.5 is the texture's own colour; at the screen centre with inset (-40, -20, 80, 40).
    std::string st = R"({"name": "Legacy", "position": [0.5, 0.5, 0], "components": [{"type": "ScreenTexture",
        "color": [0.5, 0.5, 0.5, 0.5], "insetX": -40, "insetY": -20, "insetWidth": 80, "insetHeight": 40}]})";
    load(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "clearColor": [0, 0, 1, 1]}]},)" + st + "]}");
    FrameImage img = frame();
    EXPECT_EQ(channel(img, kW / 2 - 38, kH / 2 - 18, 0), 255);
    EXPECT_EQ(channel(img, kW / 2 + 42, kH / 2, 0), 0);
    EXPECT_EQ(channel(img, kW / 2, kH / 2 + 22, 0), 0);
}

TEST_F(OffscreenRender, GuiLabelsFromOnGuiAreDrawnThisFrameOnly) {
    load(uiScene(""));
    auto& probe = rt.activeScene()->createObject("Probe").addComponent<GuiProbe>();
    rt.step(); // starts the probe
    FrameImage img = frame();
    EXPECT_GT(inkIn(img, 10, 10, 210, 50), 30);
    EXPECT_TRUE(Gui::commands().empty()) << "the labels are cleared after drawing";
    probe.setEnabled(false);
    EXPECT_EQ(inkIn(frame(), 10, 10, 210, 50), 0);
}

TEST_F(OffscreenRender, WorldText3DFacesTheCamera) {
    load(R"({"objects": [{"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "clearColor": [0, 0, 1, 1]}]},
      {"name": "Sign", "position": [0, 0, 0], "euler": [0, 70, 0], "components": [{"type": "Text3D", "text": "EXIT",
       "characterSize": 2}]}]})");
    FrameImage img = frame();
    EXPECT_GT(inkIn(img, kW / 2 - 60, kH / 2 - 30, kW / 2 + 60, kH / 2 + 30), 100)
        << "turned 70 degrees, the text still reads flat to the camera";
}

TEST_F(OffscreenRender, OneColourSpriteDrawsAsItsColourTimesTheImageColour) {
    TextureLibrary::add("test-veil", [] {
        TextureImage t;
        t.width = t.height = 4;
        for (int i = 0; i < 16; ++i) t.rgba.insert(t.rgba.end(), {255, 255, 0, 128});
        return t;
    });
    load(uiScene(R"({"name": "Veil", "components": [{"type": "Image", "sprite": "test-veil",
                     "color": [1, 0, 0, 1], "size": [4000, 4000]}]})"));
    FrameImage img = frame();
    // Red (yellow times red) at half alpha over the blue background.
    EXPECT_NEAR(channel(img, 20, 20, 0), 128, 2);
    EXPECT_EQ(channel(img, 20, 20, 1), 0);
    EXPECT_NEAR(channel(img, 20, 20, 2), 127, 2);
}
