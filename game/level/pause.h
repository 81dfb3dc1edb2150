// pause: the pause page (time stands still, resume, home, restart, sound and quality) and the
// stage page that opens when the level is entered from the menu (step the level between 1 and
// the highest unlocked one, then play).
#pragma once

#include "engine/core/component.h"

namespace eng {
class Canvas;
class Label;
} // namespace eng

namespace curbside {

class AlphaScript;

class pause : public eng::Component {
  public:
    static inline pause* mee = nullptr;

    eng::Canvas* pausepage = nullptr;
    eng::Canvas* Stagepage = nullptr;
    eng::SceneObject* PauseBTN = nullptr;
    eng::SceneObject* pausebg = nullptr;
    eng::SceneObject* pauseclose = nullptr;
    eng::SceneObject *pausehigh = nullptr, *pausemid = nullptr, *pauselow = nullptr;
    eng::SceneObject *pausesoundon = nullptr, *pausesoundoff = nullptr;
    eng::SceneObject* pausehome = nullptr;
    eng::SceneObject* pausereset = nullptr;
    eng::SceneObject* StageBg = nullptr;
    eng::SceneObject* Stagenumbg = nullptr;
    eng::SceneObject* Nextlvl = nullptr;
    eng::SceneObject* Prevlvl = nullptr;
    eng::SceneObject* Playgame = nullptr;
    eng::Label* Stagelabel = nullptr;

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void start() override;
    void onDestroy() override;

    void pausein();
    void pauseout();
    void PauseHome();
    void Pausereset();
    void NextLvl();
    void PrevLvl();
    void PlayGame();

  private:
    void showStage();
    int templvlnum = 0;
    AlphaScript* nextfade = nullptr;
    AlphaScript* prevfade = nullptr;
    AlphaScript* Pausebtnfade = nullptr;
};

} // namespace curbside
