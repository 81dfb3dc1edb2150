// AttemptReplay: records each level attempt (on an object of the level scene), or plays a
// replay back instead when one is waiting. Recording taps the car's controls each fixed
// step and notes every button press with its frame; playback feeds them back on the same
// steps and frames, then checks the attempt ended as recorded.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "game/replay/ghost_file.h"
#include "game/replay/replay_file.h"
#include "game/results/shown_result.h"

namespace eng {
class Button;
class TapePlayer;
class TapeRecorder;
} // namespace eng

namespace curbside {

class AttemptReplay : public eng::Component {
  public:
    static inline AttemptReplay* mee = nullptr;
    /// The replay the next level scene plays instead of recording (taken when it starts).
    static std::optional<Replay>& pending();
    /// The attempt recorded last (its ending is filled once the attempt ended).
    static const Replay& lastAttempt();

    /// Sets the game up as REPLAY began (menu record, road in, saved values) and asks for the
    /// level scene, which then plays it. IMMEDIATE builds the scene at once (no frame runs).
    static void play(const Replay& replay, bool immediate = false);

    void bindOperations(eng::OperationTable& ops) override;
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    bool playing() const { return m_player != nullptr; }
    /// Playing: the replay was left before its end (its ending is then not checked).
    bool left() const { return m_left; }
    /// A press now comes from the watcher while the replay's drive plays, not from the replay
    /// itself: it must not change the drive (opening the pause page would stop its clock).
    bool watcherPress() const { return m_player && !m_left && !m_pressingRecorded; }
    /// Frames of this attempt so far.
    int frame() const { return m_frame; }
    /// The ending seen so far ("" kind while the attempt runs).
    const AttemptEnding& ending() const { return m_replay.ending; }
    /// The replay this scene plays or records.
    const Replay& replay() const { return m_replay; }
    /// Playing: whether the attempt ended as recorded (false while it runs).
    bool reproduced() const;
    /// Playing: the ending the replay holds.
    const AttemptEnding& recordedEnding() const { return m_recorded; }

    /// The result screen's "watch": plays the attempt just made on a copy of the saved game
    /// (nothing it does is kept); when it ends, or is left, the result screen shows again as
    /// it was before watching.
    void Watch();
    /// The timeline's "leave": stops the replay where it is and brings the result screen up.
    void Leave();
    /// The result screen's "save replay": writes the attempt into the documents folder.
    void SaveReplay();
    /// Where SaveReplay writes the attempt of LEVEL at the local time STAMP.
    static std::string replayFileName(int level, const std::string& stamp);

  private:
    /// The attempt this scene can watch or save again, once it has ended.
    std::optional<Replay> finishedAttempt() const;
    bool resultUp() const;
    void notePress(eng::Button& b);
    /// Presses the buttons due before frame FRAME (INFRAME false) or inside it (true).
    void pressDue(int frame, bool inFrame);
    void checkEnding();
    void notePose();
    /// Recording: shows the ghost of the level's best win, when one is kept.
    void spawnGhost();
    void keepGhost();

    std::unique_ptr<eng::TapeRecorder> m_recorder;
    std::unique_ptr<eng::TapePlayer> m_player;
    Replay m_replay;
    GhostRun m_ghost;         ///< recording: the car's line so far
    int m_poseFrames = 0;     ///< frames since the engine first ran
    AttemptEnding m_recorded; ///< playing: the ending the replay file holds
    int m_frame = 0;
    float m_lastCrashcount = 3;
    long long m_lastUpdate = -1; ///< the runtime frame of this component's last update
    size_t m_nextPress = 0;
    std::optional<ShownResult> m_shown; ///< playing: the result screen to show again
    bool m_shownBack = false;           ///< the result screen shows as it was again
    bool m_left = false;
    bool m_pressingRecorded = false; ///< pressDue() is pressing one of the replay's buttons
};

} // namespace curbside
