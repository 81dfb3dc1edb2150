#include "engine/render/texture_library.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/background_work.h"
#include "engine/render/pixel_runs.h"

namespace eng {

namespace {
/// Pixels made ahead, packed as runs until someone asks for them.
struct PackedImage {
    int width = 0, height = 0;
    bool glowInAlpha = false;
    std::vector<uint8_t> runs;
};

/// IMG packed, or null where packing would not halve it.
std::unique_ptr<PackedImage> pack(const TextureImage& img) {
    size_t texels = static_cast<size_t>(img.width) * img.height;
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() != texels * 4) return nullptr;
    auto p = std::make_unique<PackedImage>();
    p->runs = packPixelRuns(img.rgba.data(), texels);
    if (!worthPacking(p->runs.size(), img.rgba.size())) return nullptr;
    p->runs.shrink_to_fit();
    p->width = img.width;
    p->height = img.height;
    p->glowInAlpha = img.glowInAlpha;
    return p;
}

std::unique_ptr<TextureImage> unpack(const PackedImage& p) {
    auto img = std::make_unique<TextureImage>();
    if (!unpackPixelRuns(p.runs, static_cast<size_t>(p.width) * p.height, img->rgba)) return nullptr;
    img->width = p.width;
    img->height = p.height;
    img->glowInAlpha = p.glowInAlpha;
    return img;
}

struct Slot {
    TextureLibrary::Generator gen;
    std::unique_ptr<TextureImage> image;
    std::unique_ptr<PackedImage> packed; ///< instead of image, until asked for
    bool making = false;                 ///< a thread is running the generator (without the lock)
    bool released = false;               ///< its pixels were freed after an upload
    /// Dropped when the GPU let go of it: only a coming scene's list has it made ahead again,
    /// not a scene that merely mentions it (the level restarting that never drew it).
    bool evicted = false;
    bool madeAhead = false; ///< its pixels came from the worker, not from a use
    bool namedByCode = false;
    unsigned version = 0;
};
unsigned g_nextVersion = 0;
int g_madeOnDemand = 0;
bool g_drawing = false; ///< something draws textures: preparing them ahead pays
/// What the worker may make ahead besides code-named textures: null for every texture.
std::shared_ptr<const std::set<std::string>> g_wanted;
/// The names of the latest preparation for a coming scene: null while unknown or for all.
std::shared_ptr<const std::set<std::string>> g_lastPrepared;
/// The texts of the running scene's file.
std::shared_ptr<const std::set<std::string>> g_sceneTexts;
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
    s.packed.reset();
    s.released = false;
    s.evicted = false;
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
    if (s.packed) {
        if (ahead) return nullptr; // made; it waits packed
        s.making = true;
        std::unique_ptr<PackedImage> packed = std::move(s.packed);
        lock.unlock();
        std::unique_ptr<TextureImage> img = unpack(*packed);
        lock.lock();
        s.making = false;
        g_made.notify_all();
        if (img) {
            s.image = std::move(img);
            return s.image.get();
        }
        // Runs that do not unpack are a fault of the packing: paint the picture again.
    }
    if (ahead && (s.released || (g_wanted && !s.namedByCode && !g_wanted->count(name)))) return nullptr;
    if (ahead && s.evicted && !(g_lastPrepared && g_lastPrepared->count(name))) return nullptr;
    s.released = false;
    s.evicted = false;
    // Generate (and pack) without the lock, so that other textures can be asked for (and
    // made on another thread) meanwhile.
    s.making = true;
    TextureLibrary::Generator gen = s.gen;
    lock.unlock();
    std::unique_ptr<TextureImage> img;
    try {
        img = std::make_unique<TextureImage>(gen());
    } catch (...) {
        img = std::make_unique<TextureImage>();
    }
    std::unique_ptr<PackedImage> packed = ahead ? pack(*img) : nullptr;
    if (packed) img.reset();
    lock.lock();
    s.image = std::move(img);
    s.packed = std::move(packed);
    s.madeAhead = ahead;
    if (!ahead) ++g_madeOnDemand;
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
    s.packed.reset();
    s.released = true;
}

