// The settings page's sound and quality toggles, and the start-up check that applies the saved
// settings and the reward tasks' done pictures when the menu scene starts.
#include <string>

#include "engine/audio/listener.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/quality.h"
#include "engine/ui/image.h"
#include "game/garage/image_sprite_change.h"
#include "game/menu/menu.h"
#include "game/results/image_sprite_changelvlcomplete.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"

namespace curbside {

namespace {
// Images the scene leaves unbound are skipped, so the callers need no null checks.
void setSprite(eng::Image* img, const std::string& sprite) {
    if (img) img->sprite = sprite;
}
// Passes null through for an unbound image; callButtonAnim() ignores null.
eng::SceneObject* objectOf(eng::Image* img) {
    return img ? &img->object() : nullptr;
}
} // namespace

// The two pictures are always opposite: with sound on, the on image is green and the off image
// gray.
void ImageSpriteChange::showSound(bool on) {
    setSprite(SoundOnImage, on ? soundSpriteongreen : soundSpriteongray);
    setSprite(SoundOffImage, on ? soundSpriteoffgray : soundSpriteoffgreen);
}

// OPTION is the saved number: 1 high, 2 mid, 3 low. Any other value would turn all three gray.
void ImageSpriteChange::showQuality(int option) {
    setSprite(qualityHigh, option == 1 ? qualityHighgreen : qualityHighgray);
    setSprite(qualityMid, option == 2 ? qualityMidgreen : qualityMidgray);
    setSprite(qualityLow, option == 3 ? qualityLowgreen : qualityLowgray);
}

// Acts only when the saved text is exactly "false", so pressing it with sound already on does
// nothing. Flag, saved text, volume and pictures change together; start() reads the flag and
// statuscheck() the saved text.
void ImageSpriteChange::soundon() {
    if (prefs().getString(GameEnum::Soundon) != "false") return;
    if (Menu* m = menu()) callButtonAnim(m->soundongreen);
    ImageSpriteChangelvlcomplete::sound = true;
    prefs().setString(GameEnum::Soundon, "true");
    eng::Listener::setVolume(1);
    showSound(true);
}

// The mirror of soundon(): it needs the saved text to be exactly "true".
void ImageSpriteChange::soundoff() {
    if (prefs().getString(GameEnum::Soundon) != "true") return;
    if (Menu* m = menu()) callButtonAnim(m->soundoffgray);
    eng::Listener::setVolume(0);
    prefs().setString(GameEnum::Soundon, "false");
    ImageSpriteChangelvlcomplete::sound = false;
    showSound(false);
}

// The saved option and the engine level are different scales that run in opposite directions:
// options 1, 2, 3 set levels 5, 3, 0.
void ImageSpriteChange::qualityhighs() {
    callButtonAnim(objectOf(qualityHigh));
    eng::Quality::setLevel(5);
    showQuality(1);
    prefs().setInt(GameEnum::Quality, 1);
}

void ImageSpriteChange::qualitymids() {
    callButtonAnim(objectOf(qualityMid));
    eng::Quality::setLevel(3);
    showQuality(2);
    prefs().setInt(GameEnum::Quality, 2);
}

void ImageSpriteChange::qualitylows() {
    callButtonAnim(objectOf(qualityLow));
    eng::Quality::setLevel(0);
    showQuality(3);
    prefs().setInt(GameEnum::Quality, 3);
}

void ImageSpriteChange::statuscheck() {
    auto& store = prefs();
    // The reward tasks already paid show their done pictures.
    const std::pair<const std::string*, std::pair<eng::Image*, const std::string*>> tasks[] = {
        {&GameEnum::FBShare, {fbshare, &fbShare2}},
        {&GameEnum::Youtube, {youtube, &youtube2}},
        {&GameEnum::Googlepluse, {googlepluse, &Gplus2}},
        {&GameEnum::GDown, {GDownload, &Gamedown2}},
    };
    for (const auto& [key, task] : tasks)
        if (store.getString(*key) == "true") setSprite(task.first, *task.second);

    // Any text other than "true" or "false" leaves the volume alone and keeps the pictures start()
    // has just set.
    const std::string s = store.getString(GameEnum::Soundon);
    if (s == "true") {
        eng::Listener::setVolume(1);
        showSound(true);
    }
    if (s == "false") {
        eng::Listener::setVolume(0);
        showSound(false);
    }
    // Reuses the press handlers, so start-up also plays the button animation and writes the option
    // back. Any value except 1 or 2 ends in low quality and is saved as 3.
    const int q = store.getInt(GameEnum::Quality);
    eng::Runtime::get().console().log(std::to_string(q) + "ff");
    if (q == 1)
        qualityhighs();
    else if (q == 2)
        qualitymids();
    else
        qualitylows();
}

} // namespace curbside
