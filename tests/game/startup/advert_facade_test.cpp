// The advert facade: the order table placement by placement, and what the facade does with
// it (shows, reloads 0.3 s later, console lines of the network's events).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/delayed_call.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/startup/advert_plan.h"
#include "game/startup/game_configs.h"
#include "game/startup/game_settings.h"
#include "tests/support/game_harness.h"

using namespace curbside;
using S = AdPlan::Show;

TEST(AdvertPlan, OrderTableForEveryPlacementAndReadiness) {
    struct Row {
        const char* placement;
        bool N, M, V;
        AdPlan plan;
    };
    const Row rows[] = {
        // menu, pause and any other placement
        {"menu", true, true, true, {S::Network, true, false}},
        {"menu", false, true, false, {S::Mediation, true, true}},
        {"menu", false, false, false, {S::Video, true, true}},
        {"pause", true, false, false, {S::Network, true, false}},
        {"pause", false, false, true, {S::Video, true, true}},
        {"somethingelse", false, true, true, {S::Mediation, true, true}},
        // levelselection: the video only when ready
        {"levelselection", true, true, true, {S::Network, true, false}},
        {"levelselection", false, true, true, {S::Mediation, true, true}},
        {"levelselection", false, false, true, {S::Video, true, true}},
        {"levelselection", false, false, false, {S::None, true, true}},
        // levelfail: mediation first
        {"levelfail", true, true, true, {S::Mediation, false, true}},
        {"levelfail", true, false, true, {S::Video, false, true}},
        {"levelfail", true, false, false, {S::Network, true, true}},
        {"levelfail", false, false, false, {S::None, true, true}},
        // levelcomplete: video first, no reload
        {"levelcomplete", true, true, true, {S::Video, false, false}},
        {"levelcomplete", true, true, false, {S::Network, true, false}},
        {"levelcomplete", false, true, false, {S::Mediation, true, true}},
        {"levelcomplete", false, false, false, {S::None, true, true}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(planAd(r.placement, r.N, r.M, r.V), r.plan)
            << r.placement << " N=" << r.N << " M=" << r.M << " V=" << r.V;
}

namespace {
/// Services whose readiness the test sets; they count what the facade asks of them.
struct Probe {
    bool mediationReady = false, videoReady = false;
    int mediationShows = 0, mediationRequests = 0, videoShows = 0, networkLoads = 0, networkShows = 0;
};

class FakeInterstitial : public NetworkInterstitial {
  public:
    explicit FakeInterstitial(Probe& p) : m_p(p) {}
    void load() override {
        ++m_p.networkLoads;
        if (onLoaded) onLoaded();
    }
    void show() override {
        ++m_p.networkShows;
        if (onImpression) onImpression();
        if (onClosed) onClosed();
    }
    void dispose() override { m_disposed = true; }
    bool disposed() const override { return m_disposed; }

  private:
    Probe& m_p;
    bool m_disposed = false;
};
class FakeNetwork : public NetworkService {
  public:
    explicit FakeNetwork(Probe& p) : m_p(p) {}
    bool initialised() const override { return true; }
    void initialise() override {}
    std::unique_ptr<NetworkInterstitial> makeInterstitial(const std::string&) override {
        return std::make_unique<FakeInterstitial>(m_p);
    }
    Probe& m_p;
};
class FakeMediation : public MediationService {
  public:
    explicit FakeMediation(Probe& p) : m_p(p) {}
    void initialise(const std::string&) override {}
    void validateIntegration() override {}
    void requestInterstitial() override { ++m_p.mediationRequests; }
    bool interstitialReady() const override { return m_p.mediationReady; }
    void showInterstitial() override { ++m_p.mediationShows; }
    Probe& m_p;
};
class FakeVideo : public VideoService {
  public:
    explicit FakeVideo(Probe& p) : m_p(p) {}
    bool ready(const std::string&) const override { return m_p.videoReady; }
    void show(const std::string&) override { ++m_p.videoShows; }
    Probe& m_p;
};
} // namespace

TEST(AdvertFacade, ShowsReloadsAndLogsTheNetworksEvents) {
    Probe probe;
    AdvertServices s;
    s.network = std::make_unique<FakeNetwork>(probe);
    s.mediation = std::make_unique<FakeMediation>(probe);
    s.video = std::make_unique<FakeVideo>(probe);
    GameConfigs::useServices(std::move(s));
    test::GameHarness game;
    game.start();
    game.frames(13); // RequestAd at 0.2 s: one mediation request and one network load
    EXPECT_EQ(probe.mediationRequests, 1);
    EXPECT_EQ(probe.networkLoads, 1);
    ASSERT_TRUE(GameConfigs::mee);
    EXPECT_TRUE(GameConfigs::mee->isLoaded);
    auto& lines = game.rt().console().lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Interstitial ad loaded."), lines.end());

    // "menu" with a network object: network show, and only the network reloads, 0.3 s later.
    GameConfigs::mee->ShowAd("menu");
    EXPECT_EQ(probe.networkShows, 1);
    EXPECT_FALSE(GameConfigs::mee->isLoaded);
    EXPECT_TRUE(GameConfigs::mee->didClose);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Interstitial ad did close."), lines.end());
    game.frames(17);
    EXPECT_EQ(probe.networkLoads, 1);
    game.frames(1);
    EXPECT_EQ(probe.networkLoads, 2);
    EXPECT_EQ(probe.mediationRequests, 1);

    // "levelfail" with mediation ready: mediation show, mediation reload only.
    probe.mediationReady = true;
    GameConfigs::mee->ShowAd("levelfail");
    EXPECT_EQ(probe.mediationShows, 1);
    game.frames(18);
    EXPECT_EQ(probe.mediationRequests, 2);
    EXPECT_EQ(probe.networkLoads, 2);

    // "menu" with no network object and nothing ready: the video waits until it is ready.
    GameConfigs::mee->interstitialAd->dispose();
    probe.mediationReady = false;
    GameConfigs::mee->ShowAd("menu");
    game.frames(60);
    EXPECT_EQ(probe.videoShows, 0);
    probe.videoReady = true;
    game.frames(15);
    EXPECT_EQ(probe.videoShows, 1);
    game.frames(60);
    EXPECT_EQ(probe.videoShows, 1); // shown once
}

TEST(AdvertFacade, APlaceholderCardOutlivesTheReloadAndItsCloseIsReported) {
    GameSettings saved = GameSettings::get();
    GameSettings s = saved;
    s.showAdPlaceholder = true;
    s.adLoadSeconds = 0.1f;
    GameSettings::override(s);
    {
        test::GameHarness game;
        game.start();
        game.frames(30); // RequestAd at 0.2 s, loaded 0.1 s later
        ASSERT_TRUE(GameConfigs::mee && GameConfigs::mee->isLoaded);
        GameConfigs::mee->ShowAd("menu");
        eng::SceneObject* card = game.rt().findPath("GameConfigs/AdvertCard");
        ASSERT_TRUE(card);
        game.frames(60); // the network reload 0.3 s after the show has run and loaded anew
        EXPECT_TRUE(GameConfigs::mee->isLoaded);
        EXPECT_TRUE(card->activeSelf());
        auto& lines = game.rt().console().lines();
        auto count = [&](const char* line) { return std::count(lines.begin(), lines.end(), line); };
        EXPECT_EQ(count("Interstitial activity destroyed without being closed first."), 0);
        EXPECT_EQ(count("Interstitial ad did close."), 0);
        ASSERT_TRUE(card->getComponent<eng::Button>()->press());
        EXPECT_EQ(count("Interstitial ad did close."), 1);
        EXPECT_TRUE(GameConfigs::mee->didClose);
        game.frames(2);
        // The new advert is untouched by the old one's close and can be shown in turn.
        EXPECT_FALSE(GameConfigs::mee->interstitialAd->disposed());
    }
    GameSettings::override(saved);
}
