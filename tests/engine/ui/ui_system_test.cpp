// Button presses, headless: which button a press at a window pixel reaches, and which ones
// take none. Layout is the UI space scaled by window height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

using namespace eng;

namespace {
// Screen size and input are static state shared by all tests in the program, so the fixture resets
// them both before and after each test. Tests load a scene from JSON text, press at window pixels
// through pressAt, and compare the button reached with the names recorded in pressed.
class UiPresses : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.console().setEcho(false);
        // At 1280 x 720 one UI unit is one pixel, so the tests can add UI offsets straight to the
        // screen centre, 640, 360.
        UiLayout::setScreenSize(1280, 720);
        Input::reset();
    }
    void TearDown() override {
        UiLayout::setScreenSize(1280, 720);
        Input::reset();
    }

    /// Loads OBJECTS and makes every button record its object's name when pressed.
    void load(const std::string& objects) {
        // Replaces the whole scene, so a test may call load repeatedly, but object and component
        // pointers from the earlier scene must not be kept.
        rt.replaceScene(
            instantiateScene(*parseSceneText(R"({"objects": [)" + objects + "]}", "ui.json"), "ui"));
        for (Component* c : rt.activeScene()->allComponents())
            if (auto* b = dynamic_cast<Button*>(c))
                b->onClick = [this, b] { pressed.push_back(b->object().name()); };
    }
    // Returns the button that took the press, while pressed tells whether its onClick ran. The two
    // differ for a button that is not interactable. The list is cleared first, so it describes
    // this press alone.
    std::string pressAt(float x, float y) {
        pressed.clear();
        Button* b = UiSystem::pressAt({x, y});
        return b ? b->object().name() : "";
    }

    Runtime rt;
    std::vector<std::string> pressed;
};

// Position and size are pasted in as JSON text. The extra text lands inside the Button component
// right after its type, so it must begin with a comma.
std::string button(const std::string& name, const std::string& pos, const std::string& size = "[200, 100]",
                   const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": )" + pos +
           R"(, "components": [{"type": "Image", "size": )" + size + R"(}, {"type": "Button")" + extra +
           "}]}";
}

// Children is a comma-separated list of objects without the brackets; an empty string gives a
// canvas with no children.
std::string canvas(const std::string& name, int sortOrder, const std::string& children) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "sortOrder": )" +
           std::to_string(sortOrder) + R"(}], "children": [)" + children + "]}";
}
} // namespace

TEST_F(UiPresses, PressReachesTheButtonUnderThePointerAndRunsIt) {
    load(canvas("C", 0, button("Play", "[0, 0, 0]") + "," + button("Quit", "[400, -200, 0]")));
    // UI (0, 0) is the screen centre; (400, -200) is 400 right and 200 down of it.
    EXPECT_EQ(pressAt(640, 360), "Play");
    EXPECT_EQ(pressed, std::vector<std::string>{"Play"});
    EXPECT_EQ(pressAt(1040, 560), "Quit");
    // The 200 x 100 button reaches 100 pixels sideways and 50 up and down from (640, 360), so its
    // edges are at x 740 and y 410. One pixel inside hits, and x 741 in the next check misses.
    EXPECT_EQ(pressAt(739, 409), "Play") << "inside, near the bottom-right corner";
    EXPECT_EQ(pressAt(741, 360), "");
    EXPECT_TRUE(pressed.empty()) << "a miss presses nothing";
}

