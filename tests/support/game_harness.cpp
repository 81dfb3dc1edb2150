/*
 * Runs the whole game inside a test process, one session at a time. open() clears the game's
 * static state and then builds a session on the chosen store; the frame helpers all advance it
 * through stepOnce(), so fixed and scripted frame lengths work alike in each of them. The harness
 * may be restarted on the same store, and it deletes that store at the end only if it created it.
 */
#include "tests/support/game_harness.h"

#include <unistd.h>

#include "engine/audio/listener.h"
#include "engine/input/input.h"
#include "engine/render/quality.h"
#include "game/garage/image_sprite_change.h"
#include "game/garage/timmer_handler.h"
#include "game/menu/menu.h"
#include "game/results/image_sprite_changelvlcomplete.h"
#include "game/results/levelcomplete.h"
#include "game/startup/game_configs.h"
#include "game/startup/startapp.h"

namespace curbside::test {

namespace fs = std::filesystem;

// Makes a name but creates nothing. The process id separates test programs running side by side
// and the counter separates calls: the first call with "game" in process 4242 ends in
// curbside_game_4242_1.
std::string GameHarness::tempPath(const std::string& stem) {
    static int n = 0;
    return (fs::temp_directory_path() /
            ("curbside_" + stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(++n)))
        .string();
}

// Statics outlive a session, so without this a test would start with what the previous one left
// behind. A new static in the game that affects play needs a line here.
void resetProcessState() {
    startapp::LoadLevel.clear();
    startapp::frommenuscene = false;
    Menu::mee = nullptr;
    Menu::record() = MenuRecord{};
    ImageSpriteChange::upgradecount = 0;
    ImageSpriteChangelvlcomplete::sound = false;
    TimmerHandler::startTimmer = 0;
    Levelcomplete::fromgame = false;
    Levelcomplete::fromlvlfail = false;
    eng::Listener::setVolume(1);
    eng::Listener::setBusVolume(eng::AudioBus::Music, 1);
    eng::Listener::setBusVolume(eng::AudioBus::Effects, 1);
    eng::Quality::setLevel(2);
    eng::Input::reset();
}

GameHarness::GameHarness(const std::string& prefsPath, const char* storeVfs) : m_storeVfs(storeVfs) {
    if (prefsPath.empty()) {
        // A folder of its own, so what the game keeps beside the store (ghosts) stays apart.
        fs::path dir = tempPath("game");
        fs::create_directories(dir);
        // The destructor removes the parent folder of this path, so an owned store must sit in a
        // folder that holds nothing else.
        m_prefsPath = (dir / "prefs.sqlite3").string();
        m_ownsPrefs = true;
    } else {
        m_prefsPath = prefsPath;
    }
    open();
}

void GameHarness::open() {
    resetProcessState();
    SessionConfig cfg;
    cfg.prefsPath = m_prefsPath;
    cfg.headless = true;
    cfg.echoConsole = false;
    cfg.storeVfs = m_storeVfs;
    m_session = std::make_unique<GameSession>(cfg);
}

GameHarness::~GameHarness() {
    // The session goes first, so that it no longer uses the store when its folder is removed.
    m_session.reset();
    if (m_ownsPrefs) fs::remove_all(fs::path(m_prefsPath).parent_path());
}

void GameHarness::restart() {
    // Ends the old session before open() builds the next; otherwise both would exist for a moment
    // on the same store.
    m_session.reset();
    open();
    start();
}

void GameHarness::setFrameSteps(std::vector<float> steps) {
    m_frameSteps = std::move(steps);
    m_nextStep = 0;
    rt().time().fixedStep = m_frameSteps.empty();
}

// The steps repeat in turn: with {0.01, 0.03} the frames last 0.01, 0.03, 0.01 and so on. The
// empty check also keeps the modulo from dividing by zero.
void GameHarness::stepOnce() {
    if (m_frameSteps.empty())
        m_session->stepFrame();
    else
        m_session->stepFrame(m_frameSteps[m_nextStep++ % m_frameSteps.size()]);
}

void GameHarness::frames(int n) {
    for (int i = 0; i < n; ++i)
        stepOnce();
}

// Tests PRED before stepping, so a condition that already holds returns 0 and runs no frame; one
// that first holds after the third frame returns 3.
int GameHarness::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i <= maxFrames; ++i) {
        if (pred()) return i;
        stepOnce();
    }
    return -1;
}

int GameHarness::runUntilScene(const std::string& name, int maxFrames) {
    return runUntil([&] { return sceneName() == name; }, maxFrames);
}

// An empty name stands for no active scene, so runUntilScene simply keeps stepping through such a
// gap.
std::string GameHarness::sceneName() {
    return rt().activeScene() ? rt().activeScene()->name() : std::string();
}

} // namespace curbside::test
