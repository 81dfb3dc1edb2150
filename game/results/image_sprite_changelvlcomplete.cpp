/*
 * Chooses the pictures of the result screen and runs the sound and quality toggles. On first show,
 * start picks the share picture and then the title and button from the outcome flags in Parking.
 * Each toggle that takes effect saves its preference, applies it to the engine and repaints its
 * group of buttons, while StartCheck reads those preferences back and applies them. The live
 * instance is reachable through myScript from loaded until onDestroy.
 */
#include "game/results/image_sprite_changelvlcomplete.h"

#include "engine/audio/listener.h"
#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/quality.h"
#include "engine/ui/image.h"
#include "game/level/parking.h"
#include "game/menu/menu.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/startapp.h"

namespace curbside {

ENG_REGISTER_COMPONENT(ImageSpriteChangelvlcomplete);

namespace {
// Skips a missing image but does write an empty sprite name.
void setSprite(eng::Image* img, const std::string& sprite) {
    if (img) img->sprite = sprite;
}
} // namespace

void ImageSpriteChangelvlcomplete::bindFields(eng::FieldBinder& b) {
    b.requireReferences(); // the component uses its references unchecked
    b.field("LVLMainTitle", LVLMainTitle);
    b.field("NextBtn", NextBtn);
    b.field("SoundOnImage", SoundOnImage);
    b.field("SoundOffImage", SoundOffImage);
    b.field("qualityHigh", qualityHigh);
    b.field("qualityMid", qualityMid);
    b.field("qualityLow", qualityLow);
    b.field("Shareyourpic", Shareyourpic);
    b.field("WellDone", WellDone);
    b.field("Timeisup", Timeisup);
    b.field("YouCrashed", YouCrashed);
    b.field("NextLVL", NextLVL);
    b.field("Tryagain", Tryagain);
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
    // Slot 0 stays unused so that a level number can index the array directly.
    b.numbered("Yourpic", Yourpic, 1, 10);
}

void ImageSpriteChangelvlcomplete::bindOperations(eng::OperationTable& ops) {
    ops.add("soundon", [this] { soundon(); });
    ops.add("soundoff", [this] { soundoff(); });
    ops.add("qualityhighs", [this] { qualityhighs(); });
    ops.add("qualitymids", [this] { qualitymids(); });
    ops.add("qualitylows", [this] { qualitylows(); });
}

void ImageSpriteChangelvlcomplete::loaded() { myScript = this; }

void ImageSpriteChangelvlcomplete::onDestroy() {
    // Clears the pointer only if it is still this one; an instance loaded in the meantime keeps
    // its place.
    if (myScript == this) myScript = nullptr;
}

void ImageSpriteChangelvlcomplete::start() {
    // Runs when the result screen is first shown, after the level has ended.
    ShareBestPic();
    // A win takes precedence over a crash. Whatever is left, a missing Parking included, shows the
    // time-up title.
    Parking* p = Parking::mee;
    if (p && p->nextlvl)
        LVLComplete();
    else if (p && p->crashretrylvl)
        Crashfail();
    else
        Timefail();
}

void ImageSpriteChangelvlcomplete::LVLComplete() {
    setSprite(LVLMainTitle, WellDone);
    setSprite(NextBtn, NextLVL);
}

void ImageSpriteChangelvlcomplete::Crashfail() {
    setSprite(LVLMainTitle, YouCrashed);
    setSprite(NextBtn, Tryagain);
}

void ImageSpriteChangelvlcomplete::Timefail() {
    setSprite(LVLMainTitle, Timeisup);
    setSprite(NextBtn, Tryagain);
}

// Play that did not come through the menu gets picture 1. With a menu, a level outside 1 to 10
// leaves the picture as it was, which also keeps the index inside the array.
void ImageSpriteChangelvlcomplete::ShareBestPic() {
    if (!startapp::frommenuscene || !Menu::mee) {
        setSprite(Shareyourpic, Yourpic[1]);
        return;
    }
    int L = Menu::mee->currentlevel;
    if (L >= 1 && L <= 10) setSprite(Shareyourpic, Yourpic[L]);
}

// The active choice is green and the other gray: with sound on, the on button turns green and the
// off button gray.
void ImageSpriteChangelvlcomplete::showSound(bool on) {
    setSprite(SoundOnImage, on ? soundSpriteongreen : soundSpriteongray);
    setSprite(SoundOffImage, on ? soundSpriteoffgray : soundSpriteoffgreen);
}

// OPTION uses the numbers saved under GameEnum::Quality: 1 high, 2 mid, 3 low. A value outside
// these would turn the three gray.
void ImageSpriteChangelvlcomplete::showQuality(int option) {
    setSprite(qualityHigh, option == 1 ? qualityHighgreen : qualityHighgray);
    setSprite(qualityMid, option == 2 ? qualityMidgreen : qualityMidgray);
    setSprite(qualityLow, option == 3 ? qualityLowgreen : qualityLowgray);
}

void ImageSpriteChangelvlcomplete::soundon() {
    // Acts only on a stored "false", so pressing the button twice does nothing more, and neither
    // does a press while the preference holds some other text.
    if (prefs().getString(GameEnum::Soundon) != "false") return;
    sound = true;
    eng::Listener::setVolume(1);
    prefs().setString(GameEnum::Soundon, "true");
    showSound(true);
}

void ImageSpriteChangelvlcomplete::soundoff() {
    // The mirror of soundon: only a stored "true" can be switched off.
    if (prefs().getString(GameEnum::Soundon) != "true") return;
    sound = false;
    eng::Listener::setVolume(0);
    prefs().setString(GameEnum::Soundon, "false");
    showSound(false);
}

// The saved option and the engine's level are separate scales running in opposite directions:
// options 1, 2 and 3 set levels 4, 2 and 1. StartCheck compares the option, never the level.
void ImageSpriteChangelvlcomplete::qualityhighs() {
    prefs().setInt(GameEnum::Quality, 1);
    eng::Quality::setLevel(4);
    showQuality(1);
}

void ImageSpriteChangelvlcomplete::qualitymids() {
    prefs().setInt(GameEnum::Quality, 2);
    eng::Quality::setLevel(2);
    showQuality(2);
}

void ImageSpriteChangelvlcomplete::qualitylows() {
    prefs().setInt(GameEnum::Quality, 3);
    eng::Quality::setLevel(1);
    showQuality(3);
}

void ImageSpriteChangelvlcomplete::StartCheck() {
    int q = prefs().getInt(GameEnum::Quality);
    eng::Runtime::get().console().log(std::to_string(q) + "ffffff");
    std::string s = prefs().getString(GameEnum::Soundon);
    // Applies volume and pictures directly, because soundon would return at once when "true" is
    // already stored. The static sound flag is not touched here, and text other than "true" or
    // "false" leaves both volume and pictures alone.
    if (s == "true") {
        eng::Listener::setVolume(1);
        showSound(true);
    }
    if (s == "false") {
        eng::Listener::setVolume(0);
        showSound(false);
    }
    // Goes through the toggles, which save the option again. A stored value other than 1 or 2
    // therefore becomes 3: a 0 is replaced by 3 and the low level is set.
    if (q == 1)
        qualityhighs();
    else if (q == 2)
        qualitymids();
    else
        qualitylows();
}

} // namespace curbside
