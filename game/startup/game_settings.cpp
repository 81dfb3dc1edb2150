/*
 * Loads the game's settings from a JSON file on first use and keeps one copy for the run. get
 * finds the path, calls readFile and stores the result, or stores plain defaults when readFile
 * throws. Within a readable file, faults are handled key by key, so one bad value does not cost
 * the others.
 */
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
    // CURBSIDE_SETTINGS names the file itself and wins over CURBSIDE_ASSETS, which names a folder:
    // "/data" gives "/data/settings.json". A variable set to an empty text counts as unset.
    if (const char* env = std::getenv("CURBSIDE_SETTINGS"); env && *env) return env;
    if (const char* env = std::getenv("CURBSIDE_ASSETS"); env && *env)
        return std::string(env) + "/settings.json";
    return std::string(CURBSIDE_ASSET_DIR) + "/settings.json";
}
} // namespace

GameSettings GameSettings::readFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    nlohmann::json j;
    try {
        // The last two arguments make the parser throw on bad input and treat comments in the file
        // as errors.
        j = nlohmann::json::parse(in, nullptr, true, false);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file + ": not valid JSON (at byte " + std::to_string(e.byte) + ")");
    }
    if (!j.is_object()) throw std::runtime_error(file + ": must hold a JSON object");
    // Each key stands alone: one bad value is reported and keeps its default, the rest apply.
    GameSettings s;
    auto complain = [&](const std::string& key, const char* want) {
        eng::logEngine("settings: " + file + ": '" + key + "' must be " + want + "; it keeps its default");
    };
    auto text = [&](const nlohmann::json& obj, const char* key, const std::string& where, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            eng::logEngine("settings: " + file + ": '" + where + key + "' is missing; it stays off");
            return;
        }
        if (it->is_string())
            out = it->get<std::string>();
        else
            complain(where + key, "a text");
    };
    // An empty object stands in when "adverts" is missing or of the wrong type, so the lookups
    // below need no special case. It must outlive ads, which points at it.
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json* ads = &none;
    if (auto it = j.find("adverts"); it != j.end() && it->is_object())
        ads = &*it;
    else
        complain("adverts", "an object");
    text(*ads, "mediationAppKey", "adverts.", s.mediationAppKey);
    text(*ads, "interstitialPlacementId", "adverts.", s.interstitialPlacementId);
    text(*ads, "videoPlacementId", "adverts.", s.videoPlacementId);
    if (auto it = ads->find("loadSeconds"); it != ads->end()) {
        // The range is checked as a double before narrowing to float. Both ends count: 0 and 60
        // are taken, while 61 is reported and leaves 0.5.
        if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 60)
            s.adLoadSeconds = it->get<float>();
        else
            complain("adverts.loadSeconds", "a number of seconds from 0 to 60");
    }
    if (auto it = ads->find("showPlaceholder"); it != ads->end()) {
        if (it->is_boolean())
            s.showAdPlaceholder = it->get<bool>();
        else
            complain("adverts.showPlaceholder", "true or false");
    }
    text(j, "storePage", "", s.storePage);
    text(j, "channelPage", "", s.channelPage);
    return s;
}

const GameSettings& GameSettings::get() {
    if (!current()) {
        try {
            current() = std::make_unique<GameSettings>(readFile(settingsPath()));
        } catch (const std::exception& e) {
            eng::logEngine(std::string("settings: ") + e.what() + "; adverts and outside pages are off");
            // Storing the defaults also ends the attempts: later calls neither read the file nor
            // report it again.
            current() = std::make_unique<GameSettings>();
        }
    }
    return *current();
}

void GameSettings::override(const GameSettings& s) {
    // This frees the previous object, so a reference kept from an earlier get must not be used
    // afterwards.
    current() = std::make_unique<GameSettings>(s);
}

} // namespace curbside
