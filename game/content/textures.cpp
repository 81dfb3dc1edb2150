/*
 * Keeps a table of painter functions by name and passes each one to eng::TextureLibrary, wrapped
 * so that its Raster becomes a TextureImage. Both registering functions fill the table and the two
 * lookups read it, all under one mutex. Registering a name again replaces its painter in the
 * table.
 */
#include "game/content/textures.h"

#include <map>
#include <mutex>

#include "engine/render/texture_library.h"

namespace curbside::content {

namespace {
std::mutex g_mutex;
std::map<std::string, std::function<Raster()>>& painters() {
    static std::map<std::string, std::function<Raster()>> m;
    return m;
}
} // namespace

void addTexture(const std::string& name, std::function<Raster()> paint) {
    {
        std::lock_guard lock(g_mutex);
        // Copied here because the closure below moves paint away.
        painters()[name] = paint;
    }
    eng::TextureLibrary::add(name, [paint = std::move(paint)] { return paint().toImage(); });
}

void addGlowTexture(const std::string& name, std::function<Raster()> paint) {
    {
        std::lock_guard lock(g_mutex);
        painters()[name] = paint;
    }
    eng::TextureLibrary::add(name, [paint = std::move(paint)] {
        eng::TextureImage img = paint().toImage();
        img.glowInAlpha = true;
        return img;
    });
}

bool paintTexture(const std::string& name, Raster& out) {
    std::function<Raster()> p;
    {
        std::lock_guard lock(g_mutex);
        auto it = painters().find(name);
        if (it == painters().end()) return false;
        // Copied out so the painter runs after the lock is released and may itself use the table
        // without deadlock.
        p = it->second;
    }
    out = p();
    return true;
}

std::vector<std::string> contentTextureNames() {
    std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    for (auto& [k, v] : painters())
        out.push_back(k);
    return out;
}

} // namespace curbside::content
