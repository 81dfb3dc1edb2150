#include "engine/render/texture_library.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/background_work.h"

namespace eng {

namespace {
struct Slot {
    TextureLibrary::Generator gen;
    std::unique_ptr<TextureImage> image;
    bool making = false;   ///< a thread is running the generator (without the lock)
    bool released = false; ///< its pixels were freed after an upload
    unsigned version = 0;
};
unsigned g_nextVersion = 0;
std::mutex g_mutex;
std::condition_variable g_made;
std::map<std::string, Slot>& table() {
    static std::map<std::string, Slot> t;
    return t;
}
} // namespace

void TextureLibrary::add(const std::string& name, Generator gen) {
    std::unique_lock lock(g_mutex);
    Slot& s = table()[name];
    g_made.wait(lock, [&] { return !s.making; });
    s.gen = std::move(gen);
    s.image.reset();
    s.released = false;
    s.version = ++g_nextVersion;
}

bool TextureLibrary::has(const std::string& name) {
    std::lock_guard lock(g_mutex);
    return table().count(name) != 0;
}

namespace {
/// The pixels of NAME, made when missing unless AHEAD asks for a texture whose pixels were
/// released (made ahead of need, they would only be freed again or never used).
const TextureImage* make(const std::string& name, bool ahead) {
    std::unique_lock lock(g_mutex);
    auto it = table().find(name);
    if (it == table().end()) return nullptr;
    Slot& s = it->second; // map nodes stay put while others are added
    g_made.wait(lock, [&] { return !s.making; });
    if (s.image) return s.image.get();
    if (ahead && s.released) return nullptr;
    s.released = false;
    // Generate without the lock, so that other textures can be asked for (and made on
    // another thread) meanwhile.
    s.making = true;
    TextureLibrary::Generator gen = s.gen;
    lock.unlock();
    std::unique_ptr<TextureImage> img;
    try {
        img = std::make_unique<TextureImage>(gen());
    } catch (...) {
        img = std::make_unique<TextureImage>();
    }
    lock.lock();
    s.image = std::move(img);
    s.making = false;
    g_made.notify_all();
    return s.image.get();
}
} // namespace

const TextureImage* TextureLibrary::image(const std::string& name) {
    return make(name, false);
}

unsigned TextureLibrary::version(const std::string& name) {
    std::lock_guard lock(g_mutex);
    auto it = table().find(name);
    return it == table().end() ? 0 : it->second.version;
}

void TextureLibrary::releasePixels(const std::string& name) {
    std::unique_lock lock(g_mutex);
    auto it = table().find(name);
    if (it == table().end()) return;
    Slot& s = it->second;
    g_made.wait(lock, [&] { return !s.making; });
    s.image.reset();
    s.released = true;
}

std::vector<std::string> TextureLibrary::names() {
    std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    for (auto& [k, v] : table())
        out.push_back(k);
    return out;
}

namespace {
BackgroundPreparer g_preparer;
} // namespace

void TextureLibrary::prepareInBackground() {
    table(); // made first, so it outlives the worker
    g_preparer.start(names, [](const std::string& name) { make(name, true); });
}

void TextureLibrary::stopPreparing() {
    g_preparer.stop();
}

} // namespace eng
