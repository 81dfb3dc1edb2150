// TextureCache: GL copies of the TextureLibrary's images, uploaded on first use with
// mipmaps (the library's pixels are then released: the GPU's copy is the one kept), plus
// single-channel textures for glyph atlases. Needs a current GL context; it
// filters nothing itself (the renderer's sampler objects do).
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl.h"

namespace eng {

class TextureCache {
  public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of library image NAME, or 0 when the library has no such name (said once
    /// per name on standard error).
    GLuint get(const std::string& name);
    /// What the UI needs to know of a texture: its id (0 when unknown), size in pixels, and
    /// whether every pixel has one colour (then it can be drawn as that plain colour).
    struct Info {
        GLuint id = 0;
        int width = 0, height = 0;
        bool uniform = false;
        bool glowInAlpha = false; ///< see TextureImage::glowInAlpha
        Color colour;
    };
    /// The texture of library image NAME with its Info.
    Info info(const std::string& name);
    /// A 1 x 1 opaque white texture (for plain colours).
    GLuint white() const { return m_white; }
    /// A coverage texture (red channel) holding PIXELS (W x H, top row first) under KEY;
    /// uploaded again only when VERSION differs from the last upload.
    GLuint coverage(unsigned long long key, int w, int h, const std::vector<uint8_t>& pixels,
                    unsigned version);
    /// Called once a frame: textures the library has regenerated since are uploaded again,
    /// the memory of pixels released after last frame's uploads goes back to the system, and
    /// textures replaced last frame are freed.
    void beginFrame();
    /// Lets go of the GPU copies of library textures that were not asked for in the last
    /// IDLEFRAMES frames, unless KEEP holds them or code names them (see
    /// TextureLibrary::evicted: their pixels go back to the library, packed where that pays).
    /// Returns how many were let go.
    int evictIdle(const std::set<std::string>& keep, long long idleFrames);
    /// Bytes the GPU copies of library textures take, their mipmaps included.
    std::size_t residentBytes() const;

  private:
    /// Gives ID a new texture object; the old one is freed at the next beginFrame().
    void replaceTexture(GLuint& id);
    std::vector<GLuint> m_retired;
    struct Entry {
        unsigned version = 0; ///< the library's version of the image uploaded (or found bad)
        bool bad = false;     ///< that version had no usable pixels
        Info info;
        long long checkedFrame = -1;
    };
    struct Coverage {
        GLuint id = 0;
        unsigned version = 0;
        int w = 0, h = 0;
    };
    std::unordered_map<std::string, Entry> m_textures;
    std::unordered_map<unsigned long long, Coverage> m_coverage;
    GLuint m_white = 0;
    long long m_frame = 0;
    bool m_released = false; ///< pixels were released since the last beginFrame()
};

} // namespace eng
