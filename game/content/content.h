// The game's content: procedural textures and sprites, synthesized sounds and the scene
// generators for the city, the cars and the level props. Everything is made by code.
#pragma once

namespace curbside::content {

/// Registers every texture, sound clip and scene generator of the game. Call once at start-up
/// (app and tests); calling it again does nothing. Nothing is painted or synthesized until a
/// name is first used.
void registerAll();

} // namespace curbside::content
