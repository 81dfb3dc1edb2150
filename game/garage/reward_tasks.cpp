// The four one-time reward tasks: share, subscribe to the channel, like and download. Each pays
// 2500 coins once, one second after its press; leaving the menu within that second pays
// nothing, since the pending payout ends with the scene.
#include <string>

#include "engine/core/delayed_call.h"
#include "engine/core/url_opener.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/garage/image_sprite_change.h"
#include "game/menu/menu.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/game_settings.h"
#include "game/startup/saved_state.h"

namespace curbside {

namespace {
constexpr int kTaskReward = 2500;
constexpr float kPayoutDelay = 1.0f;
} // namespace

void ImageSpriteChange::pressTask(const std::string& key, eng::Image* img, const char* payout,
                                  bool openChannel) {
    // A second press while the payout is on its way would pay the task twice.
    if (prefs().getString(key) != "false" || eng::DelayedCall::isPending(*this, payout)) return;
    callButtonAnim(img ? &img->object() : nullptr);
    // The address comes from the settings file; the opener refuses anything but http(s).
    if (openChannel) eng::UrlOpener::open(GameSettings::get().channelPage);
    eng::DelayedCall::invoke(*this, payout, kPayoutDelay);
}

void ImageSpriteChange::payTask(const std::string& key, eng::Image* img, const std::string& done) {
    auto& store = prefs();
    store.setInt(GameEnum::TotalCoins, addCoins(store.getInt(GameEnum::TotalCoins), kTaskReward));
    if (Menu* m = menu(); m && m->Totalscore)
        m->Totalscore->text = std::to_string(store.getInt(GameEnum::TotalCoins));
    if (img) img->sprite = done;
    store.setString(key, "true");
}

void ImageSpriteChange::Facebookshare() {
    pressTask(GameEnum::FBShare, fbshare, "fbsharestart", false);
}
void ImageSpriteChange::Youtubesub() {
    pressTask(GameEnum::Youtube, youtube, "youtubestart", true);
}
void ImageSpriteChange::googlelike() {
    pressTask(GameEnum::Googlepluse, googlepluse, "googlestart", false);
}
void ImageSpriteChange::gamedownstart() {
    pressTask(GameEnum::GDown, GDownload, "gdownstart", false);
}

void ImageSpriteChange::fbsharestart() {
    payTask(GameEnum::FBShare, fbshare, fbShare2);
}
void ImageSpriteChange::youtubestart() {
    payTask(GameEnum::Youtube, youtube, youtube2);
}
void ImageSpriteChange::googlestart() {
    payTask(GameEnum::Googlepluse, googlepluse, Gplus2);
}
void ImageSpriteChange::gdownstart() {
    payTask(GameEnum::GDown, GDownload, Gamedown2);
}

} // namespace curbside
