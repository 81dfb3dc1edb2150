/*
 * Maps scene objects to window pixels and decides which canvases and objects are drawn, and in
 * what order. placeElement picks an element's size and, except for a ScreenTexture, hands it to
 * place, which takes the scale from frameOf and the reference object from anchorOf; screenRect
 * boxes the turned result. These take the window size as arguments, while the size stored by
 * setScreenSize is only handed back by its getters. Canvas lookups walk the parent chain afresh on
 * each call.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/screen_texture.h"

namespace eng {

namespace {
int g_screenW = 1280, g_screenH = 720;

// Counter-clockwise where y points up, clockwise to the eye where y points down: {1, 0} turned by
// 90 gives {0, 1}.
Vec2 rotate(Vec2 v, float deg) {
    float a = deg * kDegToRad, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

void UiPlacement::corners(Vec2 out[4]) const {
    // Screen y grows downward, so a counter-clockwise turn is a negative angle there.
    Vec2 h = size * 0.5f;
    // Positive y is the lower edge here, which is why the bottom corners come first with +h.y.
    Vec2 local[4] = {{-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}, {-h.x, -h.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = centre + rotate(local[i], -angle);
}

bool UiPlacement::contains(Vec2 p) const {
    // Undoes the turn that corners() applies, so the point can be tested against the upright box.
    // The half-open edges keep two upright elements that touch from both claiming a point on the
    // shared edge.
    Vec2 d = rotate(p - centre, angle);
    return d.x >= -size.x * 0.5f && d.x < size.x * 0.5f && d.y >= -size.y * 0.5f && d.y < size.y * 0.5f;
}

CanvasFrame UiLayout::frameOf(const SceneObject& obj, int w, int h) {
    CanvasFrame f;
    Canvas* root = rootCanvasOf(obj);
    // Only the outermost canvas's camera counts. Without a Camera component, or with an
    // orthographic size of 0 or less, the screen frame below is used, which also avoids dividing
    // by zero.
    if (root && root->worldCamera)
        if (auto* cam = root->worldCamera->getComponent<Camera>(); cam && cam->orthographicSize > 0) {
            Vec3 c = root->worldCamera->position();
            f.origin = {c.x, c.y};
            // The orthographic size is half the visible height, so size 5 in a window 720 high
            // gives 72 pixels per unit.
            f.pixelsPerUnit = static_cast<float>(h) / (2.0f * cam->orthographicSize);
            f.anchorScale = {f.pixelsPerUnit, f.pixelsPerUnit};
            return f;
        }
    // A screen canvas fits the reference screen inside the window: elements keep their
    // proportions, and the elements that stand on their own (directly under a canvas) keep
    // their place relative to the window's edges.
    float sx = static_cast<float>(w) / Canvas::kReferenceWidth,
          sy = static_cast<float>(h) / Canvas::kReferenceHeight;
    // In a 1920 x 720 window sizes scale by 1 while anchors spread by 1.5 across and 1 up.
    f.pixelsPerUnit = std::min(sx, sy);
    f.anchorScale = {sx, sy};
    return f;
}

const SceneObject& UiLayout::anchorOf(const SceneObject& obj) {
    const SceneObject* o = &obj;
    // Stops at an object that carries a canvas itself or whose parent does; with no canvas above,
    // it ends at the topmost ancestor.
    while (o->parent() && !o->parent()->getComponent<Canvas>() && !o->getComponent<Canvas>())
        o = o->parent();
    return *o;
}

UiPlacement UiLayout::place(const SceneObject& obj, Vec2 sizeUi, int w, int h) {
    Mat4 m = obj.worldMatrix();
    Vec3 col0{m.m[0][0], m.m[0][1], m.m[0][2]}, col1{m.m[1][0], m.m[1][1], m.m[1][2]};
    CanvasFrame f = frameOf(obj, w, h);
    float s = f.pixelsPerUnit;
    UiPlacement p;
    // The element's anchor is placed by the anchor scale, the element by its offset from it.
    Vec3 a = anchorOf(obj).position();
    Vec2 offset{m.m[3][0] - a.x, m.m[3][1] - a.y};
    // In a 1920 x 720 window, an anchor at x 400 with a child 50 to its right lands at 960 + 400 *
    // 1.5 + 50 = 1610. The y terms are subtracted because screen y grows downward.
    p.centre = {w * 0.5f + (a.x - f.origin.x) * f.anchorScale.x + offset.x * s,
                h * 0.5f - (a.y - f.origin.y) * f.anchorScale.y - offset.y * s};
    p.size = {sizeUi.x * length(col0), sizeUi.y * length(col1)};
    // A backdrop as large as the reference screen covers the whole window, whatever its shape.
    bool backdrop = f.anchorScale.x != f.anchorScale.y && p.size.x >= Canvas::kReferenceWidth &&
                    p.size.y >= Canvas::kReferenceHeight;
    p.size = p.size * (backdrop ? std::max(f.anchorScale.x, f.anchorScale.y) : s);
    // The angle is read from where the object's x axis points; an axis scaled to zero has no
    // direction and gives 0.
    p.angle = (std::fabs(col0.x) + std::fabs(col0.y) > 1e-9f) ? std::atan2(col0.y, col0.x) * kRadToDeg : 0;
    return p;
}

UiPlacement UiLayout::placeElement(const SceneObject& obj, int w, int h) {
    if (auto* img = obj.getComponent<Image>()) return place(obj, img->size, w, h);
    if (auto* lbl = obj.getComponent<Label>()) return place(obj, lbl->size, w, h);
    if (auto* st = obj.getComponent<ScreenTexture>()) {
        // Normalised position (origin bottom left) shifted and sized by the pixel inset.
        Vec3 pos = obj.position();
        float left = pos.x * w + st->pixelInset.x;
        float bottom = pos.y * h + st->pixelInset.y;
        UiPlacement p;
        p.size = {st->pixelInset.width, st->pixelInset.height};
        // Flips from a bottom-left to a top-left origin: in a window 720 high, a bottom of 10 and
        // a height of 40 put the centre at y 690.
        p.centre = {left + p.size.x * 0.5f, h - (bottom + p.size.y * 0.5f)};
        return p;
    }
    return place(obj, {0, 0}, w, h);
}

Rect UiLayout::screenRect(const SceneObject& obj, int w, int h) {
    UiPlacement p = placeElement(obj, w, h);
    Vec2 c[4];
    p.corners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Canvas* UiLayout::canvasOf(const SceneObject& obj) {
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* UiLayout::rootCanvasOf(const SceneObject& obj) {
    Canvas* root = nullptr;
    // Doesn't stop at the first hit: each canvas further up replaces the last, leaving the
    // outermost.
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) root = c;
    return root;
}

bool UiLayout::shownOnCanvas(const SceneObject& obj) {
    if (!obj.activeInHierarchy()) return false;
    bool any = false;
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) {
            if (!c->enabled()) return false;
            any = true;
        }
    return any;
}

std::vector<Canvas*> UiLayout::canvasesInDrawOrder(const std::vector<Scene*>& scenes) {
    std::vector<Canvas*> all;
    for (Scene* s : scenes) {
        if (!s) continue;
        for (Component* c : s->allComponents())
            if (auto* cv = dynamic_cast<Canvas*>(c)) all.push_back(cv);
    }
    return canvasesInDrawOrder(std::move(all));
}

std::vector<Canvas*> UiLayout::canvasesInDrawOrder(std::vector<Canvas*> candidates) {
    std::erase_if(candidates, [](Canvas* c) {
        // Nested canvases are dropped because objectsInDrawOrder reaches them through their root;
        // listing them here would draw them twice.
        return !c->enabled() || !c->object().activeInHierarchy() || rootCanvasOf(c->object()) != c;
    });
    // The sort must be stable, or canvases with equal sort order would lose their scene order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return candidates;
}

std::vector<SceneObject*> UiLayout::objectsInDrawOrder(Canvas& canvas) {
    std::vector<SceneObject*> out;
    auto walk = [&](auto&& self, SceneObject& o) -> void {
        // Checking the object's own flag is enough, since its ancestors have already passed by the
        // time the walk gets here.
        if (!o.activeSelf()) return;
        if (auto* c = o.getComponent<Canvas>(); c && !c->enabled()) return;
        out.push_back(&o);
        for (auto& ch : o.children())
            self(self, *ch);
    };
    SceneObject& top = canvas.object();
    if (canvas.enabled() && top.activeInHierarchy()) walk(walk, top);
    return out;
}

void UiLayout::setScreenSize(int w, int h) {
    // Clamped to at least 1, so code that divides by the stored size never meets zero.
    g_screenW = std::max(w, 1);
    g_screenH = std::max(h, 1);
}
int UiLayout::screenWidth() {
    return g_screenW;
}
int UiLayout::screenHeight() {
    return g_screenH;
}

} // namespace eng
