// TextureLibrary: textures and sprites by name, made by code (procedural art). A generator
// fills RGBA8 pixels on first use (or ahead of it, on a worker thread); the renderer uploads
// them. Headless runs only ask has(). Safe to use from any thread. Pixels made ahead wait
// packed as runs where that halves them (interface pictures, mostly flat colour, can wait a
// whole level for the pause or result page) and are unpacked when asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace eng {

struct TextureImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; ///< width * height * 4 bytes, top row first
    /// Alpha is not coverage but 255 less how much the texel glows: the surface is drawn
    /// opaque, its glowing texels as they are, unlit (lit windows at night).
    bool glowInAlpha = false;
};

class TextureLibrary {
  public:
    using Generator = std::function<TextureImage()>;
    /// Registers texture NAME, made by GEN when first needed.
    static void add(const std::string& name, Generator gen);
    static bool has(const std::string& name);
    /// The pixels of NAME (generated once and cached); nullptr for an unknown name. The
    /// pointer holds until NAME is added again or its pixels are released.
    static const TextureImage* image(const std::string& name);
    /// Changes whenever NAME is added (again); 0 for an unknown name. Lets a holder of a copy
    /// (the GPU's) tell whether its copy is still the current one without asking for pixels.
    static unsigned version(const std::string& name);
    /// Frees the cached pixels of NAME once a copy lives elsewhere (uploaded to the GPU): they
    /// are made again only if asked for, and the worker no longer makes them ahead.
    static void releasePixels(const std::string& name);
    /// The GPU lets go of its copy of NAME (no scene on screen draws it): IMG, read back from
    /// that copy of VERSION, is kept packed where that halves it, so that drawing NAME again
    /// only unpacks it. Pixels that do not pack are dropped; they are made ahead again only
    /// for a coming scene that lists them (or on first use). Nothing happens when NAME has
    /// been added again since VERSION.
    static void evicted(const std::string& name, unsigned version, TextureImage img);
    /// Whether NAME was marked as named by code (such textures are never let go).
    static bool namedByCode(const std::string& name);
    static std::vector<std::string> names();
    /// Starts making every registered texture on a worker thread, so that the first frames
    /// that need them find them made. A texture asked for while the worker makes it is waited
    /// for, never made twice.
    static void prepareInBackground();
    /// Queues the textures NAMES() lists (called on the worker, so it may read files) for the
    /// worker before what it has in hand: a coming scene's, during the screen before it. Unknown
    /// names are skipped; runs
    /// that draw nothing (no one called prepareInBackground() first) skip it all.
    static void prepareInBackground(std::function<std::vector<std::string>()> names);
    /// Textures the game asks for by name in code rather than in scene files (spot fills,
    /// result stars...): always made ahead and kept, as no scene's file tells when they are due.
    static void markNamedByCode(const std::vector<std::string>& names);
    /// A scene naming the texts MENTIONED has started: made-ahead pixels that neither it, the
    /// latest preparation nor code names are freed (they are made again ahead when a scene
    /// asks for them), and the ones it names that are missing are queued for the worker.
    static void sceneStarted(const std::set<std::string>& mentioned);
    /// Returns once the worker has made everything queued (tests, benchmarks).
    static void waitUntilPrepared();
    /// Stops the worker (after the texture in hand) and drops its queue; what it made stays.
    /// Nothing is made ahead again until the next prepareInBackground() without a list.
    static void stopPreparing();
    /// How many textures were made outside the worker (on first use, by the game thread).
    static int madeOnDemand();
    /// Bytes of pixels the library holds now, packed or not.
    static std::size_t heldBytes();
};

} // namespace eng
