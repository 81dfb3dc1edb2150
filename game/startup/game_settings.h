// The game's settings file (assets/settings.json, or the file named by CURBSIDE_SETTINGS):
// advert service keys and placement ids and the outside addresses the game opens.
#pragma once

#include <string>

namespace curbside {

struct GameSettings {
    std::string mediationAppKey;
    std::string interstitialPlacementId;
    std::string videoPlacementId;
    float adLoadSeconds = 0.5f;  ///< how long the local advert services take to load
    bool showAdPlaceholder = false; ///< show a full-screen card for every advert shown
    std::string storePage;
    std::string channelPage;

    /// The settings of this run (read once; a missing or bad file is reported and defaults used).
    static const GameSettings& get();
    /// Reads FILE; throws std::runtime_error naming the file when it cannot be read or is no
    /// JSON object. A bad or missing key is reported on standard error and keeps its default.
    static GameSettings readFile(const std::string& file);
    /// Replaces the settings of this run (tests).
    static void override(const GameSettings& s);
};

} // namespace curbside
