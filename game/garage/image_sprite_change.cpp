/*
 * Ties the menu's garage widget to its scene and prepares it before the first press. Scene values
 * reach the members through bindFields, and bindOperations maps operation names to the handlers
 * that presses and delayed calls use. awake() then converts the bound prices and keeps the tiles'
 * pictures, so binding has to come first. start() resets the browser to the first car, looks up
 * the arrow fades through the menu controller and ends with statuscheck(), which applies the saved
 * settings.
 */
#include "game/garage/image_sprite_change.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tweener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/menu/alpha_script.h"
#include "game/menu/menu.h"
#include "game/results/image_sprite_changelvlcomplete.h"
#include "game/startup/game_services.h"

namespace curbside {

ENG_REGISTER_COMPONENT(ImageSpriteChange);

// Null when either the Menu instance or its controller is missing, so callers test the result
// before using it.
Menu* ImageSpriteChange::menu() {
    return Menu::mee ? Menu::mee->controller : nullptr;
}

void ImageSpriteChange::bindFields(eng::FieldBinder& b) {
    b.field("cardetails", cardetails);
    b.field("carbuy", carbuy);
    b.field("cardetailsall", cardetailsall);
    b.field("carbuyall", carbuyall);
    b.field("AllCars", AllCars);
    b.field("Carprice", m_priceField);
    b.field("SoundOnImage", SoundOnImage);
    b.field("SoundOffImage", SoundOffImage);
    b.field("qualityHigh", qualityHigh);
    b.field("qualityMid", qualityMid);
    b.field("qualityLow", qualityLow);
    b.field("soundSpriteongreen", soundSpriteongreen);
    b.field("soundSpriteongray", soundSpriteongray);
    b.field("soundSpriteoffgreen", soundSpriteoffgreen);
    b.field("soundSpriteoffgray", soundSpriteoffgray);
    b.field("qualityHighgreen", qualityHighgreen);
    b.field("qualityHighgray", qualityHighgray);
    b.field("qualityMidgreen", qualityMidgreen);
    b.field("qualityMidgray", qualityMidgray);
    b.field("qualityLowgreen", qualityLowgreen);
    b.field("qualityLowgray", qualityLowgray);
    b.field("fbshare", fbshare);
    b.field("youtube", youtube);
    b.field("googlepluse", googlepluse);
    b.field("GDownload", GDownload);
    b.field("fbShare2", fbShare2);
    b.field("youtube2", youtube2);
    b.field("Gplus2", Gplus2);
    b.field("Gamedown2", Gamedown2);
    // Binds slots 1 to 6 so that the index equals the day number; slot 0 stays null.
    b.numbered("dailybonus", dailybonus, 1, 6);
    b.field("dailyactive", dailyactive);
    b.field("dailyemty", dailyemty);
    b.field("climdone", climdone);
    b.field("BonusPage", BonusPage);
    b.field("Bonuscard", Bonuscard);
    b.field("Menugift", Menugift);
    b.field("Claimbtn", Claimbtn);
    b.field("claimcoins", claimcoins);
}

// The payout names and "carunlock" are also passed as text to DelayedCall::invoke, so a rename
// here must be made there too.
void ImageSpriteChange::bindOperations(eng::OperationTable& ops) {
    ops.add("NextCar", [this] { NextCar(); });
    ops.add("PrevCar", [this] { PrevCar(); });
    ops.add("UnlockCar", [this] { UnlockCar(); });
    ops.add("carunlock", [this] { carunlock(); });
    ops.add("soundon", [this] { soundon(); });
    ops.add("soundoff", [this] { soundoff(); });
    ops.add("qualityhighs", [this] { qualityhighs(); });
    ops.add("qualitymids", [this] { qualitymids(); });
    ops.add("qualitylows", [this] { qualitylows(); });
    ops.add("Facebookshare", [this] { Facebookshare(); });
    ops.add("Youtubesub", [this] { Youtubesub(); });
    ops.add("googlelike", [this] { googlelike(); });
    ops.add("gamedownstart", [this] { gamedownstart(); });
    ops.add("fbsharestart", [this] { fbsharestart(); });
    ops.add("youtubestart", [this] { youtubestart(); });
    ops.add("googlestart", [this] { googlestart(); });
    ops.add("gdownstart", [this] { gdownstart(); });
    ops.add("claimday", [this] { claimday(); });
    // The lambda copies d, so each tile operation keeps its own day after the loop ends.
    for (int d = 1; d <= 6; ++d)
        ops.add("claimtile" + std::to_string(d), [this, d] { claimTile(d); });
    ops.add("Bonusin", [this] { Bonusin(); });
    ops.add("Bonusout", [this] { Bonusout(); });
}

// Copies prices up to the shorter of the two lists: extra scene entries are ignored, and a car
// without an entry keeps price 0.
void ImageSpriteChange::awake() {
    myScript = this;
    // The scene file gives the prices as numbers; a fractional price would be an authoring slip.
    for (size_t i = 0; i < Carprice.size() && i < m_priceField.size(); ++i)
        Carprice[i] = static_cast<int>(m_priceField[i]);
    // Must run before checkdailybonus() replaces any picture, because resetTiles() restores the
    // tiles from these copies.
    for (int d = 1; d <= 6; ++d)
        if (dailybonus[d]) m_tileAuthored[d] = dailybonus[d]->sprite;
}

// Clears the pointer only if it still names this widget, so one that registered later stays
// reachable.
void ImageSpriteChange::onDestroy() {
    if (myScript == this) myScript = nullptr;
}

void ImageSpriteChange::start() {
    // Runs after the menu controller's set-up (the menu object precedes this one).
    upgradecount = 0;
    // Shows the in-memory sound flag first; statuscheck() below overrides it when the saved text
    // is "true" or "false".
    showSound(ImageSpriteChangelvlcomplete::sound);
    Menu* m = menu();
    nextfade = m && m->Nextcar ? m->Nextcar->getComponent<AlphaScript>() : nullptr;
    prevfade = m && m->Prevcar ? m->Prevcar->getComponent<AlphaScript>() : nullptr;
    // Index 0 has no previous car, so that arrow starts dimmed.
    if (prevfade) prevfade->fadeTo(0.2f, 0.6f);
    if (BonusPage) BonusPage->setEnabled(false);
    statuscheck();
}

// The shrink starts 0.05 s into the 0.1 s growth and ends last, at 0.15 s, so x scale 1 heads for
// 1.055 and finishes at 1.
void ImageSpriteChange::callButtonAnim(eng::SceneObject* obj) {
    if (!obj) return;
    auto& tw = eng::Runtime::get().tweener();
    scaleValue = obj->localScale();
    newScaleValue = {scaleValue.x + 0.055f, scaleValue.y + 0.055f, scaleValue.z};
    tw.scale(*obj, newScaleValue, 0.1f).setEase("easeOutBack");
    tw.scale(*obj, scaleValue, 0.1f).setDelay(0.05f).setEase("linear");
}

} // namespace curbside
