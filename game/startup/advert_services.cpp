/*
 * Simulates the advert services on one shared world that holds the loading delay, the queue of
 * pending loads and the way to put up a card. Interstitial and mediation loads queue a callback
 * there, tick runs it once its time has passed, and only then can the advert be shown. A show goes
 * through present, which hands the close callback to the card presenter or runs it at once. Queued
 * work carries a weak reference to its requester's life token, so work whose requester is gone is
 * dropped.
 */
#include "game/startup/advert_services.h"

#include <memory>
#include <vector>

namespace curbside {

namespace {
/// Shared clock and loading queue of the local stand-ins.
struct LocalAdWorld {
    float loadSeconds = 0.5f;
    bool placeholder = false;
    struct Pending {
        float left;
        std::function<void()> done;
        std::weak_ptr<bool> alive;
    };
    std::vector<Pending> pending;
    std::function<void(std::function<void()>)> presentCard; ///< set by the facade

    // The callback runs from tick and never from here, so even a zero delay waits for the next
    // tick. With 0.5 s to load and ticks of 0.2 s, it runs in the third tick.
    void after(std::weak_ptr<bool> alive, std::function<void()> fn) { pending.push_back({loadSeconds, std::move(fn), alive}); }
    void tick(float dt) {
        // Due entries leave the queue before any of them runs, because a callback may queue
        // another load and the push_back would invalidate the iterator of the loop below.
        std::vector<Pending> due;
        for (auto it = pending.begin(); it != pending.end();) {
            it->left -= dt;
            if (it->left <= 0) {
                due.push_back(std::move(*it));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        // The token is tested right before each call, since an earlier callback in this batch may
        // have destroyed the requester of a later one.
        for (auto& p : due)
            if (!p.alive.expired()) p.done();
    }
    /// An advert on screen: a card when asked for, otherwise shown and closed at once.
    void present(std::function<void()> closed) {
        if (placeholder && presentCard)
            presentCard(std::move(closed));
        else
            closed();
    }
};

class LocalInterstitial : public NetworkInterstitial {
  public:
    explicit LocalInterstitial(std::shared_ptr<LocalAdWorld> w) : m_world(std::move(w)) {}
    ~LocalInterstitial() override { dispose(); }
    void load() override {
        if (m_disposed) return;
        m_world->after(m_alive, [this] {
            m_loaded = true;
            if (onLoaded) onLoaded();
        });
    }
    void show() override {
        if (m_disposed || !m_loaded) return;
        // One load is good for one show; a second show needs another load first.
        m_loaded = false;
        m_showing = true;
        if (onImpression) onImpression();
        // The card may close after this advert was disposed or destroyed, so the token is tested
        // before any member is touched.
        m_world->present([this, alive = std::weak_ptr<bool>(m_alive)] {
            if (alive.expired()) return;
            // Cleared before onClosed, so a handler that disposes the advert does not also set off
            // onDestroyedWithoutClose.
            m_showing = false;
            if (onClosed) onClosed();
        });
    }
    void dispose() override {
        if (m_disposed) return;
        m_disposed = true;
        if (m_showing && onDestroyedWithoutClose) onDestroyedWithoutClose();
        // Dropping the only strong reference expires the token, which silences a load still queued
        // and a card still open.
        m_alive.reset();
    }
    bool disposed() const override { return m_disposed; }

  private:
    std::shared_ptr<LocalAdWorld> m_world;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_loaded = false, m_showing = false, m_disposed = false;
};

class LocalNetwork : public NetworkService {
  public:
    explicit LocalNetwork(std::shared_ptr<LocalAdWorld> w) : m_world(std::move(w)) {}
    bool initialised() const override { return m_init; }
    void initialise() override { m_init = true; }
    std::unique_ptr<NetworkInterstitial> makeInterstitial(const std::string&) override {
        return std::make_unique<LocalInterstitial>(m_world);
    }

  private:
    std::shared_ptr<LocalAdWorld> m_world;
    bool m_init = false;
};

class LocalMediation : public MediationService {
  public:
    explicit LocalMediation(std::shared_ptr<LocalAdWorld> w) : m_world(std::move(w)) {}
    // An empty key leaves m_ok false, so requests are ignored and no interstitial becomes ready.
    void initialise(const std::string& appKey) override { m_ok = !appKey.empty(); }
    void validateIntegration() override {}
    void requestInterstitial() override {
        if (!m_ok || m_ready) return;
        m_world->after(m_alive, [this] { m_ready = true; });
    }
    bool interstitialReady() const override { return m_ready; }
    void showInterstitial() override {
        if (!m_ready) return;
        m_ready = false;
        m_world->present([] {});
    }

  private:
    std::shared_ptr<LocalAdWorld> m_world;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_ok = false, m_ready = false;
};

class LocalVideo : public VideoService {
  public:
    explicit LocalVideo(std::shared_ptr<LocalAdWorld> w) : m_world(std::move(w)) {}
    bool ready(const std::string& placementId) const override { return !placementId.empty(); }
    void show(const std::string& placementId) override {
        if (ready(placementId)) m_world->present([] {});
    }

  private:
    std::shared_ptr<LocalAdWorld> m_world;
};
} // namespace

AdvertServices makeLocalAdvertServices(float loadSeconds, bool placeholder) {
    // The services and both closures share ownership of the world, so it lasts until the last of
    // them is gone.
    auto world = std::make_shared<LocalAdWorld>();
    world->loadSeconds = loadSeconds;
    world->placeholder = placeholder;
    AdvertServices s;
    s.network = std::make_unique<LocalNetwork>(world);
    s.mediation = std::make_unique<LocalMediation>(world);
    s.video = std::make_unique<LocalVideo>(world);
    s.tick = [world](float dt) { world->tick(dt); };
    s.setPresenter = [world](std::function<void(std::function<void()>)> p) { world->presentCard = std::move(p); };
    return s;
}

} // namespace curbside
