// DelayedCall: runs a named operation of a component after a delay of game time, once or
// repeatedly. Calls belong to the component's scene and end with it.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

class Component;

/// Thrown when a delayed call names an operation its component does not declare.
struct UnknownOperationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DelayedCall {
  public:
    /// Runs OPERATION of C after DELAY game seconds, once. Throws UnknownOperationError.
    static void invoke(Component& c, const std::string& operation, float delay);
    /// Runs OPERATION of C after FIRST game seconds and then every PERIOD seconds.
    static void invokeRepeating(Component& c, const std::string& operation, float first, float period);
    /// Cancels every pending call of C (of one operation when OPERATION is non-empty).
    static void cancel(Component& c, const std::string& operation = "");
    /// True while C has a pending call of OPERATION.
    static bool isPending(const Component& c, const std::string& operation);
};

/// The pending calls of a runtime; the frame loop runs the due ones.
class DelayedCallQueue {
  public:
    struct Entry {
        unsigned long long component;
        unsigned scene;
        std::string operation;
        double due;
        double period; ///< 0 for a single call
        unsigned long long seq;
        bool cancelled = false; ///< cancelled before it ran
        bool consumed = false;  ///< a single call that has run
    };
    void add(Entry e);
    void cancel(unsigned long long component, const std::string& operation);
    bool isPending(unsigned long long component, const std::string& operation) const;
    /// Runs every call due at game time NOW (calls added meanwhile wait for the next frame).
    void runDue(double now);
    /// Moves the calls of COMPONENT to scene SCENE (persistent objects).
    void rekey(unsigned long long component, unsigned scene) {
        for (auto& e : m_entries)
            if (e.component == component) e.scene = scene;
    }
    /// Drops the calls that belong to scene SCENE.
    void endScene(unsigned scene);
    size_t size() const { return m_entries.size(); }
    unsigned long long nextSeq() { return ++m_seq; }

  private:
    std::vector<Entry> m_entries;
    unsigned long long m_seq = 0;
};

} // namespace eng
