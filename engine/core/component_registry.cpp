#include "engine/core/component_registry.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, ComponentRegistry::Factory>& table() {
    static std::map<std::string, ComponentRegistry::Factory> t;
    return t;
}
} // namespace

void ComponentRegistry::add(const std::string& name, Factory f) { table()[name] = std::move(f); }

std::unique_ptr<Component> ComponentRegistry::create(const std::string& name) {
    auto it = table().find(name);
    if (it == table().end()) return nullptr;
    auto c = it->second();
    c->m_typeName = name;
    return c;
}

bool ComponentRegistry::has(const std::string& name) { return table().count(name) != 0; }

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : table()) out.push_back(k);
    return out;
}

} // namespace eng
