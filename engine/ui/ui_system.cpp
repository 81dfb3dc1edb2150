/*
 * Finds what lies under a pointer by walking the canvases in draw order and keeping the last
 * match, the one on top. The lookups lay objects out anew on each call against the screen size
 * held by UiLayout. sliderAt and alongTrack share trackOf, so the track that is pressed is also
 * the one measured.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_layout.h"

namespace eng {

namespace {
// The order matters to findButton, which searches the active scene first; that entry can be null.
std::vector<Scene*> uiScenes() {
    Runtime& rt = Runtime::get();
    return {rt.activeScene(), &rt.persistentScene()};
}

bool hits(const SceneObject& o, Vec2 px, int w, int h) {
    if (auto* img = o.getComponent<Image>(); img && img->enabled() && img->raycastTarget)
        if (UiLayout::place(o, img->size, w, h).contains(px)) return true;
    if (auto* lbl = o.getComponent<Label>(); lbl && lbl->enabled())
        if (UiLayout::place(o, lbl->size, w, h).contains(px)) return true;
    return false;
}

/// Calls VISIT on every UI object, in the order they are drawn (the topmost last).
template <class Visit> void inDrawOrder(Visit visit) {
    for (Canvas* c : UiLayout::canvasesInDrawOrder(uiScenes()))
        for (SceneObject* o : UiLayout::objectsInDrawOrder(*c))
            visit(*o);
}
} // namespace

void UiSystem::setScreenSize(int w, int h) {
    UiLayout::setScreenSize(w, h);
}

// Each later hit replaces the earlier one. A button that is not interactable still counts and
// covers those beneath it.
Button* UiSystem::buttonAt(Vec2 px) {
    if (!Runtime::exists()) return nullptr;
    int w = UiLayout::screenWidth(), h = UiLayout::screenHeight();
    Button* top = nullptr;
    inDrawOrder([&](SceneObject& o) {
        Button* b = o.getComponent<Button>();
        if (b && b->enabled() && hits(o, px, w, h)) top = b;
    });
    return top;
}

Button* UiSystem::pressAt(Vec2 px) {
    Button* b = buttonAt(px);
    if (b && b->interactable) b->press();
    return b;
}

namespace {
/// The slider's track as pressed: its image, at least a finger tall.
std::optional<UiPlacement> trackOf(const Slider& s) {
    const auto* img = s.object().getComponent<Image>();
    if (!img) return std::nullopt;
    UiPlacement p = UiLayout::place(s.object(), img->size, UiLayout::screenWidth(), UiLayout::screenHeight());
    // Only the height grows: a 12 px image is pressed as 44 px, 22 each side of its centre, while
    // alongTrack still divides by the real width.
    p.size.y = std::max(p.size.y, 44.0f);
    return p;
}
} // namespace

Slider* UiSystem::sliderAt(Vec2 px) {
    if (!Runtime::exists()) return nullptr;
    int w = UiLayout::screenWidth(), h = UiLayout::screenHeight();
    Slider* top = nullptr;
    inDrawOrder([&](SceneObject& o) {
        // A button drawn over a slider takes the press from it; a slider drawn later, or on the
        // same object, takes it back.
        if (Button* b = o.getComponent<Button>(); b && b->enabled() && hits(o, px, w, h)) top = nullptr;
        Slider* s = o.getComponent<Slider>();
        if (!s || !s->enabled()) return;
        if (auto track = trackOf(*s); track && track->contains(px)) top = s;
    });
    return top;
}

float UiSystem::alongTrack(const Slider& s, Vec2 px) {
    auto track = trackOf(s);
    // Without an image or a width there is nothing to divide by, so the current value stands.
    if (!track || track->size.x <= 0) return s.value;
    // Along the track's own axis (as UiPlacement::contains turns it), so a turned panel
    // drags the same way.
    float a = track->angle * kDegToRad;
    // For an unturned track 200 px wide centred at x 400, a pointer at 450 gives 0.5 + 50 / 200 =
    // 0.75.
    Vec2 d{px.x - track->centre.x, px.y - track->centre.y};
    float along = d.x * std::cos(a) - d.y * std::sin(a);
    return 0.5f + along / track->size.x;
}

// When names repeat, the first match in component order wins.
Button* UiSystem::findButton(const std::string& objectName) {
    if (!Runtime::exists()) return nullptr;
    for (Scene* s : uiScenes()) {
        if (!s) continue;
        for (Component* c : s->allComponents())
            if (auto* b = dynamic_cast<Button*>(c);
                b && b->object().name() == objectName && b->isActiveAndEnabled())
                return b;
    }
    return nullptr;
}

} // namespace eng
