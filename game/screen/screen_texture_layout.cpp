/*
 * Gathers enabled screen textures depth first and rewrites their pixel insets for a given screen
 * size. The pointers stay owned by their objects, so a list must not outlive them.
 */
#include "game/screen/screen_texture_layout.h"

#include "engine/core/scene_object.h"
#include "engine/ui/screen_texture.h"

namespace curbside::screen_textures {

std::vector<eng::ScreenTexture*> collect(eng::SceneObject* root) {
    std::vector<eng::ScreenTexture*> out;
    if (!root) return out;
    auto walk = [&](auto&& self, eng::SceneObject& o) -> void {
        // An inactive object ends the walk for its whole subtree, even if its children are active
        // themselves.
        if (!o.activeSelf()) return;
        for (auto& c : o.components())
            if (auto* st = dynamic_cast<eng::ScreenTexture*>(c.get()); st && st->enabled()) out.push_back(st);
        for (auto& ch : o.children())
            self(self, *ch);
    };
    walk(walk, *root);
    return out;
}

LayoutValues layout(const std::vector<eng::ScreenTexture*>& textures, int w, int h) {
    LayoutValues v;
    const float W = static_cast<float>(w);
    for (eng::ScreenTexture* st : textures) {
        eng::PixelRect& r = st->pixelInset;
        if (st->object().tag() == "bg") {
            // Backgrounds take the full screen and skip the steps below, so they leave the
            // returned values untouched.
            r = {static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)), W, static_cast<float>(h)};
            continue;
        }
        // From the screen width only: the authored size times W / 1280, centred.
        v.xval = r.width / r.height;
        // For a 256 x 128 texture on a 1920 wide screen these give 2, 96, 5 and 10, so the inset
        // becomes 384 x 192 at (-192, -96): 1.5 times the size, centred.
        v.xdashval = r.width * 480.0f / 1280.0f;
        v.ydashval = 480.0f / v.xdashval;
        v.zval = v.ydashval * v.xval;
        r = {-0.5f * W / v.ydashval, -0.5f * W / v.zval, W / v.ydashval, W / v.zval};
    }
    return v;
}

} // namespace curbside::screen_textures
