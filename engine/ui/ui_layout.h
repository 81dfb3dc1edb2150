// UI layout: where UI elements land on the screen, shared by the renderer and by button
// hit-testing. UI space is 1280 x 720 reference units with the origin at the screen centre,
// x to the right and y up. Sizes, font sizes and the offsets of an element from its anchor
// (the ancestor standing directly under a canvas) scale by min(width / 1280, height / 720),
// so the reference screen fits inside any window; anchors scale by width / 1280 across and
// height / 720 up, so elements keep their place relative to the window's edges.
// A root canvas with a world camera lays its elements out in world units instead, as that
// orthographic camera sees them (sizes and font sizes in world units too). An element's
// size is scaled by the object's world scale, and its z rotation turns it counter-clockwise.
// Pure math.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace eng {

class SceneObject;
class Scene;
class Canvas;

/// A rectangle in window pixels with the origin at the top left.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    /// Left and top edges inside, right and bottom edges outside.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// An element on the screen: centre and size in window pixels, turned by ANGLE degrees
/// counter-clockwise about its centre.
struct UiPlacement {
    Vec2 centre;
    Vec2 size;
    float angle = 0;
    /// The four corners (bottom left, bottom right, top right, top left as the element reads).
    void corners(Vec2 out[4]) const;
    /// True when P (window pixels) lies inside the turned rectangle.
    bool contains(Vec2 p) const;
};

/// How a canvas maps its space to the screen: the canvas point ORIGIN sits at the screen
/// centre and one canvas unit is PIXELSPERUNIT pixels. Screen canvases use UI units with the
/// origin at the centre; a world canvas uses world units as its orthographic camera sees them.
struct CanvasFrame {
    Vec2 origin{0, 0};
    float pixelsPerUnit = 1; ///< sizes, font sizes and offsets below an anchor
    Vec2 anchorScale{1, 1};  ///< pixels per unit of an anchor's position, per axis
};

class UiLayout {
  public:
    /// The frame of the root canvas OBJ draws under on a SCREENW x SCREENH screen. A screen
    /// canvas scales sizes by the smaller of width / 1280 and height / 720, so the reference
    /// screen fits inside any window; its anchors spread with the window on each axis.
    static CanvasFrame frameOf(const SceneObject& obj, int screenW, int screenH);
    /// The object OBJ is laid out from: the ancestor (or OBJ) standing directly under a canvas.
    static const SceneObject& anchorOf(const SceneObject& obj);

    /// Where an element of SIZEUI (UI units, before the object's scale) on OBJ lands.
    static UiPlacement place(const SceneObject& obj, Vec2 sizeUi, int screenW, int screenH);
    /// The placement of OBJ's element: its Image, else its Label, else its ScreenTexture;
    /// an object with none of them is an empty rectangle at its position.
    static UiPlacement placeElement(const SceneObject& obj, int screenW, int screenH);
    /// The axis-aligned bounds of OBJ's element in window pixels (origin top left).
    static Rect screenRect(const SceneObject& obj, int screenW, int screenH);

    /// The canvas that OBJ draws under: the nearest one on it or its parents, or nullptr.
    static Canvas* canvasOf(const SceneObject& obj);
    /// The outermost canvas above OBJ (the one whose sort order places it), or nullptr.
    static Canvas* rootCanvasOf(const SceneObject& obj);
    /// OBJ is active in the hierarchy and every canvas on it and above it is enabled.
    static bool shownOnCanvas(const SceneObject& obj);

    /// Root canvases of SCENES in drawing order: by sort order, ties in scene order (pass the
    /// active scene before the persistent objects, which then draw over it).
    static std::vector<Canvas*> canvasesInDrawOrder(const std::vector<Scene*>& scenes);
    /// The same from CANDIDATES (every canvas, in scene order): the shown root canvases,
    /// sorted by sort order.
    static std::vector<Canvas*> canvasesInDrawOrder(std::vector<Canvas*> candidates);
    /// The shown objects under CANVAS (itself included) in drawing order: parents before
    /// children, earlier siblings first; the last one is drawn on top. Nested disabled
    /// canvases and inactive objects are left out with everything below them.
    static std::vector<SceneObject*> objectsInDrawOrder(Canvas& canvas);

    /// The screen size in pixels that layout outside drawing uses (the display and the UI
    /// system keep it current; 1280 x 720 at start).
    static void setScreenSize(int w, int h);
    static int screenWidth();
    static int screenHeight();
};

} // namespace eng
