/*
 * Picks which advert to show for a placement and which loads to ask for afterwards, from the
 * placement name and three readiness flags alone; it keeps no state and calls no service.
 */
#include "game/startup/advert_plan.h"

namespace curbside {

AdPlan planAd(const std::string& placement, bool N, bool M, bool V) {
    using S = AdPlan::Show;
    if (placement == "levelfail") {
        // With all three flags true, "levelfail" takes mediation, "levelcomplete" takes video and
        // other placements take the network.
        if (M) return {S::Mediation, false, true};
        if (V) return {S::Video, false, true};
        return {N ? S::Network : S::None, true, true};
    }
    if (placement == "levelcomplete") {
        if (V) return {S::Video, false, false};
        if (N) return {S::Network, true, false};
        return {M ? S::Mediation : S::None, true, true};
    }
    if (N) return {S::Network, true, false};
    if (placement == "levelselection") return {M ? S::Mediation : (V ? S::Video : S::None), true, true};
    // "menu", "pause" and any other placement: the video waits until it is ready.
    return {M ? S::Mediation : S::Video, true, true};
}

} // namespace curbside
