/*
 * Registers QuitGame and binds its "quitgame" operation to raise the QuitRequest flag.
 */
#include "engine/core/quit_request.h"

#include "engine/core/component_registry.h"

namespace eng {

ENG_REGISTER_COMPONENT(QuitGame);

void QuitGame::bindOperations(OperationTable& ops) {
    ops.add("quitgame", [] { QuitRequest::request(); });
}

} // namespace eng
