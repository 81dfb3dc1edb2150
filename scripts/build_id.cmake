# Writes OUT, a header naming this build of the game: a hash of every file the simulation is
# made from (the engine, the game, the scene files) and of the compiler and physics library
# that build it (EXTRA). Replays name it, so a replay is played only by a build that takes
# exactly the same steps. The header is rewritten only when the identity changes.
file(GLOB_RECURSE files LIST_DIRECTORIES false
  "${SRC}/engine/*" "${SRC}/game/*" "${SRC}/assets/scenes/*")
list(SORT files)
set(all "${EXTRA}\n")
foreach(f IN LISTS files)
  file(SHA256 "${f}" h)
  file(RELATIVE_PATH rel "${SRC}" "${f}")
  string(APPEND all "${rel}:${h}\n")
endforeach()
string(SHA256 id "${all}")
string(SUBSTRING "${id}" 0 16 id)
set(text "// Written by the build (scripts/build_id.cmake); do not edit.\n#pragma once\n#define CURBSIDE_BUILD_ID \"${id}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
