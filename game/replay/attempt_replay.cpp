#include "game/replay/attempt_replay.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/automation/input_tape.h"
#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/citylevels.h"
#include "game/level/crash.h"
#include "game/level/parking.h"
#include "game/level/pause.h"
#include "game/menu/menu.h"
#include "game/replay/documents_dir.h"
#include "game/replay/ghost_car.h"
#include "game/results/levelcomplete.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/startapp.h"

namespace curbside {

ENG_REGISTER_COMPONENT(AttemptReplay);

namespace {
Replay& lastStorage() {
    static Replay r;
    return r;
}

AttemptSetup currentSetup() {
    AttemptSetup s;
    s.menuRecord = Menu::mee != nullptr;
    if (Menu::mee) {
        s.level = Menu::mee->currentlevel;
        s.car = Menu::mee->currentvehicle;
        s.stagePopup = Menu::mee->Stagepopup;
    }
    s.fromMenu = startapp::frommenuscene;
    s.tutorialmode = prefs().getString(GameEnum::tutorialmode);
    s.levelNumber = prefs().getInt(GameEnum::levelnumber);
    return s;
}

/// A watched attempt runs on copies of the saved game and the menu's record, given back when
/// its scene ends, so its park pays no coins and moves no level on a second time.
struct WatchCopies {
    std::unique_ptr<eng::PreferenceStore> store;
    eng::PreferenceStore* real = nullptr;
    MenuRecord record;
    MenuRecord* realRecord = nullptr;
    MenuRecord realValue; ///< the real record as the watch began (play() writes over it)
    bool active = false;
    /// The replay scene the copies belong to; none while the scene asked for is on its way
    /// (the scene a watch starts from must not take them back as it closes).
    const AttemptReplay* owner = nullptr;
};

WatchCopies& watchCopies() {
    static WatchCopies w;
    return w;
}

void endWatchCopies() {
    WatchCopies& w = watchCopies();
    if (!w.active) return;
    eng::Runtime::get().setPrefs(w.real);
    Menu::mee = w.realRecord;
    w.active = false;
    w.owner = nullptr;
}

/// The result screen a watch leaves, shown again when the watched replay ends or is left.
std::optional<ShownResult>& pendingShown() {
    static std::optional<ShownResult> s;
    return s;
}

/// The ending E of a recorded attempt, for a replay left with no result screen to go back to.
ShownResult endingOnly(const AttemptEnding& e) {
    ShownResult r;
    r.parked = r.nextlvl = e.kind == "parked";
    r.crashretrylvl = e.kind == "crashed";
    r.timeretrylvl = e.kind == "timeout";
    r.timeLeft = e.timeLeft;
    r.hitsLeft = static_cast<float>(3 - e.hits);
    return r;
}

std::string timeStamp() {
    char buf[32];
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
} // namespace

std::optional<Replay>& AttemptReplay::pending() {
    static std::optional<Replay> p;
    return p;
}

const Replay& AttemptReplay::lastAttempt() {
    return lastStorage();
}

void AttemptReplay::play(const Replay& replay, bool immediate) {
    const AttemptSetup& s = replay.setup;
    if (s.menuRecord) {
        Menu::record().currentlevel = s.level;
        Menu::record().currentvehicle = s.car;
        Menu::record().Stagepopup = s.stagePopup;
        Menu::mee = &Menu::record();
    } else {
        Menu::mee = nullptr;
    }
    startapp::frommenuscene = s.fromMenu;
    if (!s.tutorialmode.empty()) prefs().setString(GameEnum::tutorialmode, s.tutorialmode);
    prefs().setInt(GameEnum::levelnumber, s.levelNumber);
    pending() = replay;
    auto& rt = eng::Runtime::get();
    if (immediate)
        rt.replaceScene(rt.sceneLoader().build("CityGame"));
    else
        loadScene("CityGame");
}

void AttemptReplay::bindOperations(eng::OperationTable& ops) {
    ops.add("Watch", [this] { Watch(); });
    ops.add("SaveReplay", [this] { SaveReplay(); });
    ops.add("Leave", [this] { Leave(); });
    ops.add("GhostOnOff", [] {
        GhostCar::shown = !GhostCar::shown;
        auto& rt = eng::Runtime::get();
        if (eng::SceneObject* g = rt.findPath("Ghost"))
            if (auto* ghost = g->getComponent<GhostCar>()) ghost->show(GhostCar::shown);
        if (eng::SceneObject* l = rt.findPath("PausePage/MixerPanel/GhostSwitch/GhostSwitchLabel"))
            if (auto* label = l->getComponent<eng::Label>())
                label->text = GhostCar::shown ? "GHOST ON" : "GHOST OFF";
    });
}

std::optional<Replay> AttemptReplay::finishedAttempt() const {
    if (m_player) {
        if (m_recorded.kind.empty()) return std::nullopt;
        Replay r = m_replay;
        r.ending = m_recorded;
        return r;
    }
    if (m_replay.ending.kind.empty()) return std::nullopt;
    return lastStorage();
}

bool AttemptReplay::resultUp() const {
    return Parking::mee && Parking::mee->lvlcomplete && Parking::mee->lvlcomplete->activeInHierarchy();
}

void AttemptReplay::Watch() {
    std::optional<Replay> r = finishedAttempt();
    if (!r) return;
    // The screen as it shows now (figures, pictures, the ending behind them) comes back after.
    std::optional<ShownResult> shown;
    if (resultUp()) shown = ShownResult::take(*Parking::mee->lvlcomplete);
    WatchCopies& w = watchCopies();
    if (!w.active) {
        auto& rt = eng::Runtime::get();
        w.real = &rt.prefs();
        w.store = std::make_unique<eng::PreferenceStore>(":memory:");
        for (const auto& e : w.real->all()) {
            if (e.kind == eng::PreferenceStore::Kind::Int) w.store->setInt(e.key, e.intValue);
            if (e.kind == eng::PreferenceStore::Kind::Float) w.store->setFloat(e.key, e.floatValue);
            if (e.kind == eng::PreferenceStore::Kind::String) w.store->setString(e.key, e.text);
        }
        w.realRecord = Menu::mee;
        if (Menu::mee) w.realValue = *Menu::mee;
        w.active = true;
        rt.setPrefs(w.store.get());
    }
    w.owner = nullptr; // the next scene's
    play(*r);
    pendingShown() = std::move(shown);
    // play() filled the process-wide record; the watched attempt works on a copy of it.
    w.record = Menu::record();
    if (w.realRecord) *w.realRecord = w.realValue;
    if (Menu::mee) Menu::mee = &w.record;
}

std::string AttemptReplay::replayFileName(int level, const std::string& stamp) {
    return "curbside-level" + std::to_string(level) + "-" + stamp + ".replay";
}

void AttemptReplay::Leave() {
    if (!m_player || m_left || resultUp()) return;
    m_left = true;
    m_player->stop();
    auto& rt = eng::Runtime::get();
    rt.time().framePace = 1;
    (m_shown ? *m_shown : endingOnly(m_recorded)).endLevel();
    if (pause::mee) {
        if (pause::mee->pausepage && pause::mee->pausepage->enabled()) pause::mee->pauseout();
        if (pause::mee->Stagepage) pause::mee->Stagepage->setEnabled(false);
    }
    rt.time().timeScale = 1;
    if (Parking::mee && Parking::mee->lvlcomplete) Parking::mee->lvlcomplete->setActive(true);
    rt.console().log("Replay left at frame " + std::to_string(m_frame));
}

void AttemptReplay::SaveReplay() {
    std::optional<Replay> attempt = finishedAttempt();
    if (!attempt) return;
    const Replay& r = *attempt;
    auto& console = eng::Runtime::get().console();
    std::string dir = documentsDir();
    if (dir.empty()) {
        console.log("Replay not saved: no documents folder (HOME is not set)");
        return;
    }
    std::string path = dir + "/" + replayFileName(Citylevels::currentLevel(), timeStamp());
    try {
        saveReplay(path, r);
        console.log("Replay saved: " + path);
    } catch (const ReplayError& e) {
        console.log(std::string("Replay not saved: ") + e.what());
    }
}

void AttemptReplay::awake() {
    mee = this;
    if (auto& p = pending()) {
        m_replay = *p;
        m_recorded = m_replay.ending;
        m_replay.ending = {};
        p.reset();
        m_player = std::make_unique<eng::TapePlayer>(m_replay.tape);
        m_shown = std::move(pendingShown());
        if (WatchCopies& w = watchCopies(); w.active && !w.owner) w.owner = this;
        pendingShown().reset();
        eng::CarController::setControlTap(m_player.get());
        eng::Runtime::get().setFrameStepTap(m_player.get());
        // Once the result screen is up again, its buttons act on the real saved game and menu
        // record (the watched park was paid into the copies only).
        eng::Button::setPressObserver([this](eng::Button&) {
            if (resultUp()) endWatchCopies();
        });
        return;
    }
    pendingShown().reset();
    m_replay = {};
    m_replay.levelTable = levelTableChecksum();
    m_replay.setup = currentSetup();
    m_recorder = std::make_unique<eng::TapeRecorder>();
    eng::CarController::setControlTap(m_recorder.get());
    eng::Runtime::get().setFrameStepTap(m_recorder.get());
    eng::Button::setPressObserver([this](eng::Button& b) { notePress(b); });
}

void AttemptReplay::spawnGhost() {
    m_ghost.level = Citylevels::currentLevel();
    if (auto best = loadGhost(ghostDirFor(prefs().path()), m_ghost.level))
        GhostCar::spawn(*object().scene(), *best);
}

void AttemptReplay::notePose() {
    // The line starts when the engine does (after the intro or the help page), so a ghost of a
    // first-run win and a later attempt from the menu start together.
    eng::CarController* car = eng::CarController::current();
    if (!car || (m_poseFrames == 0 && !car->engineRunning)) return;
    if (m_poseFrames++ % kGhostPoseEvery != 0) return;
    m_ghost.poses.push_back({car->object().position(), car->object().euler()});
    const std::string& name = car->object().name();
    if (name.rfind("car", 0) == 0) m_ghost.car = std::clamp(std::atoi(name.c_str() + 3), 1, 10);
}

void AttemptReplay::keepGhost() {
    m_ghost.hits = m_replay.ending.hits;
    m_ghost.timeLeft = m_replay.ending.timeLeft;
    keepGhostIfBest(ghostDirFor(prefs().path()), m_ghost);
}

void AttemptReplay::onDestroy() {
    if (m_player && watchCopies().owner == this) endWatchCopies();
    eng::CarController::setControlTap(nullptr);
    eng::Runtime::get().setFrameStepTap(nullptr);
    eng::Button::setPressObserver(nullptr);
    if (m_recorder) {
        m_replay.tape.steps = std::move(m_recorder->tape().steps);
        m_replay.tape.frameSteps = std::move(m_recorder->tape().frameSteps);
        lastStorage() = m_replay;
    }
    if (mee == this) mee = nullptr;
}

void AttemptReplay::notePress(eng::Button& b) {
    // Presses after the ending (the result screen's buttons) leave the attempt.
    if (!m_replay.ending.kind.empty()) return;
    // The mixer and the ghost switch change only what the player sees and hears.
    if (b.object().path().rfind("PausePage/MixerPanel/", 0) == 0) return;
    // A press after this frame's update comes between frames; one before it, in a frame
    // whose update has not run yet, came with the frame's input.
    bool inFrame = eng::Runtime::get().time().frameCount != m_lastUpdate;
    m_replay.tape.presses.push_back({m_frame, b.object().path(), inFrame});
}

void AttemptReplay::pressDue(int frame, bool inFrame) {
    const auto& presses = m_replay.tape.presses;
    while (m_nextPress < presses.size() &&
           (presses[m_nextPress].frame < frame ||
            (presses[m_nextPress].frame == frame && (inFrame || !presses[m_nextPress].inFrame)))) {
        const std::string& path = presses[m_nextPress++].path;
        eng::SceneObject* o = eng::Runtime::get().findPath(path);
        eng::Button* b = o ? o->getComponent<eng::Button>() : nullptr;
        if (b) {
            m_pressingRecorded = true;
            b->press();
            m_pressingRecorded = false;
        } else
            eng::logEngine("replay: no button at '" + path + "' to press");
    }
}

void AttemptReplay::checkEnding() {
    if (!m_replay.ending.kind.empty() || !Parking::mee || m_left) return;
    const char* kind = Parking::parked               ? "parked"
                       : Parking::mee->crashretrylvl ? "crashed"
                       : Parking::mee->timeretrylvl  ? "timeout"
                                                     : nullptr;
    if (!kind) return;
    AttemptEnding& e = m_replay.ending;
    e.kind = kind;
    e.frame = m_frame;
    e.topSpeed = eng::CarController::current() ? eng::CarController::current()->savespeed : 0.0f;
    e.hits = 3 - static_cast<int>(crash::crashcount);
    e.timeLeft = Parking::mee->Countdowntime;
    if (m_recorder) {
        m_replay.tape.steps = m_recorder->tape().steps;
        m_replay.tape.frameSteps = m_recorder->tape().frameSteps;
        lastStorage() = m_replay;
        if (e.kind == "parked") keepGhost();
    } else {
        auto& console = eng::Runtime::get().console();
        console.log("Replay ended: " + e.kind + " at frame " + std::to_string(e.frame) + ", top speed " +
                    std::to_string(e.topSpeed) + ", hits " + std::to_string(e.hits));
        if (!reproduced())
            console.log("Replay did not reproduce the attempt: it ended " + m_recorded.kind + " at frame " +
                        std::to_string(m_recorded.frame) + ", top speed " +
                        std::to_string(m_recorded.topSpeed) + ", hits " + std::to_string(m_recorded.hits));
    }
}

bool AttemptReplay::reproduced() const {
    return m_player && m_replay.ending == m_recorded;
}

void AttemptReplay::update() {
    if (m_player && !m_left) pressDue(m_frame, true);
    // The ghost is made in the first frame, once every part of the level has started.
    if (m_recorder && m_frame == 0) spawnGhost();
    if (m_recorder && m_replay.ending.kind.empty()) notePose();
    if (crash::crashcount < m_lastCrashcount && m_replay.ending.kind.empty() && m_recorder)
        m_replay.hitFrames.push_back(m_frame);
    m_lastCrashcount = crash::crashcount;
    checkEnding();
    m_lastUpdate = eng::Runtime::get().time().frameCount;
    ++m_frame;
}

void AttemptReplay::lateUpdate() {
    if (m_player && !m_left) pressDue(m_frame, false); // m_frame is now the next frame
    // The replay's own result screen has just been built (on the copies): show the one the
    // player left instead, figures, pictures and all.
    if (m_shown && !m_shownBack && Levelcomplete::mee && resultUp()) {
        m_shown->putBack();
        m_shownBack = true;
    }
}

} // namespace curbside