TEST_F(UiPresses, TopmostButtonWins) {
    struct Case {
        const char* what;
        std::string objects;
        std::string winner;
    };
    // A spans x 540 to 740 and B spans 590 to 790, so the press at x 660 lies on both and only the
    // drawing order decides.
    std::string a = button("A", "[0, 0, 0]"), b = button("B", "[50, 0, 0]");
    Case cases[] = {
        {"later sibling on one canvas", canvas("C", 0, a + "," + b), "B"},
        {"child drawn after its parent",
         canvas("C", 0,
                R"({"name": "A", "components": [{"type": "Image", "size": [400, 400]},
            {"type": "Button"}], "children": [)" +
                    b + "]}"),
         "B"},
        {"higher sort order, earlier in the file", canvas("Hi", 3, a) + "," + canvas("Lo", 1, b), "A"},
        {"equal sort order: the later canvas", canvas("First", 2, a) + "," + canvas("Second", 2, b), "B"},
    };
    for (const Case& c : cases) {
        load(c.objects);
        EXPECT_EQ(pressAt(660, 360), c.winner) << c.what;
        // Exactly one name proves that the covered button did not run as well.
        EXPECT_EQ(pressed, std::vector<std::string>{c.winner}) << c.what;
    }
}

TEST_F(UiPresses, HiddenButtonsTakeNoPressAndLetItThroughToTheOnesBelow) {
    load(canvas("Lo", 0, button("Below", "[0, 0, 0]")) + "," +
         canvas("Hi", 1, R"({"name": "Panel", "children": [)" + button("Above", "[0, 0, 0]") + "]}"));
    EXPECT_EQ(pressAt(640, 360), "Above");
    rt.findPath("Hi/Panel")->setActive(false);
    EXPECT_EQ(pressAt(640, 360), "Below") << "inactive parent object";
    // The panel is switched back on first, so that the disabled canvas is the only thing hiding
    // Above in the next check.
    rt.findPath("Hi/Panel")->setActive(true);
    rt.findPath("Hi")->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(pressAt(640, 360), "Below") << "disabled canvas";
    // The upper canvas is still disabled here, so with this button off as well nothing is left to
    // take the press.
    rt.findPath("Lo/Below")->getComponent<Button>()->setEnabled(false);
    EXPECT_EQ(pressAt(640, 360), "") << "disabled button component";
}

TEST_F(UiPresses, ButtonOutsideAnyCanvasIsNeverPressed) {
    // The rectangle would be under the pointer, but a button needs a canvas above it in the
    // hierarchy to be reached.
    load(button("Loose", "[0, 0, 0]"));
    EXPECT_EQ(pressAt(640, 360), "");
}

TEST_F(UiPresses, NonInteractableButtonSwallowsThePressWithoutRunning) {
    load(canvas("C", 0,
                button("Below", "[0, 0, 0]") + "," +
                    button("Locked", "[0, 0, 0]", "[200, 100]", R"(, "interactable": false)")));
    // Locked lies exactly over Below. Its name comes back because it took the press, yet pressed
    // stays empty: neither its own handler nor the one underneath ran.
    EXPECT_EQ(pressAt(640, 360), "Locked");
    EXPECT_TRUE(pressed.empty());
}

TEST_F(UiPresses, LabelRectangleCountsAndImagesThatAreNoRaycastTargetDoNot) {
    load(canvas("C", 0,
                R"({"name": "Text", "components": [{"type": "Label", "text": "Next", "size": [300, 60]},
        {"type": "Button"}]}, {"name": "Ghost", "position": [0, 200, 0], "components": [{"type": "Image",
        "raycastTarget": false}, {"type": "Button"}]})"));
    // The label is 300 x 60, reaching 150 across and 30 up and down, so an offset of 140, 25 is
    // just inside its corner.
    EXPECT_EQ(pressAt(640 + 140, 360 + 25), "Text");
    // Position y counts upwards while pixels count downwards, so Ghost at y 200 is centred on
    // pixel row 160. The press is on its centre and still misses.
    EXPECT_EQ(pressAt(640, 160), "");
}

