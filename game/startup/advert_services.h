// The three advert services behind the advert facade: a mediation service and an ad network
// for interstitials, and a video service. This platform has no advert SDKs, so the game ships
// local stand-ins with the same event model (load, loaded, failed, show, impression, click,
// closed). They show nothing by default; with the "showPlaceholder" setting every advert shown
// is a full-screen card that closes on a press.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace curbside {

/// One interstitial of the ad network; events fire on the game thread.
class NetworkInterstitial {
  public:
    virtual ~NetworkInterstitial() = default;
    std::function<void()> onLoaded, onClosed, onImpression, onClicked, onDestroyedWithoutClose;
    std::function<void(const std::string&)> onFailed;
    virtual void load() = 0;
    virtual void show() = 0;
    virtual void dispose() = 0;
    virtual bool disposed() const = 0;
};

class NetworkService {
  public:
    virtual ~NetworkService() = default;
    virtual bool initialised() const = 0;
    virtual void initialise() = 0;
    virtual std::unique_ptr<NetworkInterstitial> makeInterstitial(const std::string& placementId) = 0;
};

class MediationService {
  public:
    virtual ~MediationService() = default;
    virtual void initialise(const std::string& appKey) = 0;
    virtual void validateIntegration() = 0;
    virtual void requestInterstitial() = 0;
    virtual bool interstitialReady() const = 0;
    virtual void showInterstitial() = 0;
};

class VideoService {
  public:
    virtual ~VideoService() = default;
    virtual bool ready(const std::string& placementId) const = 0;
    virtual void show(const std::string& placementId) = 0;
};

/// The services of a run; tests put their own in with GameConfigs::useServices.
struct AdvertServices {
    std::unique_ptr<NetworkService> network;
    std::unique_ptr<MediationService> mediation;
    std::unique_ptr<VideoService> video;
    /// Advances the stand-ins' loading by SECONDS of real time (called every frame).
    std::function<void(float)> tick;
    /// Gives the stand-ins the way to put a placeholder card on screen; it calls its argument
    /// when the card closes.
    std::function<void(std::function<void(std::function<void()>)>)> setPresenter;
};

/// The local stand-ins, loading in LOADSECONDS and showing a card when PLACEHOLDER is set.
AdvertServices makeLocalAdvertServices(float loadSeconds, bool placeholder);

} // namespace curbside
