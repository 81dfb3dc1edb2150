// The whole game drawing offscreen on a throwaway saved game, for the benchmarks that time
// real frames; null (and the benchmark skipped with the reason) when no offscreen GL exists.
#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <memory>

#include "app/game_session.h"

namespace curbside::bench {

inline std::unique_ptr<GameSession> offscreenGame(benchmark::State& state) {
    try {
        SessionConfig cfg;
        cfg.prefsPath = ":memory:";
        cfg.headless = false;
        cfg.offscreen = true;
        cfg.echoConsole = false;
        return std::make_unique<GameSession>(cfg);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

} // namespace curbside::bench
