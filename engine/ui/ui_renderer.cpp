/*
 * Turns UI objects, GUI label commands and world texts into quads for one shared sprite batch.
 * drawScreen and drawGuiLabels begin the batch with a pixel projection, drawWorldText with the
 * view's own matrix, and each flushes at its end. In between, drawElement works out sizes and
 * places and passes them to drawPicture or drawText. Those two set a texture and add quads but
 * neither begin nor flush, so they need a batch that is already begun.
 */
#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/texture_cache.h"
#include "engine/render/view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/text3d.h"
#include "engine/ui/ui_layout.h"

namespace eng {

namespace {
// Alpha is scaled along with the colour: with k = 2, a grey of 0.5 at alpha 0.5 becomes full white
// at alpha 1. Nothing is clamped here.
Color tint(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

// The share of the text's width that lies left of its anchor: 0, 0.5 or 1.
float anchorH(std::string_view a) {
    TextAlign t = parseTextAlign(a);
    return t == TextAlign::Left ? 0 : t == TextAlign::Right ? 1 : 0.5f;
}

// Takes the lengths of the matrix's first two axis rows, which a rotation leaves unchanged. The
// sign is lost, so a mirrored object gives a positive scale.
Vec2 scaleOf(const SceneObject& o) {
    Mat4 m = o.worldMatrix();
    return {length(Vec3{m.m[0][0], m.m[0][1], m.m[0][2]}), length(Vec3{m.m[1][0], m.m[1][1], m.m[1][2]})};
}
} // namespace

// Keeps references to the cache and the batch, so both must outlive the renderer.
UiRenderer::UiRenderer(TextureCache& textures, SpriteBatch& sprites, GLuint uiSampler, GLuint flatSampler,
                       GLuint textSampler)
    : m_textures(textures), m_sprites(sprites), m_uiSampler(uiSampler), m_flatSampler(flatSampler),
      m_textSampler(textSampler) {
}

void UiRenderer::drawPicture(const UiPlacement& p, const std::string& name, Color color) {
    // Only a size of exactly zero is dropped; a negative one goes on, which is why the shrink test
    // below uses fabs.
    if (color.a <= 0 || p.size.x == 0 || p.size.y == 0) return;
    TextureCache::Info tex = name.empty() ? TextureCache::Info{} : m_textures.info(name);
    if (tex.uniform) { // one colour all over: no need to sample it
        color = {color.r * tex.colour.r, color.g * tex.colour.g, color.b * tex.colour.b,
                 color.a * tex.colour.a};
        // The colour is already multiplied in, so clearing the id sends the picture down the plain
        // white path.
        tex.id = 0;
    }
    Vec2 c[4];
    p.corners(c);
    // The corners go in backwards, c[3] first. quad() pairs them with the texture rectangle by
    // position, so another order would flip or turn the picture.
    Vec3 q[4] = {{c[3].x, c[3].y, 0}, {c[2].x, c[2].y, 0}, {c[1].x, c[1].y, 0}, {c[0].x, c[0].y, 0}};
    if (!tex.id) {
        m_sprites.setTexture(m_textures.white(), SpriteBatch::Mode::Plain, m_flatSampler);
    } else {
        // Mipmaps only for pictures drawn well below their own size; the rest sample one level.
        bool shrunk = std::fabs(p.size.x) < tex.width * 0.7f || std::fabs(p.size.y) < tex.height * 0.7f;
        // One shrunk axis is enough: a texture 256 wide counts as shrunk below 179.2 px.
        m_sprites.setTexture(tex.id, SpriteBatch::Mode::Texture, shrunk ? m_uiSampler : m_flatSampler);
    }
    m_sprites.quad(q, 0, 0, 1, 1, color);
}

// Lays the text out in atlas pixels, scales it by k to window pixels, then turns it about the box
// centre. Nothing is clipped: a block taller than the box sticks out, evenly at both ends when
// VALIGN is 0.5.
void UiRenderer::drawText(FontFace& face, std::string_view text, float pixelSize, const UiPlacement& box,
                          TextAlign align, float valign, bool wrap, Color color, Color outline) {
    // Sizes under 1 must stop here, since 0.4 would round to an atlas size of 0.
    if (text.empty() || pixelSize < 1 || color.a <= 0) return;
    GlyphAtlas& atlas = face.atlas(static_cast<int>(std::lround(pixelSize)));
    // Makes up for the rounded atlas size: 18.4 px text from an 18 px atlas is drawn at about
    // 1.02.
    float k = pixelSize / atlas.pixelSize();
    float wrapW = wrap && box.size.x > 0 ? box.size.x / k : 0;
    TextBlock block = layoutText(atlas, text, align, wrapW);
    float blockW = box.size.x > 0 ? box.size.x : block.width * k;
    if (wrapW <= 0 && box.size.x > 0) {
        // Unwrapped lines were aligned among themselves; align the whole block in the box.
        float slack = (box.size.x - block.width * k) / k;
        // The slack is in atlas pixels, like the quads. A 200 px box with a 151 px block at k = 1
        // leaves 49, so centred text moves by 25. Text wider than the box gives a negative slack
        // and sticks out on both sides.
        float shift = align == TextAlign::Left    ? 0
                      : align == TextAlign::Right ? slack
                                                  : std::round(slack * 0.5f);
        for (auto& q : block.quads) {
            q.x0 += shift;
            q.x1 += shift;
        }
    }
    // Read after layoutText, so that any change the layout makes to the atlas is already in the
    // pixels and version passed on.
    GLuint tex =
        m_textures.coverage(atlas.id(), atlas.width(), atlas.height(), atlas.pixels(), atlas.version());
    m_sprites.setTexture(tex, SpriteBatch::Mode::Coverage, m_textSampler);
    // The angle is negated because y runs down: at 90 degrees a point 10 px right of the centre
    // lands 10 px above it.
    float a = -box.angle * kDegToRad, ca = std::cos(a), sa = std::sin(a);
    bool straight = std::fabs(box.angle) < 1e-3f;
    // The block's top left relative to the box centre (y down).
    Vec2 origin{-blockW * 0.5f, -box.size.y * 0.5f + (box.size.y - block.height * k) * valign};
    // Snaps the top left to whole pixels: a centre at 100.3 and a width of 40 give 80.3, hence 80.
    // The centre is subtracted again because toScreen adds it. Turned text is left alone, as its
    // origin is rotated afterwards.
    if (straight) {
        origin.x = std::round(box.centre.x + origin.x) - box.centre.x;
        origin.y = std::round(box.centre.y + origin.y) - box.centre.y;
    }
    auto toScreen = [&](float x, float y) {
        Vec2 l{origin.x + x * k, origin.y + y * k};
        return Vec3{box.centre.x + l.x * ca - l.y * sa, box.centre.y + l.x * sa + l.y * ca, 0};
    };
    auto emit = [&](Vec2 off, Color c) {
        for (const GlyphQuad& g : block.quads) {
            Vec3 q[4] = {toScreen(g.x0, g.y0), toScreen(g.x1, g.y0), toScreen(g.x1, g.y1),
                         toScreen(g.x0, g.y1)};
            for (Vec3& v : q) {
                v.x += off.x;
                v.y += off.y;
            }
            m_sprites.quad(q, g.u0, g.v0, g.u1, g.v1, c);
        }
    };
    // Eight shifted copies go in before the text itself, so the fill covers their middle.
    if (outline.a > 0) {
        // At least 1 px: 10 px text gets 1, 36 px text gets 2.
        float o = std::max(1.0f, std::round(pixelSize / 24.0f));
        const Vec2 offs[8] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, -o}, {-o, o}, {o, o}};
        // Fading the text fades its outline too: 0.8 at a text alpha of 0.5 gives 0.4.
        Color oc{outline.r, outline.g, outline.b, outline.a * color.a};
        for (Vec2 off : offs)
            emit(off, oc);
    }
    emit({0, 0}, color);
}

