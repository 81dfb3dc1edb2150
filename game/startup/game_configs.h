// GameConfigs: lives in the splash scene, survives every scene change, and is the game's
// advert facade. One second after start-up it replaces the splash by the scene "start".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/startup/advert_plan.h"
#include "game/startup/advert_services.h"

namespace curbside {

class GameConfigs : public eng::Component {
  public:
    static inline GameConfigs* mee = nullptr;

    std::unique_ptr<NetworkInterstitial> interstitialAd;
    bool isLoaded = false;
    bool didClose = false;
    std::string placementId; ///< the video placement id

    /// Tests replace the advert services before the splash starts.
    static void useServices(AdvertServices s);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void bindOperations(eng::OperationTable& ops) override;

    /// Shows an interstitial or a video for PLACEMENT ("menu", "levelselection",
    /// "levelcomplete", "levelfail", "pause") and asks for reloads.
    void ShowAd(const std::string& placement);
    /// Opens the maker's page in the app store.
    void ShowMoreGames();
    void RequestAd();
    void LoadMenu();
    /// Makes a new network interstitial, subscribes to its events and loads it.
    void LoadNetworkAd();
    void RequestMediationAd();

    MediationService& mediation() { return *m_services.mediation; }
    VideoService& video() { return *m_services.video; }

  private:
    void networkShow();
    void videoShow();
    void CheckVideo();
    void presentCard(std::function<void()> closed);

    AdvertServices m_services;
    bool m_videoWanted = false;
    bool m_currentShown = false; ///< interstitialAd was shown and has not been replaced
    /// Shown network adverts replaced by a newer load, kept until they close or fail.
    std::vector<std::unique_ptr<NetworkInterstitial>> m_onScreen;
};

} // namespace curbside
