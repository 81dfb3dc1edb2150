// Level attempts recorded where the car consumes its input, then played back: a scripted win
// parks on the same frame with the same top speed and hits, random attempts (reverse bays
// among them) end the same way,
// and the command line refuses replays it cannot reproduce.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sys/wait.h>

#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_layout.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/parking.h"
#include "game/menu/menu.h"
#include "game/replay/attempt_replay.h"
#include "game/replay/documents_dir.h"
#include "game/replay/replay_file.h"
#include "game/results/levelcomplete.h"
#include "tests/support/level_harness.h"

namespace curbside::test {
namespace {

struct Segment {
    float throttle, steer;
    int frames;
};

void drive(GameHarness& game, const std::vector<Segment>& segments) {
    for (const Segment& s : segments) {
        eng::Input::setAxisOverride("Vertical", s.throttle, true);
        eng::Input::setAxisOverride("Horizontal", s.steer, true);
        game.frames(s.frames);
    }
    eng::Input::setAxisOverride("Vertical", 0, false);
    eng::Input::setAxisOverride("Horizontal", 0, false);
}

/// What a playback must match: the ending and where the car stands after the last frame.
struct Outcome {
    AttemptEnding ending;
    eng::Vec3 carPosition;
};

Outcome outcomeNow() {
    Outcome o;
    if (AttemptReplay::mee) o.ending = AttemptReplay::mee->ending();
    if (auto* car = eng::CarController::current()) o.carPosition = car->object().position();
    return o;
}

/// Where a test set the car down, and on which frame of the attempt: the tape holds the
/// controls, not the test's hand, so a playback sets the car down again on the same frame.
struct Placement {
    int frame = -1;
    eng::Vec3 position;
    float yaw = 0;
    void apply() const { playerCar()->object().teleport(position, eng::Quat::fromEuler({0, yaw, 0})); }
};

/// Sets the car down METRES ahead of the bay's centre, facing the way it must park, so a
/// straight reverse drive takes it in.
Placement placeAheadOfTheBay(GameHarness& game, float metres) {
    eng::Vec3 c = spotCentre(game);
    float yaw = parkedYaw(game);
    eng::Vec3 ahead = eng::Quat::fromEuler({0, yaw, 0}).rotate({0, 0, 1});
    Placement p{AttemptReplay::mee->frame(), {c.x + ahead.x * metres, 1.0f, c.z + ahead.z * metres}, yaw};
    p.apply();
    return p;
}

/// Plays REPLAY in a fresh game (on fixed 1/60 s frames) for FRAMES frames of the level scene,
/// setting the car down at PLACEMENT when one is given.
Outcome playBack(const Replay& replay, int frames, std::optional<Placement> placement = {}) {
    GameHarness game;
    AttemptReplay::play(replay, true);
    if (placement) {
        game.runUntil([&] { return AttemptReplay::mee->frame() == placement->frame; });
        placement->apply();
    }
    game.frames(frames - AttemptReplay::mee->frame());
    EXPECT_TRUE(AttemptReplay::mee && AttemptReplay::mee->playing());
    return outcomeNow();
}

void expectSame(const Outcome& played, const Outcome& recorded, const std::string& what) {
    EXPECT_EQ(played.ending.kind, recorded.ending.kind) << what;
    EXPECT_EQ(played.ending.frame, recorded.ending.frame) << what;
    EXPECT_EQ(played.ending.topSpeed, recorded.ending.topSpeed) << what;
    EXPECT_EQ(played.ending.hits, recorded.ending.hits) << what;
    EXPECT_EQ(played.carPosition.x, recorded.carPosition.x) << what;
    EXPECT_EQ(played.carPosition.z, recorded.carPosition.z) << what;
}

int runGame(const std::string& args, std::string* output = nullptr) {
    std::string out = GameHarness::tempPath("replay_out");
    std::string cmd = std::string(CURBSIDE_BINARY) + " " + args + " >" + out + " 2>&1";
    int status = std::system(cmd.c_str());
    if (output) {
        std::ifstream in(out);
        output->assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Level 1 on the first-run road, driven into the bay as a player would.
Replay recordFirstRunWin() {
    GameHarness game;
    game.start();
    driveFirstRunWin(game);
    return AttemptReplay::lastAttempt();
}

} // namespace

TEST(AttemptReplay, AScriptedLevelOneWinParksOnTheSameFrameWhenPlayedBack) {
    Replay recorded = recordFirstRunWin();
    ASSERT_EQ(recorded.ending.kind, "parked");
    EXPECT_GT(recorded.ending.topSpeed, 1.0f);
    EXPECT_FALSE(recorded.setup.fromMenu);

    Outcome played = playBack(replayFromText(replayToText(recorded)), recorded.ending.frame + 10);
    EXPECT_EQ(played.ending, recorded.ending);

    // Through the command line, headless, as a bug report would be played.
    std::string file = GameHarness::tempPath("win") + ".replay";
    saveReplay(file, recorded);
    std::string output;
    EXPECT_EQ(runGame("--headless --replay " + file, &output), 0) << output;
    EXPECT_NE(output.find("Replay ended: parked at frame " + std::to_string(recorded.ending.frame)),
              std::string::npos)
        << output;
    std::filesystem::remove(file);
}

std::map<std::string, std::string> storeContents(eng::PreferenceStore& store) {
    std::map<std::string, std::string> m;
    for (const auto& e : store.all())
        m[e.key] = e.text;
    return m;
}

void pressButton(GameHarness& game, const std::string& path) {
    eng::SceneObject* o = game.rt().findPath(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path;
    o->getComponent<eng::Button>()->press();
}

TEST(AttemptReplay, WatchReplaysTheWinOnACopyOfTheSavedGameAndEndsOnItsResultScreen) {
    GameHarness game;
    game.start();
    driveFirstRunWin(game);
    game.frames(120); // the result screen is up
    const Replay attempt = AttemptReplay::lastAttempt();
    const auto before = storeContents(game.prefs());
    pressButton(game, "lvlcomplete/Watch");
    game.frames(2);
    ASSERT_TRUE(AttemptReplay::mee && AttemptReplay::mee->playing());
    EXPECT_TRUE(game.rt().findPath("ReplayBar")->getComponent<eng::Canvas>()->enabled());
    EXPECT_FALSE(game.rt().findPath("lvlcomplete")->activeSelf());
    EXPECT_FALSE(game.rt().findPath("ParkingHelp")->getComponent<eng::Canvas>()->enabled())
        << "the replayed first-run level's help page would cover the drive";
    game.frames(attempt.ending.frame + 150);
    EXPECT_TRUE(AttemptReplay::mee->reproduced());
    EXPECT_TRUE(game.rt().findPath("lvlcomplete")->activeSelf()) << "the result screen as it was";
    EXPECT_FALSE(game.rt().findPath("ReplayBar")->getComponent<eng::Canvas>()->enabled())
        << "the timeline goes with the drive";
    EXPECT_EQ(storeContents(game.prefs()), before) << "a watched park pays nothing again";
    // The result screen's buttons act on the real saved game and menu record again.
    EXPECT_NE(&game.rt().prefs(), &game.prefs());
    pressButton(game, "lvlcomplete/Home");
    EXPECT_EQ(&game.rt().prefs(), &game.prefs());
    EXPECT_EQ(storeContents(game.prefs()), before);
    // Leaving the replay's scene hands the real saved game back (already done here).
    game.rt().replaceScene(game.rt().sceneLoader().build("Menu"));
    EXPECT_EQ(&game.rt().prefs(), &game.prefs());
}

/// What the result screen shows: for every object under it, whether it is shown, its text and
/// its picture.
std::map<std::string, std::string> screenShows(GameHarness& game) {
    std::map<std::string, std::string> m;
    game.rt().findPath("lvlcomplete")->visit([&](eng::SceneObject& o) {
        std::string v = o.activeSelf() ? "shown" : "hidden";
        if (auto* l = o.getComponent<eng::Label>()) v += " text '" + l->text + "'";
        if (auto* i = o.getComponent<eng::Image>()) v += " picture '" + i->sprite + "'";
        m[o.path()] = v;
    });
    return m;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// A click on the button at PATH: the pointer goes down on it for a frame, then up.
void tap(GameHarness& game, const std::string& path) {
    eng::SceneObject* o = game.rt().findPath(path);
    eng::UiPlacement p = eng::UiLayout::place(*o, o->getComponent<eng::Image>()->size,
                                              eng::UiLayout::screenWidth(), eng::UiLayout::screenHeight());
    eng::Input::setPointer(p.centre, true);
    game.frames(1);
    eng::Input::setPointer(p.centre, false);
    game.frames(1);
}

bool resultScreenBuilt(GameHarness& game) {
    return game.rt().findPath("lvlcomplete")->activeSelf() && Levelcomplete::mee;
}

TEST(AttemptReplay, AfterAWatchEndsOrIsLeftTheResultScreenShowsItsOwnFiguresAgain) {
    GameHarness game;
    game.start();
    driveFirstRunWin(game);
    game.frames(120); // the result screen is up
    const Replay attempt = AttemptReplay::lastAttempt();
    const auto shows = screenShows(game);
    const auto before = storeContents(game.prefs());
    game.prefs().checkpoint();
    const std::string bytes = fileBytes(game.prefsPath());
    for (bool leave : {true, false}) {
        const char* how = leave ? "left mid-drive" : "watched to its end";
        pressButton(game, "lvlcomplete/Watch");
        game.frames(2);
        ASSERT_TRUE(AttemptReplay::mee && AttemptReplay::mee->playing()) << how;
        if (leave) {
            pressButton(game, "ReplayBar/ReplayFast");
            game.frames(attempt.ending.frame / 4); // half-way, at 2x
            ASSERT_LT(AttemptReplay::mee->frame(), attempt.ending.frame);
            pressButton(game, "ReplayBar/ReplayLeave");
            EXPECT_TRUE(AttemptReplay::mee->left());
        }
        ASSERT_GT(game.runUntil([&] { return resultScreenBuilt(game); }), 0) << how;
        game.frames(2);
        EXPECT_FALSE(game.rt().findPath("ReplayBar")->getComponent<eng::Canvas>()->enabled()) << how;
        EXPECT_EQ(game.rt().time().framePace, 1.0f) << how;
        EXPECT_EQ(screenShows(game), shows) << how;
        game.frames(120); // the entrance animations are over; nothing has changed since
        EXPECT_EQ(screenShows(game), shows) << how;
        EXPECT_EQ(storeContents(game.prefs()), before) << how;
        EXPECT_TRUE(Parking::mee->nextlvl && !Parking::mee->crashretrylvl) << how;
    }
    game.prefs().checkpoint();
    EXPECT_TRUE(fileBytes(game.prefsPath()) == bytes) << "the saved game is untouched until a button acts";
    // The next button acts on the real saved game: level 1 was won, so it leads to the menu.
    pressButton(game, "lvlcomplete/Nextlevel");
    EXPECT_EQ(&game.rt().prefs(), &game.prefs());
    EXPECT_GT(game.runUntilScene("Menu"), 0);
    EXPECT_TRUE(Levelcomplete::fromgame);
}

TEST(AttemptReplay, AWatchOfAMenuLevelKeepsItsOwnPausesAndLeavesTheButtonsOnTheRealMenuRecord) {
    GameHarness game;
    enterLevel(game, 4, 1);
    ASSERT_GE(runUntilDriving(game), 0);
    game.frames(30);
    pressButton(game, "HUD/PauseBTN"); // a pause in the attempt, so the watch has one too
    game.frames(20);
    pressButton(game, "PausePage/pauseclose");
    game.frames(30);
    ASSERT_EQ(AttemptReplay::mee->replay().tape.presses.size(), 2u);
    const int pausedAt = AttemptReplay::mee->replay().tape.presses[0].frame;
    placeAheadOfTheBay(game, 6.0f);
    game.frames(30);
    driveAtSpeed(game, -2.5f, 130);
    releaseControls();
    ASSERT_GT(game.runUntil([&] { return resultScreenBuilt(game); }, 900), 0);
    game.frames(120);
    ASSERT_EQ(Menu::mee->currentlevel, 5) << "the win moved the level on";
    const auto shows = screenShows(game);
    const auto before = storeContents(game.prefs());

    pressButton(game, "lvlcomplete/Watch");
    game.frames(2);
    auto pausePage = [&] { return game.rt().findPath("PausePage")->getComponent<eng::Canvas>()->enabled(); };
    pressButton(game, "HUD/PauseBTN"); // the watcher's pause would stop the drive's clock
    EXPECT_FALSE(pausePage()) << "only the replay's own presses pause its drive";
    // Left while its pause page is up (the watched drive never gets its hand-placed start, nor
    // its park).
    ASSERT_GT(game.runUntil([&] {
        return AttemptReplay::mee->playing() && AttemptReplay::mee->frame() > pausedAt + 5;
    }),
              0);
    ASSERT_TRUE(pausePage());
    ASSERT_EQ(game.rt().time().timeScale, 0.0f);
    pressButton(game, "PausePage/pauseclose");
    EXPECT_TRUE(pausePage()) << "nor resume it";
    pressButton(game, "ReplayBar/ReplayLeave");
    ASSERT_GT(game.runUntil([&] { return resultScreenBuilt(game); }), 0);
    game.frames(60);
    EXPECT_EQ(screenShows(game), shows);
    EXPECT_EQ(storeContents(game.prefs()), before);
    EXPECT_FALSE(pausePage());
    EXPECT_EQ(game.rt().time().timeScale, 1.0f);
    // Replay lowers the real record's level (5, the one after the win) back to the one played.
    pressButton(game, "lvlcomplete/Replay");
    EXPECT_EQ(Menu::mee, &Menu::record());
    EXPECT_EQ(Menu::mee->currentlevel, 4);
    EXPECT_EQ(game.rt().sceneLoader().pending(), std::optional<std::string>("Loading"));
}

TEST(AttemptReplay, AReplayWatchedFastSlowOrWithAPauseEndsAsRecorded) {
    GameHarness game;
    game.start();
    driveFirstRunWin(game);
    game.frames(120);
    const Replay attempt = AttemptReplay::lastAttempt();
    auto ended = [] { return !AttemptReplay::mee->ending().kind.empty(); };

    pressButton(game, "lvlcomplete/Watch");
    game.frames(1);
    pressButton(game, "ReplayBar/ReplayFast");
    int drawn = game.runUntil(ended);
    EXPECT_EQ(AttemptReplay::mee->ending(), attempt.ending) << "at 2x";
    EXPECT_LT(drawn, attempt.ending.frame * 6 / 10) << "2x runs two frames per drawn frame";
    ASSERT_GT(game.runUntil([&] { return resultScreenBuilt(game); }), 0);
    game.frames(1);
    EXPECT_EQ(game.rt().time().framePace, 1.0f) << "the result screen comes up at the game's own pace";

    pressButton(game, "lvlcomplete/Watch"); // watched again from the replay's own screen
    game.frames(1);
    EXPECT_NE(&game.rt().prefs(), &game.prefs()) << "a second watch runs on copies too";
    pressButton(game, "ReplayBar/ReplaySlow");
    int from = AttemptReplay::mee->frame();
    game.frames(100);
    EXPECT_EQ(AttemptReplay::mee->frame() - from, 50) << "0.5x runs a frame every other drawn frame";
    pressButton(game, "ReplayBar/ReplayPause");
    game.frames(1);
    int held = AttemptReplay::mee->frame();
    game.frames(90);
    EXPECT_EQ(AttemptReplay::mee->frame(), held) << "paused";
    tap(game, "ReplayBar/ReplayPause"); // a click while held: plays on at 0.5x, once
    game.frames(20);
    EXPECT_GT(AttemptReplay::mee->frame(), held + 5) << "the held click is not taken again";
    ASSERT_GT(game.runUntil(ended), 0);
    EXPECT_EQ(AttemptReplay::mee->ending(), attempt.ending) << "at 0.5x with a pause";
    EXPECT_TRUE(AttemptReplay::mee->reproduced());
}

TEST(AttemptReplay, SaveReplayWritesAPlayableFileIntoTheDocumentsFolder) {
    namespace fs = std::filesystem;
    fs::path home = GameHarness::tempPath("home");
    fs::create_directories(home / ".config");
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    std::string oldConfigValue = oldConfig ? oldConfig : "";
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    struct Case {
        const char* userDirs;
        fs::path expected;
    } cases[] = {
        {nullptr, home / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", home / "Papers"},
        {"# the desktop turned it off\nXDG_DOCUMENTS_DIR=\"$HOME/\"\n", home / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
    };
    for (const Case& c : cases) {
        fs::remove(home / ".config/user-dirs.dirs");
        if (c.userDirs) std::ofstream(home / ".config/user-dirs.dirs") << c.userDirs;
        EXPECT_EQ(documentsDir(), c.expected.string()) << (c.userDirs ? c.userDirs : "no user-dirs.dirs");
    }
    std::ofstream(home / ".config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    {
        GameHarness game;
        game.start();
        driveFirstRunWin(game);
        game.frames(120);
        pressButton(game, "lvlcomplete/SaveReplay");
        std::vector<fs::path> files;
        for (const auto& f : fs::directory_iterator(home / "Papers"))
            files.push_back(f.path());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].extension(), ".replay");
        EXPECT_EQ(loadReplay(files[0].string()).ending, AttemptReplay::lastAttempt().ending);
    }
    setenv("HOME", oldHome.c_str(), 1);
    if (oldConfig) setenv("XDG_CONFIG_HOME", oldConfigValue.c_str(), 1);
    fs::remove_all(home);
}

// Random drives across levels and cars; each playback must end exactly as its attempt did.
void checkRandomAttempts(int count, unsigned seed) {
    const int levels[] = {1, 4, 7, 11, 13};
    const int cars[] = {1, 4, 7};
    std::mt19937 rng(seed);
    for (int n = 0; n < count; ++n) {
        int level = levels[n % 5], car = cars[(n / 5) % 3];
        std::vector<Segment> segments;
        std::uniform_real_distribution<float> unit(-1, 1);
        std::uniform_int_distribution<int> length(10, 80);
        for (int i = 0; i < 12; ++i)
            segments.push_back({unit(rng), unit(rng), length(rng)});
        Outcome recorded;
        int frames = 0;
        {
            GameHarness game;
            enterLevel(game, level, car);
            drive(game, segments);
            frames = AttemptReplay::mee->frame();
            recorded = outcomeNow();
        }
        Replay replay = AttemptReplay::lastAttempt(); // kept as the level scene closed
        std::string what = "attempt " + std::to_string(n) + " (level " + std::to_string(level) + ", car " +
                           std::to_string(car) + ")";
        expectSame(playBack(replay, frames), recorded, what);
    }
}

// Reverse bays backed into, on fixed frames as scripts run and on uneven ones as a windowed
// game runs (its frames last as long as they took): the playback parks on the same frame.
TEST(AttemptReplay, AReverseBayWinParksOnTheSameFrameWhateverTheFrameTimes) {
    struct Case {
        int level;
        std::vector<float> frameSteps; ///< empty: fixed 1/60 s frames
    } cases[] = {
        {4, {}},
        // Uneven lengths that average 1/60 s, so the drive covers the same ground.
        {4, {0.021f, 0.0125f, 0.0166f, 0.012f, 0.024f, 0.0139f, 0.0167f}},
        {5, {0.019f, 0.014f, 0.0166f, 0.027f, 0.0064f}},
    };
    for (const Case& c : cases) {
        std::string what =
            "level " + std::to_string(c.level) + (c.frameSteps.empty() ? ", fixed" : ", uneven") + " frames";
        Outcome recorded;
        Placement placement;
        int frames = 0;
        {
            GameHarness game;
            enterLevel(game, c.level, 1);
            game.setFrameSteps(c.frameSteps);
            ASSERT_GE(runUntilDriving(game), 0) << what;
            placement = placeAheadOfTheBay(game, 6.0f);
            game.frames(30); // it settles on the road
            driveAtSpeed(game, -2.5f, 130);
            releaseControls();
            game.runUntil([] { return !AttemptReplay::mee->ending().kind.empty(); }, 600);
            game.frames(30);
            frames = AttemptReplay::mee->frame();
            recorded = outcomeNow();
        }
        ASSERT_EQ(recorded.ending.kind, "parked") << what;
        EXPECT_GT(recorded.ending.topSpeed, 1.0f) << what;
        Replay replay = replayFromText(replayToText(AttemptReplay::lastAttempt()));
        std::set<float> lengths(replay.tape.frameSteps.begin(), replay.tape.frameSteps.end());
        EXPECT_EQ(lengths.size() > 1, !c.frameSteps.empty())
            << what << ": the tape keeps each frame's length";
        expectSame(playBack(replay, frames, placement), recorded, what);
    }
}

TEST(AttemptReplay, RandomAttemptsEndTheSameWayWhenPlayedBack) {
    checkRandomAttempts(5, 17);
}

// The full campaign; run it with --gtest_also_run_disabled_tests.
TEST(AttemptReplay, DISABLED_AHundredRandomAttemptsEndTheSameWayWhenPlayedBack) {
    checkRandomAttempts(100, 2024);
}

TEST(AttemptReplay, TheCommandLineRefusesReplaysItCannotReproduce) {
    Replay r;
    r.levelTable = levelTableChecksum();
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    Replay oldVersion = r, otherTable = r, otherBuild = r;
    oldVersion.version = "0.0.1";
    otherTable.levelTable = "0123456789abcdef";
    otherBuild.build = "fedcba9876543210";
    std::string good = replayToText(r);
    const Case cases[] = {
        {"older game", replayToText(oldVersion), "game version 0.0.1"},
        {"other level table", replayToText(otherTable), "another level table"},
        {"other build", replayToText(otherBuild), "another build of the game (build fedcba9876543210"},
        {"damaged", good.substr(0, good.size() / 2), "not a playable replay"},
        {"not json", "hello", "not a playable replay"},
    };
    for (const Case& c : cases) {
        std::string file = GameHarness::tempPath("bad") + ".replay";
        std::ofstream(file) << c.text;
        std::string output;
        EXPECT_EQ(runGame("--headless --replay " + file, &output), 2) << c.name;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.name << ": " << output;
        EXPECT_NE(output.find(file), std::string::npos) << c.name << ": " << output;
        std::filesystem::remove(file);
    }
    std::string output;
    EXPECT_EQ(runGame("--headless --replay /nonexistent/x.replay", &output), 2);
    EXPECT_NE(output.find("cannot read"), std::string::npos) << output;
}

} // namespace curbside::test