// An object may carry several of these parts. They go in a fixed order, so a label lies over the
// image on its own object.
void UiRenderer::drawElement(SceneObject& o, int w, int h) {
    float unit = UiLayout::frameOf(o, w, h).pixelsPerUnit;
    if (auto* img = o.getComponent<Image>(); img && img->enabled()) {
        drawPicture(UiLayout::place(o, img->size, w, h), img->sprite, img->color);
    }
    if (auto* st = o.getComponent<ScreenTexture>(); st && st->enabled()) {
        drawPicture(UiLayout::placeElement(o, w, h), st->texture, tint(st->color, 2));
    }
    if (auto* lbl = o.getComponent<Label>(); lbl && lbl->enabled()) {
        FontFace* face = lbl->bold ? FontFace::bold() : FontFace::regular();
        if (face) {
            UiPlacement box = UiLayout::place(o, lbl->size, w, h);
            // Font size 20 at 1.5 pixels per unit and a scale of 2 gives 60 px.
            float px = lbl->fontSize * unit * scaleOf(o).y;
            drawText(*face, lbl->text, px, box, parseTextAlign(lbl->align), parseVerticalAnchor(lbl->align),
                     true, lbl->color, lbl->outline);
        }
    }
    if (auto* t = o.getComponent<Text3D>(); t && t->enabled()) {
        if (FontFace* face = FontFace::regular()) {
            // On a canvas a 3D text's line is CHARACTERSIZE UI units high; its anchor sits at
            // the object's position.
            float px = t->characterSize * unit * scaleOf(o).y;
            GlyphAtlas& atlas = face->atlas(static_cast<int>(std::lround(px)));
            float k = px / atlas.pixelSize();
            TextBlock b = layoutText(atlas, t->text, parseTextAlign(t->anchor), 0);
            UiPlacement box = UiLayout::place(o, {0, 0}, w, h);
            // The box is exactly the block's size, so drawText finds no slack to align and only
            // the anchor shift below moves the text.
            box.size = {b.width * k, b.height * k};
            float ax = anchorH(t->anchor), ay = parseVerticalAnchor(t->anchor);
            float ang = box.angle * kDegToRad;
            // Moves the centre so that the anchor point lands on the object's position: a top
            // right anchor on a 100 x 20 block shifts it by (-50, 10). The shift is then turned
            // the same way drawText turns the glyphs.
            Vec2 shift{(0.5f - ax) * box.size.x, (0.5f - ay) * box.size.y}; // y down
            box.centre = box.centre + Vec2{shift.x * std::cos(ang) + shift.y * std::sin(ang),
                                           -shift.x * std::sin(ang) + shift.y * std::cos(ang)};
            drawText(*face, t->text, px, box, parseTextAlign(t->anchor), 0.5f, false, t->color, {0, 0, 0, 0});
        }
    }
}

