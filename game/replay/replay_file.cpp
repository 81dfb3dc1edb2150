/*
 * Turns a Replay into one line of JSON and back, judges whether this build may play it, and reads
 * and writes the files. Saving runs replayToText and then writeFileAtomically; loading reads the
 * whole file and hands it to replayFromText, which pulls each required value through field. Bad
 * content surfaces as a ReplayError phrased to follow "it" or "its", so loadReplay can put the
 * path in front. Loading does not compare version, level table or build: that is whyUnplayable's
 * separate answer, to be asked before playback.
 */
#include "game/replay/replay_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "build_id.h"
#include "game/level/level_table.h"

namespace curbside {

namespace {
// Feeds S into the running 64-bit FNV-1a hash H, so successive calls hash the rows as one stream.
// The bytes must be unsigned: a negative char would sign-extend and disturb the upper bits too.
void hashText(uint64_t& h, const std::string& s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
}

// Six significant digits, so smaller differences do not change the checksum. The closing ';' keeps
// neighbours apart: 1 and 23 give "1;23;", 12 and 3 give "12;3;".
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g;", static_cast<double>(v));
    return buf;
}

std::string vec(const eng::Vec3& v) {
    return num(v.x) + num(v.y) + num(v.z);
}

// An absent part is written as "-;", so a marking without a position hashes differently from one
// placed at zero ("0;0;0;").
std::string marking(const MarkingLayout& m) {
    return (m.position ? vec(*m.position) : "-;") + (m.euler ? vec(*m.euler) : "-;") +
           (m.texture ? *m.texture + ";" : "-;");
}

// Reads one required value. The contains check must come first, because [] on a const object needs
// an existing key; it is also false for a non-object, so a "setup" that is a number ends as "it
// has no 'level'".
template <typename T> T field(const nlohmann::json& j, const char* key) {
    if (!j.contains(key)) throw ReplayError(std::string("it has no '") + key + "'");
    try {
        return j[key].get<T>();
    } catch (const nlohmann::json::exception&) {
        throw ReplayError(std::string("its '") + key + "' has the wrong kind of value");
    }
}
} // namespace

const char* buildId() {
    return CURBSIDE_BUILD_ID;
}

