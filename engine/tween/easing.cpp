/*
 * Looks up easing curves in one fixed table that pairs names with plain function pointers into the
 * tweeny library. easingByName() scans it without regard to case, and easingNames() lists it in
 * table order. Every curve has its own function, so Tweener can compare the pointers to tell
 * whether two tweens ease alike.
 */
#include "engine/tween/easing.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include <tweeny/easing.h>

namespace eng {

namespace {
// Fixes the start at 0 and the end at 1, which leaves a function of progress alone that fits
// EaseFn.
template <class C> float run(float t) { return C::template run<float>(t, 0.0f, 1.0f); }

using E = tweeny::easing;
using Entry = std::pair<const char*, EaseFn>;
const Entry kCurves[] = {
    {"linear", run<E::linearEasing>},
    {"easeInQuad", run<E::quadraticInEasing>},     {"easeOutQuad", run<E::quadraticOutEasing>},
    {"easeInOutQuad", run<E::quadraticInOutEasing>},
    {"easeInCubic", run<E::cubicInEasing>},        {"easeOutCubic", run<E::cubicOutEasing>},
    {"easeInOutCubic", run<E::cubicInOutEasing>},
    {"easeInQuart", run<E::quarticInEasing>},      {"easeOutQuart", run<E::quarticOutEasing>},
    {"easeInOutQuart", run<E::quarticInOutEasing>},
    {"easeInQuint", run<E::quinticInEasing>},      {"easeOutQuint", run<E::quinticOutEasing>},
    {"easeInOutQuint", run<E::quinticInOutEasing>},
    {"easeInSine", run<E::sinusoidalInEasing>},    {"easeOutSine", run<E::sinusoidalOutEasing>},
    {"easeInOutSine", run<E::sinusoidalInOutEasing>},
    {"easeInExpo", run<E::exponentialInEasing>},   {"easeOutExpo", run<E::exponentialOutEasing>},
    {"easeInOutExpo", run<E::exponentialInOutEasing>},
    {"easeInCirc", run<E::circularInEasing>},      {"easeOutCirc", run<E::circularOutEasing>},
    {"easeInOutCirc", run<E::circularInOutEasing>},
    {"easeInBounce", run<E::bounceInEasing>},      {"easeOutBounce", run<E::bounceOutEasing>},
    {"easeInOutBounce", run<E::bounceInOutEasing>},
    {"easeInElastic", run<E::elasticInEasing>},    {"easeOutElastic", run<E::elasticOutEasing>},
    {"easeInOutElastic", run<E::elasticInOutEasing>},
    {"easeInBack", run<E::backInEasing>},          {"easeOutBack", run<E::backOutEasing>},
    {"easeInOutBack", run<E::backInOutEasing>},
};

// Sizes must agree first, so "easeIn" does not match "easeInQuad". The casts matter because
// tolower() is undefined for negative char values.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

EaseFn easingByName(std::string_view name) {
    for (auto& [n, fn] : kCurves)
        if (equalsIgnoreCase(n, name)) return fn;
    // An unknown name fails here, at the call that sets the easing, rather than later while a
    // tween is running.
    throw std::invalid_argument("unknown easing '" + std::string(name) + "'");
}

std::vector<std::string> easingNames() {
    std::vector<std::string> out;
    for (auto& [n, fn] : kCurves) out.emplace_back(n);
    return out;
}

} // namespace eng
