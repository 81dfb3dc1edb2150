#include "engine/ui/ui_system.h"

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_layout.h"

namespace eng {

namespace {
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
} // namespace

void UiSystem::setScreenSize(int w, int h) {
    UiLayout::setScreenSize(w, h);
}

Button* UiSystem::buttonAt(Vec2 px) {
    if (!Runtime::exists()) return nullptr;
    int w = UiLayout::screenWidth(), h = UiLayout::screenHeight();
    Button* top = nullptr;
    for (Canvas* c : UiLayout::canvasesInDrawOrder(uiScenes()))
        for (SceneObject* o : UiLayout::objectsInDrawOrder(*c)) {
            Button* b = o->getComponent<Button>();
            if (b && b->enabled() && hits(*o, px, w, h)) top = b;
        }
    return top;
}

Button* UiSystem::pressAt(Vec2 px) {
    Button* b = buttonAt(px);
    if (b && b->interactable) b->press();
    return b;
}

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
