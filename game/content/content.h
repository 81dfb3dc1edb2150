// The game's content: procedural textures and sprites, scene generators and sounds.
#pragma once

namespace curbside::content {

/// Registers every texture, generator and sound of the game; safe to call more than once.
void registerAll();

} // namespace curbside::content
