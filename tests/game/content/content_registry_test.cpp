// registerAll(): every texture, sprite and sound name the game uses resolves, and every
// generator expands through the scene reader (and instantiates when its components exist).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_library.h"
#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/render/texture_library.h"
#include "game/content/content.h"

using namespace curbside::content;
using nlohmann::json;

namespace {

// Checks the game's registered content end to end. The suite registers everything once, then the
// tests look up the names listed here in the static texture and sound libraries, and feed
// generator entries as JSON text to the scene reader. Good entries must parse and then instantiate
// under a runtime, while bad ones must already fail in the parser with a message that helps to
// find them.
const char* kTextures[] = {
    "parkroot1",
    "parkroot2",
    "parkroot3",
    "parkroot4",
    "parkroot5",
    "parkrootempty",
    "bluepark",
    "greenpark",
    "yellowpark",
    "whitepark",
    "asphalt",
    "road_dash",
    "road_crosswalk",
    "road_stopline",
    "kerb",
    "pavement",
    "grass",
    "facade_stone",
    "facade_office",
    "facade_brick",
    "facade_plaster",
    "facade_warehouse",
    "facade_industrial",
    "facade_flats",
    "facade_warehouse_glow",
    "facade_warehouse_night",
    "shop1",
    "roof",
    "brick",
    "wall",
    "barrier_stripes",
    "cone",
    "foliage",
    "splash_bg",
    "logo_curbside",
    "loading_bg",
    "wait_dot_ring",
    "wait_dot_bg",
    "done_bg",
    "done_dots",
    "done_mark",
    "help1",
    "help2",
    "help3",
    "help4",
    "help5",
    "help6",
    "help7",
    "help8",
    "help9",
    "help_bg",
    "hud_panel",
    "icon_clock",
    "icon_hits",
    "btn_pause",
    "ui_wheel",
    "ui_pedal_gas",
    "ui_pedal_brake",
    "title_welldone",
    "title_timeisup",
    "title_youcrashed",
    "btn_nextlevel",
    "btn_tryagain",
    "btn_home",
    "btn_replay",
    "btn_share",
    "panel_results",
    "star_on",
    "star_off",
    "coin",
    "yourpic1",
    "yourpic2",
    "yourpic3",
    "yourpic4",
    "yourpic5",
    "yourpic6",
    "yourpic7",
    "yourpic8",
    "yourpic9",
    "yourpic10",
    "share_earn_panel",
    "panel_pause",
    "btn_resume",
    "btn_restart",
    "btn_play",
    "btn_next_arrow",
    "btn_prev_arrow",
    "panel_stage",
    "stage_num_bg",
    "sound_on_green",
    "sound_on_gray",
    "sound_off_green",
    "sound_off_gray",
    "quality_high_green",
    "quality_high_gray",
    "quality_mid_green",
    "quality_mid_gray",
    "quality_low_green",
    "quality_low_gray",
    "btn_green",
    "btn_blue",
    "btn_red",
    "panel_dark",
    "white",
    "dim",
};

const char* kSounds[] = {"music_ingame",  "music_menu",        "sfx_crash", "sfx_hint", "sfx_popup",
                         "sfx_levelfail", "sfx_levelcomplete", "sfx_click", "sfx_coin", "engine_loop"};

// Set up once per suite rather than per test, so the tests share the registered libraries. This
// relies on registerAll() being repeatable, which RegisteringTwiceChangesNothing checks.
class ContentRegistry : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerAll(); }
};

} // namespace

TEST_F(ContentRegistry, EveryTextureNameResolvesToAnImage) {
    for (const char* name : kTextures) {
        ASSERT_TRUE(eng::TextureLibrary::has(name)) << name;
        const eng::TextureImage* img = eng::TextureLibrary::image(name);
        // Fatal, because the checks below dereference the pointer.
        ASSERT_NE(img, nullptr) << name;
        EXPECT_GE(img->width, 1) << name;
        EXPECT_LE(img->width, 512) << name;
        EXPECT_LE(img->height, 512) << name;
        // Four values per pixel with no row padding: a 512 by 512 image must hold 1,048,576. The
        // cast makes the product size_t before it is compared with size().
        EXPECT_EQ(img->rgba.size(), size_t(img->width) * img->height * 4) << name;
    }
}

TEST_F(ContentRegistry, EverySoundNameResolves) {
    // Non-fatal, so one run reports every missing sound.
    for (const char* name : kSounds)
        EXPECT_TRUE(eng::AudioLibrary::has(name)) << name;
}

