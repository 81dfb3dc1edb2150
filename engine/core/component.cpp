#include "engine/core/component.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/core/scene.h"

namespace eng {

namespace {
std::unordered_map<unsigned long long, Component*>& liveComponents() {
    static std::unordered_map<unsigned long long, Component*> live;
    return live;
}
unsigned long long g_nextComponentId = 0;
} // namespace

const std::function<void()>* OperationTable::find(std::string_view name) const {
    for (auto& [n, fn] : m_ops)
        if (n == name) return &fn;
    return nullptr;
}

Component::Component(bool frameCallbacks) : m_id(++g_nextComponentId), m_frameCallbacks(frameCallbacks) {
    liveComponents()[m_id] = this;
}

Component::~Component() { liveComponents().erase(m_id); }

Component* findLiveComponent(unsigned long long id) {
    auto it = liveComponents().find(id);
    return it == liveComponents().end() ? nullptr : it->second;
}

OperationTable& Component::operations() {
    if (!m_opsBound) {
        m_opsBound = true;
        bindOperations(m_ops);
    }
    return m_ops;
}

bool Component::runOperation(std::string_view name) {
    const auto* fn = operations().find(name);
    if (!fn) return false;
    (*fn)();
    return true;
}

bool Component::hasOperation(std::string_view name) { return operations().find(name) != nullptr; }

bool Component::isActiveAndEnabled() const { return m_enabled && m_object && m_object->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    if (!m_object || !m_object->activeInHierarchy()) return;
    Scene* s = m_object->scene();
    if (!s || s->stage() == Scene::Stage::Building) return;
    if (on) {
        if (!m_awoken) {
            m_awoken = true;
            awake();
        }
        if (!m_enabledCalled) {
            m_enabledCalled = true;
            onEnable();
        }
        if (!m_started) s->queueStart(this);
    } else if (m_enabledCalled) {
        m_enabledCalled = false;
        onDisable();
    }
}

} // namespace eng
