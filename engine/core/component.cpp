#include "engine/core/component.h"

#include <array>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/scene.h"

namespace eng {

namespace {
unsigned long long g_nextComponentId = 0;

/// The live components by id. Ids are handed out in order and a scene's components come and
/// go together (a level restart makes and frees thousands), so they sit in pages of slots
/// by id: no search and no allocation per component. A page goes once its last component
/// does, unless ids are still being handed out from it.
class LiveComponents {
  public:
    void add(unsigned long long id, Component* c) {
        size_t p = static_cast<size_t>(id / kPageSize);
        if (p >= m_pages.size()) m_pages.resize(p + 1);
        if (!m_pages[p]) m_pages[p] = std::make_unique<Page>();
        m_pages[p]->slots[id % kPageSize] = c;
        ++m_pages[p]->live;
    }
    void remove(unsigned long long id) {
        size_t p = static_cast<size_t>(id / kPageSize);
        if (p >= m_pages.size() || !m_pages[p]) return;
        Page& page = *m_pages[p];
        page.slots[id % kPageSize] = nullptr;
        if (--page.live == 0 && p != g_nextComponentId / kPageSize) m_pages[p].reset();
    }
    Component* find(unsigned long long id) const {
        size_t p = static_cast<size_t>(id / kPageSize);
        if (p >= m_pages.size() || !m_pages[p]) return nullptr;
        return m_pages[p]->slots[id % kPageSize];
    }

  private:
    static constexpr unsigned long long kPageSize = 4096;
    struct Page {
        std::array<Component*, kPageSize> slots{};
        size_t live = 0;
    };
    std::vector<std::unique_ptr<Page>> m_pages;
};

LiveComponents& liveComponents() {
    static LiveComponents live;
    return live;
}
} // namespace

const std::function<void()>* OperationTable::find(std::string_view name) const {
    for (auto& [n, fn] : m_ops)
        if (n == name) return &fn;
    return nullptr;
}

Component::Component(bool frameCallbacks) : m_id(++g_nextComponentId), m_frameCallbacks(frameCallbacks) {
    liveComponents().add(m_id, this);
}

Component::~Component() {
    liveComponents().remove(m_id);
}

Component* findLiveComponent(unsigned long long id) {
    return liveComponents().find(id);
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

bool Component::hasOperation(std::string_view name) {
    return operations().find(name) != nullptr;
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_object && m_object->activeInHierarchy();
}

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