TEST_F(ContentRegistry, RegisteringTwiceChangesNothing) {
    // Plain auto takes a copy of the list, so the later comparison is against a snapshot and not
    // against the library's current state.
    auto before = eng::TextureLibrary::names();
    const eng::TextureImage* img = eng::TextureLibrary::image("help3");
    registerAll();
    EXPECT_EQ(eng::TextureLibrary::names(), before);
    // Compares addresses, not pixels: a repainted but identical image stored elsewhere would still
    // fail, since earlier holders of the pointer would be left behind.
    EXPECT_EQ(eng::TextureLibrary::image("help3"), img) << "a second call must not replace painted textures";
}

TEST_F(ContentRegistry, GeneratorsExpandAndBuildScenes) {
    std::vector<json> entries = {
        {{"generate", "citySet"}, {"variant", 1}},
        {{"generate", "citySet"}, {"variant", 2}, {"name", "Harbour"}},
        {{"generate", "staticCar"},
         {"name", "Parked"},
         {"position", {960, -0.25, 500}},
         {"yaw", 90},
         {"model", 4}},
        {{"generate", "cone"}, {"name", "C"}, {"position", {960, -0.25, 500}}},
        {{"generate", "barrier"}, {"name", "B"}, {"position", {960, -0.25, 500}}, {"yaw", 90}, {"length", 3}},
    };
    for (int level = 1; level <= 15; ++level)
        entries.push_back({{"generate", "levelProps"}, {"level", level}});
    // Names run from car1 to car10. With the 5 entries above and the 15 levels, 30 entries are
    // tried.
    for (int car = 1; car <= 10; ++car)
        entries.push_back({{"generate", "playerCar"},
                           {"index", car},
                           {"name", "car" + std::to_string(car)},
                           {"position", {985.35, 0.88, 493.11}},
                           {"yaw", 270}});
    for (auto& e : entries) {
        std::shared_ptr<eng::SceneDocument> doc;
        // Nests the entry as a child of a plain object, so expansion is exercised below the top
        // level; the parameter test covers top-level entries. json::array is spelled out because a
        // one-element brace list can be read as a copy of that element.
        std::string text =
            json{{"objects", json::array({{{"name", "Group"}, {"children", json::array({e})}}})}}.dump();
        // Fatal, because doc would stay null after a throw and is dereferenced below.
        ASSERT_NO_THROW(doc = eng::parseSceneText(text, "generated.json")) << e.dump();
        // Every component the entries name exists, so the scene must build.
        eng::Runtime rt;
        try {
            auto scene = eng::instantiateScene(*doc, "t");
            ASSERT_NE(scene, nullptr);
        } catch (const eng::SceneFileError& err) {
            // Non-fatal, so the remaining entries still run, and the dump tells which one failed.
            ADD_FAILURE() << e.dump() << ": " << err.what();
        }
    }
}

TEST_F(ContentRegistry, GeneratorParametersAreChecked) {
    struct Case {
        json entry;
        // Text the error must contain. For the misspelt key it is "varient" itself, so complaining
        // only about a missing "variant" would not pass.
        std::string mentions;
    } cases[] = {
        {{{"generate", "citySet"}, {"variant", 3}}, "variant"},
        {{{"generate", "citySet"}, {"varient", 1}}, "varient"},
        {{{"generate", "playerCar"}, {"index", 11}}, "index"},
        {{{"generate", "playerCar"}, {"index", 2}, {"position", {1, 2}}}, "position"},
        {{{"generate", "levelProps"}, {"level", 0}}, "level"},
        {{{"generate", "levelProps"}, {"level", "one"}}, "level"},
        {{{"generate", "barrier"}, {"length", 100}}, "length"},
        {{{"generate", "staticCar"}, {"color", {1, 0}}}, "color"},
    };
    for (auto& c : cases) {
        std::string text = json{{"objects", json::array({c.entry})}}.dump();
        try {
            // Only parses and builds no scene, so a bad parameter has to be refused during
            // expansion. Limits are probed just outside the range used above, such as index 11 or
            // level 0, along with wrong types and arrays that are too short.
            eng::parseSceneText(text, "scenes/bad.json");
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "no error for " << c.entry.dump();
        } catch (const eng::SceneFileError& err) {
            std::string msg = err.what();
            // The message must carry the name given to the parser, so an author knows which scene
            // file to open.
            EXPECT_NE(msg.find("scenes/bad.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
        }
    }
}
