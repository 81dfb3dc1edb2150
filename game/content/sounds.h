// The game's sounds, synthesized: two music loops, the level's effects and the engine hum.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_library.h"

namespace curbside::content {

using SoundMaker = eng::AudioClip (*)();

/// Every sound by its AudioLibrary name, with the function that makes it.
const std::vector<std::pair<std::string, SoundMaker>>& soundMakers();
/// Names that loop (music and engine); they must join end to start without a click.
bool soundLoops(const std::string& name);
/// Registers every sound with the AudioLibrary (made on first use).
void registerSounds();

} // namespace curbside::content
