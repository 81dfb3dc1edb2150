// The registry of component classes by name, through which scene files attach components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    /// Registers class NAME (called by ENG_REGISTER_COMPONENT at start-up).
    static void add(const std::string& name, Factory f);
    /// A new component of class NAME, or nullptr when NAME is not registered.
    static std::unique_ptr<Component> create(const std::string& name);
    /// The factory of class NAME (valid for the program's life), or nullptr: what a scene
    /// built again and again looks up once.
    static const Factory* factory(const std::string& name);
    /// A new component from FACTORY, which factory(NAME) returned.
    static std::unique_ptr<Component> make(const Factory& factory, const std::string& name);
    static bool has(const std::string& name);
    static std::vector<std::string> names();
};

namespace detail {
struct ComponentRegistrar {
    ComponentRegistrar(const char* name, ComponentRegistry::Factory f) {
        ComponentRegistry::add(name, std::move(f));
    }
};
} // namespace detail

} // namespace eng

/// Registers component class TYPE under its own name.
#define ENG_REGISTER_COMPONENT(TYPE)                                                                         \
    static ::eng::detail::ComponentRegistrar s_register_##TYPE(#TYPE, [] { return std::make_unique<TYPE>(); })
/// Registers component class TYPE under NAME.
#define ENG_REGISTER_COMPONENT_AS(TYPE, NAME)                                                                \
    static ::eng::detail::ComponentRegistrar s_register_##TYPE(NAME, [] { return std::make_unique<TYPE>(); })
