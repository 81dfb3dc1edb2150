// QuitRequest: a component asks the application to end (a quit button). The window's owner
// stops after the frame in which it was asked; every saved value is already written, so
// nothing is lost. QuitGame is the component a quit button targets.
#pragma once

#include "engine/core/component.h"

namespace eng {

class QuitRequest {
  public:
    /// Asks the application to stop after this frame; any time.
    static void request() { s_requested = true; }
    /// True once a quit was asked for.
    static bool requested() { return s_requested; }
    /// Forgets the request (a new game session in the same process).
    static void clear() { s_requested = false; }

  private:
    static inline bool s_requested = false;
};

/// A quit button's target: its operation "quitgame" asks the application to end.
class QuitGame : public Component {
  public:
    QuitGame() : Component(/*frameCallbacks=*/false) {}
    void bindOperations(OperationTable& ops) override;
};

} // namespace eng
