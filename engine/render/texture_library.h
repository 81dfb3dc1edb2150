// TextureLibrary: textures and sprites by name, made by code (procedural art). A generator
// fills RGBA8 pixels on first use (or ahead of it, on a worker thread); the renderer uploads
// them. Headless runs only ask has(). Safe to use from any thread.
#pragma once

#include <cstdint>
#include <functional>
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
    static std::vector<std::string> names();
    /// Starts making every registered texture on a worker thread (once per process), so that
    /// the first frames that need them find them made. A texture asked for while the worker
    /// makes it is waited for, never made twice.
    static void prepareInBackground();
    /// Stops that worker (after the texture in hand); what it made stays made.
    static void stopPreparing();
};

} // namespace eng