TEST_F(UiPresses, ScaleRotationAndWindowHeightShapeTheRectangle) {
    load(canvas("C", 0,
                R"({"name": "Big", "scale": [2, 1, 1], "components": [{"type": "Image", "size": [200, 100]},
        {"type": "Button"}]}, {"name": "Turned", "position": [-400, 0, 0], "euler": [0, 0, 90],
        "components": [{"type": "Image", "size": [200, 20]}, {"type": "Button"}]})"));
    EXPECT_EQ(pressAt(640 + 190, 360), "Big") << "scale 2 doubles the width";
    // Turned a quarter: 20 wide and 200 high on screen.
    EXPECT_EQ(pressAt(240, 360 - 90), "Turned");
    // Without the rotation the box would reach 100 pixels to each side and take this press;
    // turned, it reaches only 10.
    EXPECT_EQ(pressAt(240 + 50, 360), "");
    // At 1920 x 1080 a UI unit is 1.5 pixels: Big spans 960 +- 300.
    UiLayout::setScreenSize(1920, 1080);
    EXPECT_EQ(pressAt(960 + 290, 540), "Big");
    EXPECT_EQ(pressAt(960 + 310, 540), "");
}

// With a worldCamera the canvas measures positions and sizes in world units, and the camera's view
// maps them to pixels.
TEST_F(UiPresses, WorldCanvasPlacesElementsInWorldUnitsThroughItsOrthographicCamera) {
    // The camera sees y -1.2 .. 7.2 (centre 3): 720 pixels over 8.4 world units.
    load(R"({"name": "UiCam", "position": [2, 3, -10], "components": [{"type": "Camera", "orthographic": true,
        "orthographicSize": 4.2, "depth": -1}]},
        {"name": "W", "components": [{"type": "Canvas", "worldCamera": "UiCam"}], "children": [
          {"name": "Top", "position": [2, 6.7, 0], "components": [{"type": "Image", "size": [4, 0.5]}, {"type": "Button"}]},
          {"name": "Page", "components": [{"type": "Canvas"}], "children": [
            {"name": "Off", "position": [2, -2.478, 0], "components": [{"type": "Image", "size": [4, 0.5]}, {"type": "Button"}]}]}]})");
    // orthographicSize is half the view height, so 4.2 gives 8.4 units over 720 pixels, about 85.7
    // pixels per unit.
    float ppu = 720 / 8.4f;
    // Top is 3.7 units above the camera's centre, which is about 317 pixels, so its row is near
    // 43.
    float topY = 360 - (6.7f - 3) * ppu;
    // Camera and element both have x 2, so the element is centred on pixel 640. It reaches 2 units
    // each way: 1.9 hits and 2.1 misses.
    EXPECT_EQ(pressAt(640 + 1.9f * ppu, topY), "Top");
    EXPECT_EQ(pressAt(640 + 2.1f * ppu, topY), "") << "4 world units wide";
    EXPECT_FLOAT_EQ(UiLayout::frameOf(*rt.findPath("W/Page/Off"), 1280, 720).pixelsPerUnit, ppu)
        << "nested canvases share the root's frame";
    // Off is 5.478 units below the view centre, so its middle is near row 829 and its top edge
    // near 808, past the 720 bottom.
    Rect off = UiLayout::screenRect(*rt.findPath("W/Page/Off"), 1280, 720);
    EXPECT_GT(off.y, 720) << "an exit target below the view is off screen";
    // A wider window shows more world horizontally; heights keep their place.
    UiLayout::setScreenSize(2560, 1080);
    // Height alone sets the scale, now 1080 / 8.4 or about 128.6 pixels per unit.
    EXPECT_EQ(pressAt(1280 + 1.9f * 1080 / 8.4f, 540 - 3.7f * 1080 / 8.4f), "Top");
}

