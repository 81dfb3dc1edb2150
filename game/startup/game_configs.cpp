/*
 * Runs the adverts for the whole game from one component that outlives scene changes. awake takes
 * the injected services or builds the local ones, and start schedules the first requests and the
 * move to the scene "start". ShowAd turns the state of the services into a plan, carries it out
 * and schedules the reloads. A network advert moves from interstitialAd to m_onScreen when a newer
 * load replaces it while it is showing, and update frees it once it is disposed.
 */
#include "game/startup/game_configs.h"

#include "engine/core/component_registry.h"
#include "engine/core/delayed_call.h"
#include "engine/core/runtime.h"
#include "engine/core/url_opener.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/startup/game_settings.h"

namespace curbside {

ENG_REGISTER_COMPONENT(GameConfigs);

namespace {
// A function-local static is built on first use, so services can be put in before any component
// exists.
std::unique_ptr<AdvertServices>& injected() {
    static std::unique_ptr<AdvertServices> s;
    return s;
}
eng::Console& console() { return eng::Runtime::get().console(); }
} // namespace

void GameConfigs::useServices(AdvertServices s) { injected() = std::make_unique<AdvertServices>(std::move(s)); }

void GameConfigs::bindOperations(eng::OperationTable& ops) {
    // Delayed calls below name their target by these strings, so renaming an operation means
    // changing both places.
    ops.add("RequestAd", [this] { RequestAd(); });
    ops.add("LoadMenu", [this] { LoadMenu(); });
    ops.add("LoadNetworkAd", [this] { LoadNetworkAd(); });
    ops.add("RequestMediationAd", [this] { RequestMediationAd(); });
    ops.add("CheckVideo", [this] { CheckVideo(); });
    ops.add("ShowMoreGames", [this] { ShowMoreGames(); });
}

void GameConfigs::awake() {
    mee = this;
    object().dontDestroyOnLoad();
    const GameSettings& settings = GameSettings::get();
    if (injected()) {
        // Injected services serve one awake only; the holder is emptied, so a later instance
        // builds the local ones.
        m_services = std::move(*injected());
        injected().reset();
    } else {
        m_services = makeLocalAdvertServices(settings.adLoadSeconds, settings.showAdPlaceholder);
    }
    // The presenter captures this, and a replacement set of services may leave setPresenter empty.
    if (m_services.setPresenter)
        m_services.setPresenter([this](std::function<void()> closed) { presentCard(std::move(closed)); });
    placementId = settings.videoPlacementId;
    if (!m_services.network->initialised()) m_services.network->initialise();
    m_services.mediation->initialise(settings.mediationAppKey);
}

void GameConfigs::start() {
    eng::DelayedCall::invoke(*this, "RequestAd", 0.2f);
    eng::DelayedCall::invoke(*this, "LoadMenu", 1.0f);
    auto& prefs = eng::Runtime::get().prefs();
    if (!prefs.hasKey("isFirstTime")) prefs.setInt("isFirstTime", 1);
    m_services.mediation->validateIntegration();
}

void GameConfigs::update() {
    // Unscaled time keeps adverts loading while the game's time is slowed or stopped.
    if (m_services.tick) m_services.tick(eng::Runtime::get().time().unscaledDeltaTime);
    // Disposed adverts are erased here and not in their own handlers, because a handler runs
    // inside the advert it would destroy.
    std::erase_if(m_onScreen, [](const std::unique_ptr<NetworkInterstitial>& ad) { return ad->disposed(); });
}

void GameConfigs::onDestroy() {
    // Disposing can fire onDestroyedWithoutClose, which reads didClose through this, so it is done
    // here while the component is still whole.
    for (auto& ad : m_onScreen) ad->dispose();
    m_onScreen.clear();
    if (interstitialAd) {
        interstitialAd->dispose();
        interstitialAd.reset();
    }
    console().log("InterstitialAdTest was destroyed!");
    // A newer instance may have taken over mee; only the current holder clears it.
    if (mee == this) mee = nullptr;
}

void GameConfigs::LoadMenu() { eng::Runtime::get().sceneLoader().load("start"); }

void GameConfigs::RequestAd() {
    RequestMediationAd();
    LoadNetworkAd();
}

void GameConfigs::RequestMediationAd() { m_services.mediation->requestInterstitial(); }

void GameConfigs::LoadNetworkAd() {
    // An advert still on screen lives on until it closes (a reload 0.3 s after a show must not
    // pull it away); one that never showed has nothing left to report and goes now.
    if (interstitialAd) {
        // The reload comes 0.3 s after a show, when a card may well still be up. Such an advert is
        // kept in m_onScreen; one never shown, or already closed, is disposed and then freed by
        // the assignment below.
        if (m_currentShown && !interstitialAd->disposed())
            m_onScreen.push_back(std::move(interstitialAd));
        else
            interstitialAd->dispose();
    }
    m_currentShown = false;
    interstitialAd = m_services.network->makeInterstitial(GameSettings::get().interstitialPlacementId);
    NetworkInterstitial& ad = *interstitialAd;
    // The handlers use self and not interstitialAd, since by the time they run interstitialAd may
    // hold a newer advert. The pointer stays valid because the handlers are stored in the advert
    // itself and moving the unique_ptr does not move the object.
    NetworkInterstitial* self = &ad;
    ad.onLoaded = [this] {
        isLoaded = true;
        didClose = false;
        console().log("Interstitial ad loaded.");
    };
    ad.onClosed = [this, self] {
        console().log("Interstitial ad did close.");
        didClose = true;
        self->dispose(); // the object itself goes at the next frame (it is running this call)
    };
    ad.onFailed = [self](const std::string& error) {
        console().log("Interstitial ad failed to load with error: " + error);
        self->dispose();
    };
    ad.onImpression = [] { console().log("Interstitial ad logged impression."); };
    ad.onClicked = [] { console().log("Interstitial ad clicked."); };
    ad.onDestroyedWithoutClose = [this] {
        if (!didClose) {
            console().log("Interstitial activity destroyed without being closed first.");
            console().log("Game should resume.");
        }
    };
    ad.load();
}

void GameConfigs::networkShow() {
    // The plan's network flag says only that the object exists and is not disposed, so a show can
    // be asked for before onLoaded has set isLoaded; nothing is shown then.
    if (!isLoaded || !interstitialAd) return;
    isLoaded = false;
    // Set before show, because without a card the advert closes, and is disposed, inside that
    // call.
    m_currentShown = true;
    interstitialAd->show();
}

void GameConfigs::videoShow() {
    if (m_videoWanted) return; // one waiting video is enough
    m_videoWanted = true;
    // Polls every 0.25 s until the video is ready, even when it is ready now, so the first check
    // comes 0.25 s after the request.
    eng::DelayedCall::invokeRepeating(*this, "CheckVideo", 0.25f, 0.25f);
}

void GameConfigs::CheckVideo() {
    if (!m_services.video->ready(placementId)) return;
    // The polling stops and the flag is cleared before the show, so one request gives one video
    // and a new request can start polling again.
    eng::DelayedCall::cancel(*this, "CheckVideo");
    m_videoWanted = false;
    m_services.video->show(placementId);
}

void GameConfigs::ShowAd(const std::string& placement) {
    bool N = interstitialAd && !interstitialAd->disposed();
    bool M = m_services.mediation->interstitialReady();
    bool V = m_services.video->ready(placementId);
    AdPlan plan = planAd(placement, N, M, V);
    switch (plan.show) {
    case AdPlan::Show::Network: networkShow(); break;
    case AdPlan::Show::Mediation: m_services.mediation->showInterstitial(); break;
    case AdPlan::Show::Video: videoShow(); break;
    case AdPlan::Show::None: break;
    }
    // Reloads are scheduled whatever was shown, even when the plan shows nothing, so a later
    // placement has a chance to find an advert.
    if (plan.reloadNetwork) eng::DelayedCall::invoke(*this, "LoadNetworkAd", 0.3f);
    if (plan.reloadMediation) eng::DelayedCall::invoke(*this, "RequestMediationAd", 0.3f);
}

void GameConfigs::ShowMoreGames() { eng::UrlOpener::open(GameSettings::get().storePage); }

void GameConfigs::presentCard(std::function<void()> closed) {
    // A full-screen placeholder for an advert, on top of everything, closed by a press.
    eng::SceneObject& card = object().createChild("AdvertCard");
    card.addComponent<eng::Canvas>().sortOrder = 1000;
    auto& bg = card.addComponent<eng::Image>();
    bg.sprite = "panel_dark";
    bg.color = {0.05f, 0.06f, 0.1f, 0.96f};
    bg.size = {4000, 1000};
    eng::SceneObject& text = card.createChild("AdvertText");
    auto& label = text.addComponent<eng::Label>();
    label.text = "Advertisement\n(tap to close)";
    label.fontSize = 48;
    label.size = {900, 200};
    auto& button = card.addComponent<eng::Button>();
    // The button belongs to the card, so the captured reference lives as long as the handler does.
    // The card is hidden before closed reports the end of the advert.
    button.onClick = [&card, closed = std::move(closed)] {
        card.setActive(false);
        closed();
    };
}

} // namespace curbside
