// The layout the legacy screen-texture pages share: collecting the active screen textures
// under an object, and fitting each to the screen's width (a page designed 1280 pixels wide
// keeps its proportions; backgrounds cover the screen).
#pragma once

#include <vector>

namespace eng {
class SceneObject;
class ScreenTexture;
} // namespace eng

namespace curbside::screen_textures {

/// The intermediate values of the last layout step, kept by the pages.
struct LayoutValues {
    float xval = 0, xdashval = 0, ydashval = 0, zval = 0;
};

/// The active screen textures on ROOT and its descendants (null ROOT: none).
std::vector<eng::ScreenTexture*> collect(eng::SceneObject* root);
/// Lays out TEXTURES for a screen W x H pixels: backgrounds (tag "bg") cover the screen,
/// every other texture is scaled by W / 1280 about its position. Returns the last values.
LayoutValues layout(const std::vector<eng::ScreenTexture*>& textures, int w, int h);

} // namespace curbside::screen_textures
