// Levelcomplete: the result screen of a level. When it first becomes active it animates in,
// shows the coin breakdown (top speed, time left, hits left, reverse parking) and its total,
// pays the total into the coin balance, shows the stars and plays the result sound. Its
// buttons go on to the next level, home, or replay.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Canvas;
class Label;
} // namespace eng

namespace curbside {

class AlphaScript;

class Levelcomplete : public eng::Component {
  public:
    static inline Levelcomplete* mee = nullptr;
    /// The menu is entered after a failed level: it opens its garage.
    static inline bool fromlvlfail = false;
    /// The menu is entered from a level: it opens its menu page directly.
    static inline bool fromgame = false;

    eng::Canvas* Lvlcomplete = nullptr;
    eng::Canvas* Blackscreen = nullptr;
    eng::SceneObject* Blackbg = nullptr;
    eng::SceneObject* Welldone = nullptr;
    eng::SceneObject* lvlbg = nullptr;
    eng::SceneObject* Home = nullptr;
    eng::SceneObject* Nextlevel = nullptr;
    eng::SceneObject* share = nullptr;
    eng::SceneObject* Replay = nullptr;
    eng::SceneObject* Shareandearn = nullptr;
    eng::SceneObject *star1 = nullptr, *star2 = nullptr, *star3 = nullptr;
    eng::Label *ScoreLabel = nullptr, *LevelLabel = nullptr;
    eng::Label *HPLabel = nullptr, *TRLabel = nullptr, *SDLabel = nullptr, *RPLabel = nullptr;
    eng::Label *HPCoinlabel = nullptr, *TRCoinlabel = nullptr, *SDCoinlabel = nullptr, *RPCoinlabel = nullptr;
    eng::Label* TotalCoinlabel = nullptr;

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void start() override;
    void onDestroy() override;

    void NextLvl();
    void GoToHome();
    void Resetgame();
    void More();

    /// The coins of a level: (S + time left) x 10 + hits left x 50, in single precision,
    /// with S the top speed rounded half to even.
    static float levelTotal(float topSpeed, float timeLeft, float hitsLeft);

  private:
    AlphaScript* blkbgs = nullptr;
    AlphaScript* lvlblkbg = nullptr;
    int totalcoins = 0;
    int TotalAllCoins = 0;
};

} // namespace curbside
