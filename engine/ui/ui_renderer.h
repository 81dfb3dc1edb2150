// UiRenderer: draws the UI over the 3D scene with an orthographic pixel projection: screen
// textures outside canvases, then every shown canvas by sort order with its images, labels,
// 3D texts and screen textures in hierarchy order, and at last the immediate-mode GUI labels.
// It also draws 3D texts that stand in the world (outside canvases) facing the camera.
// Needs a current GL context and the renderer's texture cache and sprite batch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl.h"
#include "engine/ui/text_layout.h"

namespace eng {

class Scene;
class SceneObject;
class TextureCache;
class SpriteBatch;
class Text3D;
class Canvas;
class ScreenTexture;
class FontFace;
struct UiPlacement;
struct ViewSetup;

class UiRenderer {
  public:
    /// Draws with TEXTURES and SPRITES; UISAMPLER filters shrunk pictures (mipmapped),
    /// FLATSAMPLER pictures near their own size or larger (cheaper), TEXTSAMPLER glyphs.
    UiRenderer(TextureCache& textures, SpriteBatch& sprites, GLuint uiSampler, GLuint flatSampler,
               GLuint textSampler);

    /// Draws LOOSE (screen textures outside canvases, in scene order) and then CANVASES (in
    /// drawing order, see UiLayout::canvasesInDrawOrder) onto the bound W x H framebuffer.
    void drawScreen(const std::vector<ScreenTexture*>& loose, const std::vector<Canvas*>& canvases, int w,
                    int h);
    /// Draws and clears the GUI labels gathered this frame (Gui::commands()).
    void drawGuiLabels(int w, int h);
    /// Draws TEXTS as camera-facing text in the world of VIEW on a target TARGETH pixels high.
    void drawWorldText(const std::vector<Text3D*>& texts, const ViewSetup& view, int targetH);

    /// Draws TEXT in FACE at PIXELSIZE inside the turned rectangle BOX (window pixels), aligned
    /// by ALIGN and VALIGN (0 top, 0.5 middle, 1 bottom), wrapped to the box width when WRAP
    /// is set, with an OUTLINE colour (alpha 0: none).
    void drawText(FontFace& face, std::string_view text, float pixelSize, const UiPlacement& box,
                  TextAlign align, float valign, bool wrap, Color color, Color outline);

  private:
    void drawElement(SceneObject& o, int w, int h);
    /// Draws a picture of library texture NAME ("" or unknown: plain colour) at P.
    void drawPicture(const UiPlacement& p, const std::string& name, Color color);

    TextureCache& m_textures;
    SpriteBatch& m_sprites;
    GLuint m_uiSampler, m_flatSampler, m_textSampler;
};

} // namespace eng
