#include "game/startup/game_settings.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/console.h"

namespace curbside {

namespace {
std::unique_ptr<GameSettings>& current() {
    static std::unique_ptr<GameSettings> s;
    return s;
}

std::string settingsPath() {
    if (const char* env = std::getenv("CURBSIDE_SETTINGS"); env && *env) return env;
    if (const char* env = std::getenv("CURBSIDE_ASSETS"); env && *env) return std::string(env) + "/settings.json";
    return std::string(CURBSIDE_ASSET_DIR) + "/settings.json";
}
} // namespace

GameSettings GameSettings::readFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
        GameSettings s;
        const auto& ads = j.at("adverts");
        s.mediationAppKey = ads.at("mediationAppKey").get<std::string>();
        s.interstitialPlacementId = ads.at("interstitialPlacementId").get<std::string>();
        s.videoPlacementId = ads.at("videoPlacementId").get<std::string>();
        s.adLoadSeconds = ads.value("loadSeconds", 0.5f);
        s.showAdPlaceholder = ads.value("showPlaceholder", false);
        s.storePage = j.at("storePage").get<std::string>();
        s.channelPage = j.at("channelPage").get<std::string>();
        return s;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
}

const GameSettings& GameSettings::get() {
    if (!current()) {
        try {
            current() = std::make_unique<GameSettings>(readFile(settingsPath()));
        } catch (const std::exception& e) {
            eng::logEngine(std::string("settings: ") + e.what() + "; adverts and outside pages are off");
            current() = std::make_unique<GameSettings>();
        }
    }
    return *current();
}

void GameSettings::override(const GameSettings& s) { current() = std::make_unique<GameSettings>(s); }

} // namespace curbside
