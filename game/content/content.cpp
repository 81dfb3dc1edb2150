#include "game/content/content.h"

namespace curbside::content {

void registerAll() {}

} // namespace curbside::content