TEST_F(UiPresses, NarrowAndWideWindowsKeepElementsWholeAndAnchoredToTheirEdges) {
    // A panel at the top left with a button inside it, a full-screen backdrop.
    load(canvas("C", 0, R"({"name": "Shade", "components": [{"type": "Image", "size": [1280, 720]}]},
        {"name": "Panel", "position": [-540, 310, 0], "components": [{"type": "Image", "size": [200, 100]}],
         "children": [{"name": "Inside", "position": [50, 0, 0], "components": [{"type": "Image", "size": [40, 40]},
                       {"type": "Button"}]}]})"));
    // Takes the window size as arguments and leaves the shared screen size alone, which is why
    // that must be set separately before pressAt below.
    auto rect = [&](const char* p, int w, int h) { return UiLayout::screenRect(*rt.findPath(p), w, h); };
    // 4:3, 800 x 600: sizes by 800 / 1280; the panel's place by 0.625 across and 600 / 720 up.
    Rect panel = rect("C/Panel", 800, 600);
    EXPECT_FLOAT_EQ(panel.width, 125);
    EXPECT_FLOAT_EQ(panel.x + panel.width / 2, 400 - 540 * 0.625f);
    EXPECT_NEAR(panel.y + panel.height / 2, 300 - 310 * (600 / 720.0f), 1e-3f);
    // The panel's left edge is exactly 0 here: its centre is at 62.5 and half its width is 62.5.
    EXPECT_GE(panel.x, 0) << "whole on the screen";
    Rect inside = rect("C/Panel/Inside", 800, 600);
    // The child's offset scales with the panel's size, 0.625 on both axes, not with the separate
    // factors that place the panel in the window.
    EXPECT_FLOAT_EQ(inside.x + inside.width / 2 - (panel.x + panel.width / 2), 50 * 0.625f)
        << "children keep their offset";
    UiLayout::setScreenSize(800, 600);
    EXPECT_EQ(pressAt(inside.x + 2, inside.y + 2), "Inside") << "presses land where it is drawn";
    // Scaling by 0.625 alone would make the backdrop 800 x 450 and leave bands above and below, so
    // an element filling the reference screen has to grow until it covers both directions.
    Rect shade = rect("C/Shade", 800, 600);
    EXPECT_LE(shade.x, 0);
    EXPECT_LE(shade.y, 0);
    EXPECT_GE(shade.x + shade.width, 800);
    EXPECT_GE(shade.y + shade.height, 600) << "a backdrop covers the window";
    // 21:9: the panel goes out toward the left edge, at its height's size.
    Rect wide = rect("C/Panel", 2560, 1080);
    EXPECT_FLOAT_EQ(wide.width, 300);
    // Places spread by 2560 / 1280 = 2 while sizes grow by only 1080 / 720 = 1.5, so the centre
    // lands at 200 and the left edge at 50.
    EXPECT_FLOAT_EQ(wide.x + wide.width / 2, 1280 - 540 * 2.0f);
}

TEST_F(UiPresses, PollInputPressesOnlyWhenThePointerWentDown) {
    load(canvas("C", 0, button("Play", "[0, 0, 0]")));
    UiSystem ui;
    Input::setPointer({640, 360}, true);
    ui.pollInput();
    EXPECT_EQ(pressed.size(), 1u);
    // Ends the frame in which the pointer went down. The pointer stays held, but the second poll
    // no longer sees a new press.
    Input::beginFrame();
    ui.pollInput();
    EXPECT_EQ(pressed.size(), 1u) << "held, not pressed again";
}

TEST_F(UiPresses, APressOnASliderTrackSetsItAndADragAlongItFollowsThePointer) {
    // A 200 x 16 track at the screen centre (x 540 .. 740), a button over its right end.
    load(canvas("C", 0,
                R"({"name": "Volume", "components": [{"type": "Image", "size": [200, 16]},
                    {"type": "Slider", "trackWidth": 200, "fill": "C/Volume/Fill"}],
                    "children": [{"name": "Fill", "components": [{"type": "Image", "size": [200, 16]}]}]},)" +
                    button("Over", "[90, 0, 0]", "[20, 20]")));
    auto* slider = rt.findPath("C/Volume")->getComponent<Slider>();
    std::vector<float> changes;
    slider->onChange = [&](float v) { changes.push_back(v); };
    UiSystem ui;
    rt.addSystem(&ui);
    // The order matters: the pointer is set before the step so the systems see its change, and
    // beginFrame then clears that change so the next call with held true is a drag, not a new
    // press.
    auto pointer = [&](float x, float y, bool held) { // one frame of the game
        Input::setPointer({x, y}, held);
        rt.step();
        Input::beginFrame();
    };
    // The value is the distance along the track over its width: (590 - 540) / 200 = 0.25.
    pointer(590, 360, true); // a quarter along
    EXPECT_FLOAT_EQ(slider->value, 0.25f);
    pointer(690, 380, true); // along, and off the track's height: the drag holds
    EXPECT_FLOAT_EQ(slider->value, 0.75f);
    // Holding still must not call onChange again, as the list of three changes below checks.
    pointer(690, 380, true);
    // Pixel 900 would give 1.8, so the value is clamped to 1.
    pointer(900, 360, true); // past the end
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
    pointer(560, 360, false); // let go
    pointer(560, 360, false);
    EXPECT_FLOAT_EQ(slider->value, 1.0f) << "the pointer let go";
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f})) << "one change per move";
    // The object named by fill is scaled in x by the value, so a full slider shows it at its whole
    // width.
    EXPECT_FLOAT_EQ(rt.findPath("C/Volume/Fill")->localScale().x, 1.0f);

    struct Press {
        float x, y;
        float value; ///< the slider's level after the press
        const char* what;
    } presses[] = {
        {640, 340, 0.5f, "20 px above a 16 px track: a finger's height still takes it"},
        {560, 330, 0.5f, "30 px above: missed"},
        {730, 360, 0.5f, "the button over the track takes the press"},
        {540, 360, 0.0f, "the left end"},
    };
    // The slider's value carries over from row to row, so the order counts: the two middle rows
    // expect the 0.5 left by the first. Each press is released again so that no drag runs into the
    // next row.
    for (const Press& p : presses) {
        pointer(p.x, p.y, true);
        pointer(p.x, p.y, false);
        EXPECT_FLOAT_EQ(slider->value, p.value) << p.what;
    }
    EXPECT_EQ(pressed, std::vector<std::string>{"Over"});

    // A slider that goes away while held lets go of the pointer.
    pointer(600, 360, true);
    ASSERT_EQ(Slider::dragged(), slider);
    rt.findPath("C/Volume")->setActive(false);
    pointer(700, 360, true);
    EXPECT_EQ(Slider::dragged(), nullptr);
    EXPECT_FLOAT_EQ(slider->value, 0.3f);
    // The runtime belongs to the fixture and outlives the local ui, so the system must be taken
    // out before ui is destroyed.
    rt.removeSystem(&ui);
}

