// The daily-bonus card: six day tiles, the countdown label and the claim. Day d pays 250 x d
// coins; a claim starts the next 24 hours and moves the day on (after day 6 back to day 1).
#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "engine/core/number_text.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tweener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/garage/image_sprite_change.h"
#include "game/garage/timmer_handler.h"
#include "game/menu/alpha_script.h"
#include "game/menu/menu.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/saved_state.h"

namespace curbside {

namespace {
void setSprite(eng::Image* img, const std::string& sprite) {
    if (img) img->sprite = sprite;
}
} // namespace

void ImageSpriteChange::checkdailybonus() {
    auto& store = prefs();
    const int d = store.getInt(GameEnum::DailyBonus);
    const bool a = store.getInt("dayover") == 1;
    if (d == 1) setSprite(dailybonus[1], dailyactive);
    if (d == 2) {
        setSprite(dailybonus[2], a ? dailyactive : dailyemty);
        setSprite(dailybonus[1], climdone);
    }
    if (d >= 3 && d <= 6) {
        if (a) {
            setSprite(dailybonus[d], dailyactive);
        } else {
            // The countdown stands under the waiting tile.
            TimmerHandler* clock = TimmerHandler::Instance();
            if (clock && clock->textMesh) {
                eng::SceneObject& label = clock->textMesh->object();
                const float x[7] = {0, 0, 0, 2.1f, 4.2f, 6.3f, 8.3f};
                eng::Runtime::get().tweener().moveX(label, x[d], 0.01f).setDelay(0.2f);
                if (d == 3) eng::Runtime::get().console().log(eng::floatText(label.position().x));
            }
            setSprite(dailybonus[d], dailyemty);
        }
        for (int k = 1; k < d; ++k)
            setSprite(dailybonus[k], climdone);
    }
    // Nothing to claim while the countdown runs: the claim button says so.
    if (Claimbtn) Claimbtn->color.a = a ? 1.0f : 0.45f;
}

void ImageSpriteChange::resetTiles() {
    for (int d = 1; d <= 6; ++d)
        setSprite(dailybonus[d], m_tileAuthored[d]);
}

void ImageSpriteChange::claimday() {
    auto& store = prefs();
    if (store.getInt("dayover") != 1) return;
    int d = store.getInt(GameEnum::DailyBonus);
    if (d < 1 || d > 6) d = 1; // a damaged day index starts the week again
    // The coins first: a game killed half way through a claim can only pay twice, never lose.
    const int coins = addCoins(store.getInt(GameEnum::TotalCoins), dayReward(d));
    store.setInt(GameEnum::TotalCoins, coins);
    if (Menu* m = menu(); m && m->Totalscore) m->Totalscore->text = std::to_string(coins);
    store.setInt(GameEnum::DailyBonus, d % 6 + 1);
    store.setInt("dayover", 0);
    if (TimmerHandler* clock = TimmerHandler::Instance()) clock->SetToTimeCounter();
    resetTiles();
    checkdailybonus();
    if (dailybonus[d]) coinBurst(dailybonus[d]->object());
}

void ImageSpriteChange::claimTile(int d) {
    if (d == prefs().getInt(GameEnum::DailyBonus)) claimday();
}

void ImageSpriteChange::coinBurst(eng::SceneObject& tile) {
    auto& tw = eng::Runtime::get().tweener();
    const eng::Vec3 from = tile.position();
    const int n = static_cast<int>(claimcoins.size());
    for (int k = 0; k < n; ++k) {
        eng::SceneObject* coin = claimcoins[size_t(k)];
        if (!coin) continue;
        // A fan of coins rising out of the tile.
        const float a = eng::kPi * (0.2f + 0.6f * (n > 1 ? float(k) / float(n - 1) : 0.5f));
        coin->setActive(true);
        coin->setPosition(from);
        if (auto* img = coin->getComponent<eng::Image>()) img->color.a = 1;
        tw.popIn(*coin, 0.25f).setEase("easeOutBack");
        tw.move(*coin, {from.x + 1.3f * std::cos(a), from.y + 0.6f + 1.1f * std::sin(a), from.z}, 0.7f, 3);
        if (auto* fade = coin->getComponent<AlphaScript>()) {
            fade->Delaytime = 0.35f;
            fade->fadeTo(0, 0.6f);
        }
    }
}

void ImageSpriteChange::Bonusin() {
    Menu* m = menu();
    if (!m || !(m->MenuPageActive || m->Upgradeactive) || m_bonusOpen) return;
    m_bonusOpen = true;
    callButtonAnim(Menugift);
    if (BonusPage) BonusPage->setEnabled(true);
    if (Bonuscard) eng::Runtime::get().tweener().popIn(*Bonuscard, 0.35f).setEase("easeOutBack");
    resetTiles();
    checkdailybonus();
}

void ImageSpriteChange::Bonusout() {
    if (!m_bonusOpen) return;
    m_bonusOpen = false;
    if (BonusPage) BonusPage->setEnabled(false);
}

} // namespace curbside
