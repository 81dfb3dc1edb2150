/*
 * Turns a delay into a queue entry due at an absolute game time, and later runs the entries that
 * have come due. An entry holds its component's id rather than a pointer, so a component that has
 * gone is noticed when the call runs. Cancelling only marks an entry, and runDue() erases marked
 * ones after its jobs, while endScene() erases its scene's entries at once.
 */
#include "engine/core/delayed_call.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-6; // game time is a sum of 1/60 steps: forgive rounding

void schedule(Component& c, const std::string& operation, float first, float period) {
    if (!c.hasOperation(operation))
        throw UnknownOperationError("delayed call: component '" + c.typeName() + "' on object '" +
                                    c.object().path() + "' has no operation '" + operation + "'");
    Runtime& rt = Runtime::get();
    Scene* s = c.object().scene();
    auto& q = rt.delayedCalls();
    // An object outside a scene is filed under scene id 0. A negative delay counts as 0, due at
    // the current game time.
    q.add({c.id(), s ? s->id() : 0u, operation, rt.time().time + std::max(0.0f, first),
           static_cast<double>(std::max(0.0f, period)), q.nextSeq()});
}
} // namespace

void DelayedCall::invoke(Component& c, const std::string& operation, float delay) {
    schedule(c, operation, delay, 0);
}

void DelayedCall::invokeRepeating(Component& c, const std::string& operation, float first, float period) {
    // A stored period of 0 means a single call, so a period of 0 or less becomes one fixed frame
    // to keep the call repeating.
    schedule(c, operation, first, period > 0 ? period : kFixedFrame);
}

void DelayedCall::cancel(Component& c, const std::string& operation) {
    Runtime::get().delayedCalls().cancel(c.id(), operation);
}

bool DelayedCall::isPending(const Component& c, const std::string& operation) {
    return Runtime::get().delayedCalls().isPending(c.id(), operation);
}

void DelayedCallQueue::add(Entry e) { m_entries.push_back(std::move(e)); }

// Marks rather than erases, because runDue() skips a copied job only when it still finds the entry
// and sees the mark. An empty operation matches every call of the component.
void DelayedCallQueue::cancel(unsigned long long component, const std::string& operation) {
    for (auto& e : m_entries)
        if (e.component == component && (operation.empty() || e.operation == operation)) e.cancelled = true;
}

bool DelayedCallQueue::isPending(unsigned long long component, const std::string& operation) const {
    for (auto& e : m_entries)
        if (!e.cancelled && !e.consumed && e.component == component && e.operation == operation) return true;
    return false;
}

void DelayedCallQueue::runDue(double now) {
    // These pointers into m_entries hold only while nothing is added, so they are not used once
    // the jobs start.
    std::vector<Entry*> due;
    for (auto& e : m_entries)
        if (!e.cancelled && !e.consumed && e.due <= now + kTimeEpsilon) due.push_back(&e);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const Entry* a, const Entry* b) {
        // Calls due at the same time run in the order they were added.
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    // Copy out: running an operation may add or cancel entries.
    struct Job {
        unsigned long long component, seq;
        std::string operation;
    };
    std::vector<Job> jobs;
    for (Entry* e : due) {
        jobs.push_back({e->component, e->seq, e->operation});
        if (e->period > 0) {
            // With period 0.5 and due 1.0, a run at 1.2 moves due to 1.5. A run at 3.0 finds 1.5
            // already past and sets 3.5, so missed repeats are dropped instead of running in a
            // burst.
            e->due += e->period;
            if (e->due <= now + kTimeEpsilon) e->due = now + e->period;
        } else {
            // Set before the operation runs, so inside it isPending() no longer counts this call.
            e->consumed = true;
        }
    }
    for (auto& j : jobs) {
        // A call cancelled by an earlier job of this frame does not run.
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.seq == j.seq; });
        if (it != m_entries.end() && it->cancelled) continue;
        // The lookup is made per job, since an earlier job may have ended this component.
        if (Component* c = findLiveComponent(j.component)) c->runOperation(j.operation);
    }
    std::erase_if(m_entries, [](const Entry& e) { return e.cancelled || e.consumed; });
}

void DelayedCallQueue::endScene(unsigned scene) {
    std::erase_if(m_entries, [&](const Entry& e) { return e.scene == scene; });
}

} // namespace eng