void UiRenderer::drawScreen(const std::vector<ScreenTexture*>& loose, const std::vector<Canvas*>& canvases,
                            int w, int h) {
    m_sprites.begin(Mat4::orthographic(0, static_cast<float>(w), static_cast<float>(h), 0, -1, 1));
    // Screen textures that stand outside any canvas lie under the canvases.
    for (ScreenTexture* st : loose) {
        SceneObject& o = st->object();
        // Textures under a canvas are left to the canvas loop, which would otherwise draw them a
        // second time.
        if (!st->isActiveAndEnabled() || UiLayout::canvasOf(o)) continue;
        drawPicture(UiLayout::placeElement(o, w, h), st->texture, tint(st->color, 2));
    }
    for (Canvas* c : canvases)
        for (SceneObject* o : UiLayout::objectsInDrawOrder(*c))
            drawElement(*o, w, h);
    m_sprites.flush();
}

void UiRenderer::drawGuiLabels(int w, int h) {
    auto& cmds = Gui::commands();
    if (FontFace* face = FontFace::regular(); face && !cmds.empty()) {
        m_sprites.begin(Mat4::orthographic(0, static_cast<float>(w), static_cast<float>(h), 0, -1, 1));
        for (const GuiLabelCommand& c : cmds) {
            GlyphAtlas& atlas = face->atlas(static_cast<int>(std::lround(c.fontSize)));
            // Laid out here only for the height, since the command gives just a width; drawText
            // lays it out again.
            TextBlock b = layoutText(atlas, c.text, TextAlign::Left, c.width);
            // GUI labels read from the top left of their rectangle.
            UiPlacement box;
            box.size = {c.width, b.height};
            box.centre = {c.x + c.width * 0.5f, c.y + b.height * 0.5f};
            drawText(*face, c.text, c.fontSize, box, TextAlign::Left, 0, true, c.color, {0, 0, 0, 0});
        }
        m_sprites.flush();
    }
    // Cleared even when there is no font, so that commands do not pile up over the frames.
    cmds.clear();
}