TEST_F(UiPresses, FindButtonNamesAnActiveObjectWithAButton) {
    load(canvas("C", 0,
                R"({"name": "Retry", "components": [{"type": "Image"}]},)" + button("Retry", "[0, 0, 0]") +
                    "," + button("Hidden", "[0, 0, 0]")));
    rt.findPath("C/Hidden")->setActive(false);
    Button* b = UiSystem::findButton("Retry");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->object().getComponent<Button>(), b)
        << "the object with the button, not the first of that name";
    // A button on an inactive object is treated as not found, and so is an unknown name: both give
    // null.
    EXPECT_EQ(UiSystem::findButton("Hidden"), nullptr);
    EXPECT_EQ(UiSystem::findButton("Nobody"), nullptr);
}

TEST(UiLayoutMath, ScreenTextureRectangleUsesNormalisedPositionAndPixelInset) {
    Runtime rt;
    // The scene is never made the runtime's active one; screenRect works from the object and the
    // window size it is given.
    auto scene = instantiateScene(*parseSceneText(R"({"objects": [{"name": "T", "position": [0.5, 0.25, 0],
        "components": [{"type": "ScreenTexture", "insetX": -100, "insetY": -50, "insetWidth": 200, "insetHeight": 100}]}]})",
                                                  "st.json"),
                                  "st");
    // Bottom-left based: left 640 - 100, bottom 180 - 50; from the top: 720 - 230 = 490.
    Rect r = UiLayout::screenRect(*scene->findPath("T"), 1280, 720);
    EXPECT_FLOAT_EQ(r.x, 540);
    EXPECT_FLOAT_EQ(r.y, 490);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 100);
}
