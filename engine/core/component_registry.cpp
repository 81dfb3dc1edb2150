/*
 * Keeps one process-wide map from class name to factory, which add() fills and the lookups read;
 * create() is factory() followed by make(), so both routes build a component the same way.
 */
#include "engine/core/component_registry.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, ComponentRegistry::Factory>& table() {
    // Built on first use, so static registrars in other source files can call add() before main()
    // in whatever order they run.
    static std::map<std::string, ComponentRegistry::Factory> t;
    return t;
}
} // namespace

void ComponentRegistry::add(const std::string& name, Factory f) {
    // A second registration under the same name replaces the first factory.
    table()[name] = std::move(f);
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& name) {
    const Factory* f = factory(name);
    return f ? make(*f, name) : nullptr;
}

const ComponentRegistry::Factory* ComponentRegistry::factory(const std::string& name) {
    auto it = table().find(name);
    // Map nodes stay where they are when others are inserted, so this pointer can be kept.
    return it == table().end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::make(const Factory& factory, const std::string& name) {
    auto c = factory();
    c->m_typeName = name;
    return c;
}

bool ComponentRegistry::has(const std::string& name) {
    return table().count(name) != 0;
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : table())
        out.push_back(k);
    return out;
}

} // namespace eng