// The size on screen only picks the atlas; the quads are sized in world units. Enabled state is
// not tested here, so the caller passes just the texts to show.
void UiRenderer::drawWorldText(const std::vector<Text3D*>& texts, const ViewSetup& view, int targetH) {
    FontFace* face = FontFace::regular();
    if (!face || texts.empty()) return;
    m_sprites.begin(view.viewProjection);
    for (Text3D* t : texts) {
        SceneObject& o = t->object();
        if (t->text.empty() || t->color.a <= 0) continue;
        Vec3 p = o.position();
        float lineWorld = t->characterSize * scaleOf(o).y;
        // The near clip floor keeps the view height below from reaching zero in perspective; texts
        // level with or behind the camera are skipped next.
        float dist = std::max(dot(p - view.position, view.forward), view.nearClip);
        if (dot(p - view.position, view.forward) <= 0) continue;
        float viewH = view.orthographic ? view.orthographicSize * 2
                                        : 2 * dist * std::tan(view.fieldOfView * kDegToRad * 0.5f);
        // A 0.5 unit line in a view 10 units high on a 1080 px target needs 54 px. The clamp
        // affects sharpness, not the size in the world.
        float px = std::clamp(lineWorld / viewH * targetH, 6.0f, 128.0f);
        GlyphAtlas& atlas = face->atlas(static_cast<int>(std::lround(px)));
        TextBlock b = layoutText(atlas, t->text, parseTextAlign(t->anchor), 0);
        if (b.quads.empty()) continue;
        // Dividing by the atlas's own line height makes a line lineWorld high whichever atlas was
        // picked.
        float k = lineWorld / std::round(atlas.lineHeight()); // world units per atlas pixel
        float ox = -anchorH(t->anchor) * b.width, oy = -parseVerticalAnchor(t->anchor) * b.height;
        GLuint tex =
            m_textures.coverage(atlas.id(), atlas.width(), atlas.height(), atlas.pixels(), atlas.version());
        m_sprites.setTexture(tex, SpriteBatch::Mode::Coverage, m_textSampler);
        // Builds on the camera's right and up axes, so the object's own rotation has no effect.
        // Layout y runs down, hence the minus on up.
        auto at = [&](float x, float y) {
            return p + view.right * ((x + ox) * k) - view.up * ((y + oy) * k);
        };
        for (const GlyphQuad& g : b.quads) {
            Vec3 q[4] = {at(g.x0, g.y0), at(g.x1, g.y0), at(g.x1, g.y1), at(g.x0, g.y1)};
            m_sprites.quad(q, g.u0, g.v0, g.u1, g.v1, t->color);
        }
    }
    m_sprites.flush();
}

} // namespace eng