void TextureLibrary::evicted(const std::string& name, unsigned version, TextureImage img) {
    std::unique_ptr<PackedImage> packed = pack(img); // outside the lock: other threads go on
    img = {};
    std::unique_lock lock(g_mutex);
    auto it = table().find(name);
    if (it == table().end()) return;
    Slot& s = it->second;
    g_made.wait(lock, [&] { return !s.making; });
    if (s.version != version || s.image || s.packed) return;
    s.released = false;
    s.packed = std::move(packed);
    s.evicted = !s.packed;
    s.madeAhead = false; // kept through scene changes, as the GPU's copy was
}

bool TextureLibrary::namedByCode(const std::string& name) {
    std::lock_guard lock(g_mutex);
    auto it = table().find(name);
    return it != table().end() && it->second.namedByCode;
}

std::vector<std::string> TextureLibrary::names() {
    std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    for (auto& [k, v] : table())
        out.push_back(k);
    return out;
}

namespace {
/// Frees the made-ahead pixels that neither the running scene, the coming one nor code may ask
/// for, and keeps the worker from making them again; nothing while the coming one is unknown.
/// Holds g_mutex.
void keepOnlyWanted() {
    if (!g_lastPrepared) return;
    auto wanted = std::make_shared<std::set<std::string>>(*g_lastPrepared);
    if (g_sceneTexts) wanted->insert(g_sceneTexts->begin(), g_sceneTexts->end());
    for (auto& [name, s] : table())
        if ((s.image || s.packed) && s.madeAhead && !s.namedByCode && !wanted->count(name)) {
            s.image.reset();
            s.packed.reset();
        }
    g_wanted = std::move(wanted);
}

BackgroundQueue& worker() {
    table(); // made first, so it outlives the worker
    static BackgroundQueue w([](const std::string& name) { make(name, true); });
    return w;
}
} // namespace

void TextureLibrary::prepareInBackground() {
    {
        std::lock_guard lock(g_mutex);
        g_drawing = true;
        g_wanted.reset();
        g_lastPrepared.reset();
    }
    worker().queue(names);
}

void TextureLibrary::prepareInBackground(std::function<std::vector<std::string>()> names) {
    {
        std::lock_guard lock(g_mutex);
        if (!g_drawing) return;
        g_lastPrepared.reset(); // unknown until the worker has the list
    }
    worker().queue(
        [names = std::move(names)] {
            std::vector<std::string> list = names();
            auto listed = std::make_shared<const std::set<std::string>>(list.begin(), list.end());
            std::lock_guard lock(g_mutex);
            g_lastPrepared = listed;
            keepOnlyWanted();
            return list;
        },
        /*first=*/true);
}

void TextureLibrary::markNamedByCode(const std::vector<std::string>& names) {
    std::lock_guard lock(g_mutex);
    for (const std::string& n : names) {
        auto it = table().find(n);
        if (it != table().end()) it->second.namedByCode = true;
    }
}

void TextureLibrary::sceneStarted(const std::set<std::string>& mentioned) {
    std::vector<std::string> missing;
    {
        std::lock_guard lock(g_mutex);
        for (auto& [name, s] : table())
            if (!s.image && !s.packed && !s.released && !s.evicted && !s.making && mentioned.count(name))
                missing.push_back(name);
        g_sceneTexts = std::make_shared<const std::set<std::string>>(mentioned);
        keepOnlyWanted();
    }
    if (!missing.empty()) worker().queue([missing] { return missing; }, /*first=*/true);
}

void TextureLibrary::waitUntilPrepared() {
    worker().waitUntilIdle();
}

void TextureLibrary::stopPreparing() {
    worker().stop();
    // The renderer that drew is gone: until another one starts, nothing is made ahead.
    std::lock_guard lock(g_mutex);
    g_drawing = false;
}

int TextureLibrary::madeOnDemand() {
    std::lock_guard lock(g_mutex);
    return g_madeOnDemand;
}

size_t TextureLibrary::heldBytes() {
    std::lock_guard lock(g_mutex);
    size_t n = 0;
    for (auto& [name, s] : table())
        n += (s.image ? s.image->rgba.size() : 0) + (s.packed ? s.packed->runs.size() : 0);
    return n;
}

} // namespace eng
