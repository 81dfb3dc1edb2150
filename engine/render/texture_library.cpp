#include "engine/render/texture_library.h"

#include <map>
#include <memory>
#include <mutex>

namespace eng {

namespace {
struct Slot {
    TextureLibrary::Generator gen;
    std::unique_ptr<TextureImage> image;
};
std::mutex g_mutex;
std::map<std::string, Slot>& table() {
    static std::map<std::string, Slot> t;
    return t;
}
} // namespace

void TextureLibrary::add(const std::string& name, Generator gen) {
    std::lock_guard lock(g_mutex);
    table()[name] = {std::move(gen), nullptr};
}

bool TextureLibrary::has(const std::string& name) {
    std::lock_guard lock(g_mutex);
    return table().count(name) != 0;
}

const TextureImage* TextureLibrary::image(const std::string& name) {
    std::lock_guard lock(g_mutex);
    auto it = table().find(name);
    if (it == table().end()) return nullptr;
    if (!it->second.image) it->second.image = std::make_unique<TextureImage>(it->second.gen());
    return it->second.image.get();
}

std::vector<std::string> TextureLibrary::names() {
    std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    for (auto& [k, v] : table()) out.push_back(k);
    return out;
}

} // namespace eng
