/*
 * Captions the result screen and saves its share card as a PNG. The level number is taken in
 * awake, update writes the caption on the first frame the result screen is active, and the bound
 * "sharecard" operation gathers picture, caption, stars and coins, paints them and writes the
 * file. Success or failure goes to SavedLabel, and the returned path is empty on failure.
 */
#include "game/results/share_card.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/render/png_writer.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/content/share_card.h"
#include "game/level/citylevels.h"
#include "game/results/result_facts.h"

namespace curbside {

ENG_REGISTER_COMPONENT(ShareCard);

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable and one set to nothing read the same, since a null pointer must not reach
    // std::string.
    return v ? v : "";
}

/// XDG_PICTURES_DIR from the user dirs file: a line XDG_PICTURES_DIR="$HOME/Pictures".
std::string fromUserDirs(const std::string& home) {
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (config.empty()) return "";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // Skips the five characters of "$HOME", so "$HOME/Pictures" with home "/home/me" gives
        // "/home/me/Pictures". A value that is still not absolute is passed over and the search
        // goes on.
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        if (!v.empty() && v.front() == '/') return v;
    }
    return "";
}

} // namespace

std::string ShareCard::captionFor(int level, bool parked) {
    std::string s = "Level " + std::to_string(level);
    return parked ? s + " \u2013 parked!" : s;
}

std::string ShareCard::picturesFolder() {
    std::string v = env("XDG_PICTURES_DIR");
    // A relative path would depend on the working directory, so it is ignored and the next source
    // is tried.
    if (!v.empty() && v.front() == '/') return v;
    std::string home = env("HOME");
    if (std::string named = fromUserDirs(home); !named.empty()) return named;
    return home.empty() ? "" : home + "/Pictures";
}

void ShareCard::bindFields(eng::FieldBinder& b) {
    b.field("Caption", Caption);
    b.field("SavedLabel", SavedLabel);
    b.field("Picture", Picture);
    b.field("Result", Result);
}

void ShareCard::bindOperations(eng::OperationTable& ops) {
    ops.add("sharecard", [this] { sharecard(); });
}

void ShareCard::awake() {
    m_levelPlayed = Citylevels::currentLevel();
}

void ShareCard::update() {
    // m_captioned stays clear while the screen is hidden, so the check repeats each frame until
    // the screen appears; after that the outcome is not read again.
    if (m_captioned || !Result || !Result->activeInHierarchy()) return;
    m_captioned = true;
    if (Caption) Caption->text = captionFor(m_levelPlayed, resultFacts(m_levelPlayed).parked);
}

std::string ShareCard::sharecard() {
    if (!Result || !Result->activeInHierarchy()) return "";
    ResultFacts f = resultFacts(m_levelPlayed);
    content::ShareCardInfo info;
    info.picture = Picture ? Picture->sprite : "yourpic1";
    info.caption = captionFor(f.level, f.parked);
    info.stars = f.stars;
    // The coins are read back from the total's label, so the card shows the figure on screen. A
    // missing label keeps the default, and text without a leading number gives 0.
    if (const eng::SceneObject* total = Result->findPath("lvlbg/TotalCoinlabel"))
        if (const auto* l = total->getComponent<eng::Label>()) info.coins = std::atoi(l->text.c_str());
    auto say = [&](const std::string& s) {
        if (SavedLabel) SavedLabel->text = s;
    };
    std::string folder = picturesFolder();
    if (folder.empty()) {
        say("No pictures folder to save the card in");
        return "";
    }
    std::error_code ec;
    // With the error code overload a failure does not throw here; a folder that could not be made
    // shows up when writePng fails.
    fs::create_directories(folder, ec);
    std::string stem = folder + "/curbside-level" + std::to_string(f.level);
    std::string path = stem + ".png";
    // Looks for a free name: once level 3 has curbside-level3.png and curbside-level3-2.png, the
    // next card becomes curbside-level3-3.png. The bound on n keeps the search finite.
    for (int n = 2; fs::exists(path) && n < 1000; ++n)
        path = stem + "-" + std::to_string(n) + ".png";
    eng::TextureImage card = content::paintShareCard(info);
    if (!eng::writePng(path, card.width, card.height, card.rgba)) {
        say("Could not save the card in " + folder);
        return "";
    }
    say("Saved to " + path);
    return path;
}

} // namespace curbside
