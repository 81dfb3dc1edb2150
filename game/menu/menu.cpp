#include "game/menu/menu.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "game/startup/game_configs.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/startapp.h"

namespace curbside {

ENG_REGISTER_COMPONENT(Menu);

MenuRecord& Menu::record() {
    static MenuRecord r;
    return r;
}

void Menu::bindFields(eng::FieldBinder& b) {
    b.field("Totalscore", Totalscore);
    b.field("Levellabel", Levellabel);
}

void Menu::bindOperations(eng::OperationTable& ops) {
    ops.add("PlayGame", [this] { PlayGame(); });
    ops.add("More", [this] { More(); });
    ops.add("ShowMoreGames", [] {
        if (GameConfigs::mee) GameConfigs::mee->ShowMoreGames();
    });
}

void Menu::start() {
    auto& rt = eng::Runtime::get();
    auto& prefs = rt.prefs();
    record().Stagepopup = true;
    startapp::frommenuscene = true;
    prefs.setString(GameEnum::tutorialmode, "true");
    prefs.setFloat(GameEnum::TopSpeed, 0.0f);
    if (Totalscore) Totalscore->text = std::to_string(prefs.getInt(GameEnum::TotalCoins));
    mee = &record();
    record().currentlevel = prefs.getInt(GameEnum::levelnumber);
    rt.console().log(std::to_string(record().currentlevel) + "currentlevel");
    if (Levellabel) Levellabel->text = "LEVEL " + std::to_string(record().currentlevel);
}

void Menu::PlayGame() {
    showAd("menu");
    record().currentvehicle = 1;
    startapp::LoadLevel = "CityGame";
    loadScene("Loading");
}

void Menu::More() { eng::Runtime::get().console().log("More...."); }

} // namespace curbside
