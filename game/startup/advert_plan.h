// What the advert facade does for a placement, given which services are ready.
#pragma once

#include <string>

namespace curbside {

struct AdPlan {
    enum class Show { None, Network, Mediation, Video };
    Show show = Show::None;
    bool reloadNetwork = false;   ///< ask for a network load 0.3 s later
    bool reloadMediation = false; ///< ask for a mediation request 0.3 s later
    bool operator==(const AdPlan&) const = default;
};

/// The plan for PLACEMENT with N (network object valid), M (mediation interstitial ready) and
/// V (video ready). A video "show" waits for the video to become ready.
AdPlan planAd(const std::string& placement, bool N, bool M, bool V);

} // namespace curbside
