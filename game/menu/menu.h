// Menu: the main menu's controller. Its record (current level, chosen car, stage-popup flag)
// outlives the menu scene: the level scene reads and writes it through Menu::mee.
//
// For now the menu scene is a title screen: it fills the record as the full menu will and
// offers a play button that starts the highest unlocked level with the first car.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Label;
}

namespace curbside {

/// The plain data of the menu that the level scene uses.
struct MenuRecord {
    int currentlevel = 0;
    int currentvehicle = 0;
    bool Stagepopup = false;
};

class Menu : public eng::Component {
  public:
    /// The record of the last menu scene that started; null until the menu has started once.
    static inline MenuRecord* mee = nullptr;
    /// The process-lifetime storage behind mee (tests fill it as the menu would).
    static MenuRecord& record();

    eng::Label* Totalscore = nullptr;
    eng::Label* Levellabel = nullptr;

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void start() override;

    /// Starts the chosen level with the first car through the loading scene.
    void PlayGame();
    void More();
};

} // namespace curbside
