// The garage's car browser: next and previous through the ten cars on display, buying a locked
// car with the coins on the menu's coin label, and starting a level with an owned one.
#include <charconv>
#include <string>

#include "engine/core/delayed_call.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tweener.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/garage/image_sprite_change.h"
#include "game/menu/alpha_script.h"
#include "game/menu/menu.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/startapp.h"

namespace curbside {

namespace {

std::string unlockKey(int carNumber) {
    return "Unlockcar" + std::to_string(carNumber);
}

/// The whole text as a decimal integer; 0 when it is anything else.
int parseCoins(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return (ec == std::errc() && end == text.data() + text.size()) ? v : 0;
}

void setActive(const std::vector<eng::SceneObject*>& cars, int i, bool on) {
    if (i >= 0 && i < static_cast<int>(cars.size()) && cars[size_t(i)]) cars[size_t(i)]->setActive(on);
}

std::string entry(const std::vector<std::string>& sprites, int i) {
    return (i >= 0 && i < static_cast<int>(sprites.size())) ? sprites[size_t(i)] : std::string();
}

} // namespace

void ImageSpriteChange::showCar(int i) {
    if (cardetails) cardetails->sprite = entry(cardetailsall, i);
    // A locked car shows its price; an owned one (or any other stored value) the owned picture.
    bool locked = prefs().getString(unlockKey(i + 1)) == "false";
    if (carbuy) carbuy->sprite = entry(carbuyall, locked ? i : 0);
}

void ImageSpriteChange::NextCar() {
    Menu* m = menu();
    if (!m) return;
    callButtonAnim(m->Nextcar);
    if (upgradecount <= 8 && m->Upgradeactive) {
        int i = ++upgradecount;
        showCar(i);
        if (prevfade) prevfade->fadeTo(1, 0.6f);
        setActive(AllCars, i, true);
        setActive(AllCars, i - 1, false);
        if (i <= 8) setActive(AllCars, i + 1, false);
    }
    if (upgradecount == 9 && nextfade) nextfade->fadeTo(0.2f, 0.6f);
}

void ImageSpriteChange::PrevCar() {
    Menu* m = menu();
    if (!m) return;
    callButtonAnim(m->Prevcar);
    if (upgradecount > 0 && m->Upgradeactive) {
        int i = --upgradecount;
        showCar(i);
        if (nextfade) nextfade->fadeTo(1, 0.6f);
        setActive(AllCars, i, true);
        setActive(AllCars, i + 1, false);
        if (i > 0) setActive(AllCars, i - 1, false);
    }
    if (upgradecount == 0 && prevfade) prevfade->fadeTo(0.2f, 0.6f);
}

void ImageSpriteChange::UnlockCar() {
    Menu* m = menu();
    if (!m) return;
    auto& store = prefs();
    const int i = upgradecount, n = i + 1;
    const std::string key = unlockKey(n);
    callButtonAnim(m->Equip);
    totalcoins = m->Totalscore ? parseCoins(m->Totalscore->text) : 0;

    // An owned car starts the level through the loading scene.
    if (store.getString(key) == "true" && m->Upgradeactive) {
        Menu::mee->currentvehicle = n;
        startapp::LoadLevel = "CityGame";
        loadScene("Loading");
    }
    // A locked car is bought. Ownership is written before the balance: a game killed between
    // the two writes keeps the car and the coins, so a purchase never loses either.
    if (Carprice[size_t(i)] <= totalcoins && store.getString(key) == "false") {
        eng::Runtime::get().console().log(store.getString(key));
        store.setString(key, "true");
        totalcoins -= Carprice[size_t(i)];
        if (m->Totalscore) m->Totalscore->text = std::to_string(totalcoins);
        store.setInt(GameEnum::TotalCoins, totalcoins);
        if (carbuy) eng::Runtime::get().tweener().scaleXY(carbuy->object(), {0.1f, 0.1f}, 0.4f);
        eng::DelayedCall::invoke(*this, "carunlock", 0.3f);
    }
}

void ImageSpriteChange::carunlock() {
    if (!carbuy) return;
    eng::Runtime::get().tweener().scaleXY(carbuy->object(), {0.8f, 0.8f}, 0.5f);
    carbuy->sprite = entry(carbuyall, 0);
}

} // namespace curbside
