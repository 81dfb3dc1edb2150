#include "engine/render/texture_cache.h"

#include <algorithm>

#include "engine/core/console.h"
#include "engine/core/heap_policy.h"
#include "engine/render/mip_chain.h"
#include "engine/render/texture_library.h"

namespace eng {

TextureCache::TextureCache() {
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

TextureCache::~TextureCache() {
    for (auto& [name, e] : m_textures)
        if (e.info.id) glDeleteTextures(1, &e.info.id);
    for (auto& [key, c] : m_coverage)
        glDeleteTextures(1, &c.id);
    glDeleteTextures(1, &m_white);
    if (!m_retired.empty()) glDeleteTextures(static_cast<GLsizei>(m_retired.size()), m_retired.data());
}

void TextureCache::replaceTexture(GLuint& id) {
    if (id) m_retired.push_back(id);
    glGenTextures(1, &id);
}

void TextureCache::beginFrame() {
    ++m_frame;
    // Quads gathered earlier in the frame may still name a replaced texture; GL itself keeps
    // a deleted texture until the frames that read it are drawn.
    if (!m_retired.empty()) glDeleteTextures(static_cast<GLsizei>(m_retired.size()), m_retired.data());
    m_retired.clear();
    if (m_released) trimHeapNow();
    m_released = false;
}

GLuint TextureCache::get(const std::string& name) {
    return info(name).id;
}

TextureCache::Info TextureCache::info(const std::string& name) {
    auto [it, fresh] = m_textures.try_emplace(name);
    Entry& e = it->second;
    if (e.checkedFrame == m_frame) return e.info;
    e.checkedFrame = m_frame;
    unsigned version = TextureLibrary::version(name);
    if (version != 0 && version == e.version && (e.info.id || e.bad)) return e.info;
    const TextureImage* img = version ? TextureLibrary::image(name) : nullptr;
    if (!img || img->width <= 0 || img->height <= 0 ||
        img->rgba.size() < static_cast<size_t>(img->width) * img->height * 4) {
        if (fresh || e.info.id) logEngine("texture '" + name + "' is not in the texture library");
        if (e.info.id) glDeleteTextures(1, &e.info.id);
        e.info = {};
        e.version = version;
        e.bad = true;
        return e.info;
    }
    replaceTexture(e.info.id); // a regenerated image: see coverage()
    e.version = version;
    e.bad = false;
    e.info.width = img->width;
    e.info.height = img->height;
    e.info.glowInAlpha = img->glowInAlpha;
    const uint8_t* px = img->rgba.data();
    size_t n = static_cast<size_t>(img->width) * img->height;
    e.info.uniform = true;
    for (size_t i = 1; i < n && e.info.uniform; ++i)
        e.info.uniform = std::equal(px, px + 4, px + i * 4);
    e.info.colour = {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
    glBindTexture(GL_TEXTURE_2D, e.info.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img->rgba.data());
    // The levels below are averaged here rather than by glGenerateMipmap, which llvmpipe
    // runs as a blit it first has to compile (tens of milliseconds on the first frame).
    MipLevel level{img->width, img->height, {}};
    const uint8_t* above = img->rgba.data();
    int count = 0;
    while (level.width > 1 || level.height > 1) {
        level = halveRgba(above, level.width, level.height);
        glTexImage2D(GL_TEXTURE_2D, ++count, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.rgba.data());
        above = level.rgba.data();
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count);
    TextureLibrary::releasePixels(name);
    m_released = true;
    return e.info;
}

int TextureCache::evictIdle(const std::set<std::string>& keep, long long idleFrames) {
    int count = 0;
    std::vector<uint8_t> px;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        const std::string& name = it->first;
        Entry& e = it->second;
        if (!e.info.id || m_frame - e.checkedFrame <= idleFrames || keep.count(name) ||
            TextureLibrary::namedByCode(name)) {
            ++it;
            continue;
        }
        // The copy's top level is what the library made: handed back, the picture need not
        // be painted again if a later scene draws it. Reading a texture that frames still in
        // flight only sample does not wait for them.
        TextureImage img;
        img.width = e.info.width;
        img.height = e.info.height;
        img.glowInAlpha = e.info.glowInAlpha;
        img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
        glBindTexture(GL_TEXTURE_2D, e.info.id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        TextureLibrary::evicted(name, e.version, std::move(img));
        m_retired.push_back(e.info.id); // freed at the next beginFrame(), as a replaced one
        it = m_textures.erase(it);
        ++count;
    }
    if (count) m_released = true;
    return count;
}

size_t TextureCache::residentBytes() const {
    size_t n = 0;
    for (auto& [name, e] : m_textures)
        if (e.info.id) n += static_cast<size_t>(e.info.width) * e.info.height * 4 * 4 / 3;
    return n;
}

GLuint TextureCache::coverage(unsigned long long key, int w, int h, const std::vector<uint8_t>& pixels,
                              unsigned version) {
    Coverage& c = m_coverage[key];
    if (c.id && c.version == version) return c.id;
    // A grown atlas goes into a fresh texture: writing into the one the frame still being
    // drawn reads makes a software rasterizer finish that whole frame first (a new glyph,
    // such as a countdown digit shown for the first time, cost a frame twice as long).
    replaceTexture(c.id);
    glBindTexture(GL_TEXTURE_2D, c.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    c.version = version;
    c.w = w;
    c.h = h;
    return c.id;
}

} // namespace eng
