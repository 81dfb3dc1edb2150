// The settings file: one bad or missing key keeps its own default and no other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/startup/game_settings.h"
#include "tests/support/game_harness.h"

using curbside::GameSettings;

namespace {
// Writes the text to a temporary file, reads it back through GameSettings::readFile and removes
// the file, so the tests go through the real file reader. A wrong or missing key is reported on
// stderr and keeps its default, while text that is no JSON object makes the call throw. The stream
// is a temporary that closes at the end of its statement, so the text is on disk before reading
// starts.
GameSettings read(const std::string& text) {
    std::string path = curbside::test::GameHarness::tempPath("settings") + ".json";
    std::ofstream(path) << text;
    GameSettings s = GameSettings::readFile(path);
    std::filesystem::remove(path);
    return s;
}
} // namespace

TEST(GameSettingsFile, OneBadKeyKeepsItsDefaultAndTheRestApply) {
    testing::internal::CaptureStderr();
    GameSettings s = read(R"({"adverts": {"mediationAppKey": 42, "interstitialPlacementId": "inter",
                                "videoPlacementId": "video", "loadSeconds": "soon", "showPlaceholder": "yes"},
                              "storePage": "https://example.com/store"})");
    // Ends the capture, which has to happen before the next one can begin.
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.mediationAppKey, "");
    EXPECT_EQ(s.interstitialPlacementId, "inter");
    EXPECT_EQ(s.videoPlacementId, "video");
    // The text "soon" is no number, so the default of 0.5 seconds stays.
    EXPECT_FLOAT_EQ(s.adLoadSeconds, 0.5f);
    EXPECT_FALSE(s.showAdPlaceholder);
    EXPECT_EQ(s.storePage, "https://example.com/store");
    EXPECT_EQ(s.channelPage, "");
    for (const char* key : {"'adverts.mediationAppKey' must be a text", "'adverts.loadSeconds' must be",
                            "'adverts.showPlaceholder' must be true or false", "'channelPage' is missing"})
        EXPECT_NE(err.find(key), std::string::npos) << key << " in\n" << err;

    testing::internal::CaptureStderr();
    // Here the whole adverts group has the wrong type: its keys keep their defaults, and the pages
    // outside it still apply.
    GameSettings noAdverts = read(
        R"({"adverts": [], "storePage": "https://example.com/s", "channelPage": "https://example.com/c"})");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(noAdverts.channelPage, "https://example.com/c");
    EXPECT_EQ(noAdverts.mediationAppKey, "");
}

TEST(GameSettingsFile, AFileThatIsNoJsonObjectNamesTheFile) {
    // Valid JSON that is an array, an object cut short, and no text at all.
    for (const char* text : {"[1, 2]", "{\"adverts\": ", ""}) {
        try {
            read(text);
            // Reached only when read() did not throw.
            FAIL() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("curbside_settings"), std::string::npos) << e.what();
            // The message must be the game's own and not pass on the JSON library's exception
            // text.
            EXPECT_EQ(std::string(e.what()).find("json.exception"), std::string::npos) << e.what();
        }
    }
}
