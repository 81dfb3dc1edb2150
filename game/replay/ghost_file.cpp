/*
 * Turns a finished win into JSON text and back, and decides whether a new win replaces the one on
 * disk. keepGhostIfBest reads the old run through loadGhost, ranks the two with betterRun and
 * writes the new one over it. Reading goes through ghostFromText, which throws std::runtime_error
 * for content it rejects; loadGhost turns that into a console line and an empty result. A rejected
 * file therefore counts as no ghost, and the next win on that level overwrites it.
 */
#include "game/replay/ghost_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/runtime.h"
#include "game/replay/replay_file.h"

namespace curbside {

namespace {
// Without a runtime there is no console, and the line is dropped.
void say(const std::string& line) {
    if (eng::Runtime::exists()) eng::Runtime::get().console().log(line);
}

// Keeps three decimals: 1.2346 scales to 1234.6, rounds to 1235 and comes back as 1.235.
float rounded(float v) {
    return std::round(v * 1000.0f) / 1000.0f;
}
} // namespace

// No hits with 5 left beats one hit with 40 left. Equal runs give false both ways round.
bool betterRun(const GhostRun& a, const GhostRun& b) {
    if (a.hits != b.hits) return a.hits < b.hits;
    return a.timeLeft > b.timeLeft;
}

std::string ghostDirFor(const std::string& prefsPath) {
    // loadGhost and keepGhostIfBest both stop at an empty folder, so an in-memory store leaves no
    // ghost files.
    if (prefsPath.empty() || prefsPath == ":memory:") return "";
    std::filesystem::path p(prefsPath);
    return (p.has_parent_path() ? p.parent_path() / "ghosts" : std::filesystem::path("ghosts")).string();
}

std::string ghostPath(const std::string& dir, int level) {
    return (std::filesystem::path(dir) / ("level" + std::to_string(level) + ".ghost")).string();
}

std::string ghostToText(const GhostRun& g) {
    nlohmann::json poses = nlohmann::json::array();
    // ghostFromText reads the six numbers by index, so their order must match there.
    for (const GhostPose& p : g.poses)
        poses.push_back({rounded(p.position.x), rounded(p.position.y), rounded(p.position.z),
                         rounded(p.euler.x), rounded(p.euler.y), rounded(p.euler.z)});
    nlohmann::json j = {
        {"format", kGhostFormat}, {"version", kGameVersion}, {"level", g.level},         {"car", g.car},
        {"hits", g.hits},         {"timeLeft", g.timeLeft},  {"every", kGhostPoseEvery}, {"poses", poses}};
    return j.dump() + "\n";
}

GhostRun ghostFromText(const std::string& text) {
    // The false makes malformed text yield a discarded value instead of an exception.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("not a ghost (not a JSON object)");
    if (j.value("format", 0) != kGhostFormat) throw std::runtime_error("another file format");
    if (j.value("version", std::string()) != kGameVersion)
        throw std::runtime_error("made by game version " + j.value("version", std::string("?")) +
                                 ", this is " + kGameVersion);
    if (j.value("every", 0) != kGhostPoseEvery) throw std::runtime_error("another pose rate");
    GhostRun g;
    try {
        g.level = j.at("level").get<int>();
        g.car = j.at("car").get<int>();
        g.hits = j.at("hits").get<int>();
        g.timeLeft = j.at("timeLeft").get<float>();
        for (const auto& p : j.at("poses")) {
            auto v = p.get<std::vector<float>>();
            if (v.size() != 6) throw std::runtime_error("a pose is not [x, y, z, pitch, yaw, roll]");
            for (float f : v)
                if (!std::isfinite(f)) throw std::runtime_error("a pose is not finite");
            g.poses.push_back({{v[0], v[1], v[2]}, {v[3], v[4], v[5]}});
        }
    } catch (const nlohmann::json::exception& e) {
        // A missing key or wrong type raises the JSON library's own exception, which is not a
        // std::runtime_error; it is rethrown as one because loadGhost catches only that.
        throw std::runtime_error(std::string("damaged: ") + e.what());
    }
    if (g.car < 1 || g.car > 10) throw std::runtime_error("no car " + std::to_string(g.car));
    if (g.poses.empty()) throw std::runtime_error("it holds no poses");
    return g;
}

std::optional<GhostRun> loadGhost(const std::string& dir, int level) {
    if (dir.empty()) return std::nullopt;
    std::string path = ghostPath(dir, level);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        GhostRun g = ghostFromText(ss.str());
        // Guards against a file renamed or copied from another level.
        if (g.level != level) throw std::runtime_error("it is the ghost of level " + std::to_string(g.level));
        return g;
    } catch (const std::runtime_error& e) {
        say("Ghost file " + path + " ignored: " + e.what());
        return std::nullopt;
    }
}

bool keepGhostIfBest(const std::string& dir, const GhostRun& run) {
    if (dir.empty()) return false;
    // A tie keeps the older ghost.
    if (auto old = loadGhost(dir, run.level); old && !betterRun(run, *old)) return false;
    try {
        writeFileAtomically(ghostPath(dir, run.level), ghostToText(run));
    } catch (const ReplayError& e) {
        say(std::string("Ghost not kept: ") + e.what());
        return false;
    }
    return true;
}

} // namespace curbside