namespace {
std::string computeLevelTableChecksum() {
    uint64_t h = 14695981039346656037ull;
    for (int level = 1; level <= 15; ++level) {
        // The level number opens the row, so swapping the data of two levels changes the sum, and
        // a level with no data still adds its "7:".
        std::string row = std::to_string(level) + ":";
        if (auto l = levelLayout(level)) row += num(l->spotYaw) + marking(l->marking1) + marking(l->marking2);
        if (auto s = carStart(level)) row += vec(s->position) + num(s->yaw);
        if (auto c = countdownSeconds(level)) row += num(*c);
        hashText(h, row);
    }
    // 16 hex digits and the terminating zero; short values are padded with zeros, so the text has
    // a fixed length.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}
} // namespace

std::string levelTableChecksum() {
    // The table is fixed in the build; every attempt asks (a level restart too).
    static const std::string sum = computeLevelTableChecksum();
    return sum;
}

// Floats are widened to double and printed with enough digits to read back as the same float, so a
// finite ending can be compared with == after a round trip.
std::string replayToText(const Replay& r) {
    const AttemptSetup& s = r.setup;
    const AttemptEnding& e = r.ending;
    nlohmann::json j = {{"format", kReplayFormat},
                        {"version", r.version},
                        {"levelTable", r.levelTable},
                        {"build", r.build},
                        {"setup",
                         {{"level", s.level},
                          {"car", s.car},
                          {"stagePopup", s.stagePopup},
                          {"fromMenu", s.fromMenu},
                          {"menuRecord", s.menuRecord},
                          {"tutorialmode", s.tutorialmode},
                          {"levelNumber", s.levelNumber}}},
                        {"ending",
                         {{"kind", e.kind},
                          {"frame", e.frame},
                          {"topSpeed", e.topSpeed},
                          {"hits", e.hits},
                          {"timeLeft", e.timeLeft}}},
                        {"hitFrames", r.hitFrames},
                        {"input", r.tape.toJson()}};
    return j.dump() + "\n";
}

Replay replayFromText(const std::string& text) {
    // With exceptions turned off, bad syntax comes back as a discarded value, which the next line
    // turns into a ReplayError.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw ReplayError("it is not a replay (not a JSON object)");
    // Checked before the other fields, so a file of another format is refused for its format and
    // not for a field it happens to lack.
    if (field<int>(j, "format") != kReplayFormat)
        throw ReplayError("it is in replay format " + j["format"].dump() + ", this game reads format " +
                          std::to_string(kReplayFormat));
    Replay r;
    r.version = field<std::string>(j, "version");
    r.levelTable = field<std::string>(j, "levelTable");
    r.build = field<std::string>(j, "build");
    const auto setup = field<nlohmann::json>(j, "setup");
    r.setup.level = field<int>(setup, "level");
    r.setup.car = field<int>(setup, "car");
    r.setup.stagePopup = field<bool>(setup, "stagePopup");
    r.setup.fromMenu = field<bool>(setup, "fromMenu");
    r.setup.menuRecord = field<bool>(setup, "menuRecord");
    r.setup.tutorialmode = field<std::string>(setup, "tutorialmode");
    r.setup.levelNumber = field<int>(setup, "levelNumber");
    // Both ends are inclusive: level 16 and car 10 pass, 17 and 11 throw.
    if (r.setup.level < 0 || r.setup.level > 16 || r.setup.car < 0 || r.setup.car > 10)
        throw ReplayError("its level " + std::to_string(r.setup.level) + " or car " +
                          std::to_string(r.setup.car) + " does not exist");
    const auto ending = field<nlohmann::json>(j, "ending");
    r.ending.kind = field<std::string>(ending, "kind");
    r.ending.frame = field<int>(ending, "frame");
    r.ending.topSpeed = field<float>(ending, "topSpeed");
    r.ending.hits = field<int>(ending, "hits");
    r.ending.timeLeft = field<float>(ending, "timeLeft");
    // The one optional field: without it the list stays empty and the timeline shows no hit marks,
    // but a value of the wrong kind still throws.
    if (j.contains("hitFrames")) r.hitFrames = field<std::vector<int>>(j, "hitFrames");
    try {
        r.tape = eng::InputTape::fromJson(field<nlohmann::json>(j, "input"));
    } catch (const std::runtime_error& e) {
        // Gives tape errors the type that loadReplay catches. A ReplayError from field is a
        // runtime_error too and passes through here with its text unchanged.
        throw ReplayError(e.what());
    }
    return r;
}

// The first mismatch is the one reported, so a replay that differs in both version and build names
// only the version.
std::optional<std::string> whyUnplayable(const Replay& r) {
    if (r.version != kGameVersion)
        return "it was made with game version " + r.version + ", this is version " + kGameVersion;
    if (r.levelTable != levelTableChecksum())
        return "it was made with another level table (checksum " + r.levelTable + ", this game has " +
               levelTableChecksum() + ")";
    if (r.build != buildId())
        return "it was made by another build of the game (build " + r.build + ", this is build " + buildId() +
               "), whose physics or rules may differ";
    return std::nullopt;
}

Replay loadReplay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(path + ": cannot read the replay file");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        // Only the parsing sits in the try, so the path is added once, as in "a.json: not a
        // playable replay: it has no 'setup'".
        return replayFromText(ss.str());
    } catch (const ReplayError& e) {
        throw ReplayError(path + ": not a playable replay: " + e.what());
    }
}

void writeFileAtomically(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // An error here is not checked: if the folder is still missing, opening the temporary file
    // fails and throws below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Lies in the target's own folder, so the rename stays within one file system; the process id
    // keeps two running games from sharing a temporary file.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes the buffered bytes out before the check, so a full disk shows up here and not
        // unnoticed in the destructor. The enclosing block closes the stream before the rename.
        out.flush();
        if (!out) {
            fs::remove(tmp, ec);
            throw ReplayError(path + ": cannot write the file");
        }
    }
    // Replaces an existing target in one step, so a reader finds either the old text or the whole
    // new one.
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw ReplayError(path + ": cannot put the file in place: " + ec.message());
    }
}

void saveReplay(const std::string& path, const Replay& r) {
    writeFileAtomically(path, replayToText(r));
}

} // namespace curbside
