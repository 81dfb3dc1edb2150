// ImageSpriteChange: the menu scene's garage widget. It browses the ten cars on display, buys
// them with coins and starts a level with an owned one; it owns the settings page's sound and
// quality toggles, the four one-time reward tasks and the daily-bonus card (tiles, claim).
//
// Start-up order: awake() registers myScript (first stage); start() (second stage) reads the
// menu controller, so the menu object must come before this one in the scene file.
//
// Its operations live in several files of this folder: car_browser.cpp, settings_toggles.cpp,
// reward_tasks.cpp and daily_tiles.cpp.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Image;
class Canvas;
} // namespace eng

namespace curbside {

class AlphaScript;
class Menu;

class ImageSpriteChange : public eng::Component {
  public:
    /// The widget of the running menu scene; null when there is none.
    static inline ImageSpriteChange* myScript = nullptr;
    /// Index 0..9 of the car shown in the garage; 0 whenever the menu scene starts.
    static inline int upgradecount = 0;

    // ---- the car browser ----
    eng::Image* cardetails = nullptr;
    eng::Image* carbuy = nullptr;
    std::vector<std::string> cardetailsall; ///< details picture of car index 0..9
    std::vector<std::string> carbuyall;     ///< [0] the owned picture, [i] the buy picture of car index i
    std::vector<eng::SceneObject*> AllCars; ///< the cars on display; exactly one is active
    std::array<int, 10> Carprice{};         ///< price in coins of car index 0..9

    // ---- the sound and quality toggles ----
    eng::Image *SoundOnImage = nullptr, *SoundOffImage = nullptr;
    eng::Image *qualityHigh = nullptr, *qualityMid = nullptr, *qualityLow = nullptr;
    std::string soundSpriteongreen, soundSpriteongray, soundSpriteoffgreen, soundSpriteoffgray;
    std::string qualityHighgreen, qualityHighgray, qualityMidgreen, qualityMidgray, qualityLowgreen,
        qualityLowgray;

    // ---- the reward tasks ----
    eng::Image *fbshare = nullptr, *youtube = nullptr, *googlepluse = nullptr, *GDownload = nullptr;
    std::string fbShare2, youtube2, Gplus2, Gamedown2;

    // ---- the daily-bonus card ----
    eng::Image* dailybonus[7] = {}; ///< [1]..[6]: the tiles of day 1 to 6
    std::string dailyactive, dailyemty, climdone;
    eng::Canvas* BonusPage = nullptr;          ///< the card's own canvas, enabled while it is open
    eng::SceneObject* Bonuscard = nullptr;     ///< the card, popped in when it opens
    eng::SceneObject* Menugift = nullptr;      ///< the menu's button that opens the card
    eng::Image* Claimbtn = nullptr;            ///< the claim button, dimmed while nothing can be claimed
    std::vector<eng::SceneObject*> claimcoins; ///< coins of the claim burst

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void awake() override;
    void start() override;
    void onDestroy() override;

    /// The press animation: grows OBJ by 0.055 in x and y and back.
    void callButtonAnim(eng::SceneObject* obj);

    // Car browser (car_browser.cpp).
    void NextCar();
    void PrevCar();
    void UnlockCar();
    void carunlock();

    // Toggles (settings_toggles.cpp).
    void soundon();
    void soundoff();
    void qualityhighs();
    void qualitymids();
    void qualitylows();

    // Reward tasks (reward_tasks.cpp).
    void Facebookshare();
    void Youtubesub();
    void googlelike();
    void gamedownstart();

    // Daily bonus (daily_tiles.cpp).
    /// Sets the six tiles from the saved day index and the availability flag.
    void checkdailybonus();
    /// Pays the current day when the bonus is available and starts the next 24 hours.
    void claimday();
    /// A press on the tile of day D: claims it when D is the current day.
    void claimTile(int d);
    /// Opens and closes the daily-bonus card.
    void Bonusin();
    void Bonusout();
    /// The coins day D pays.
    static int dayReward(int d) { return 250 * d; }

  private:
    void statuscheck();
    void showSound(bool on);
    void showQuality(int option);
    void showCar(int i);
    void fbsharestart();
    void youtubestart();
    void googlestart();
    void gdownstart();
    /// The press of a reward task: animation, optional page, payout after 1 s.
    void pressTask(const std::string& key, eng::Image* img, const char* payout, bool openChannel);
    /// The payout of a reward task.
    void payTask(const std::string& key, eng::Image* img, const std::string& done);
    void resetTiles();
    void coinBurst(eng::SceneObject& tile);
    /// The live menu controller, or null outside a running menu scene.
    static Menu* menu();

    std::vector<float> m_priceField; ///< Carprice as the scene file gives it
    std::string m_tileAuthored[7];   ///< the tiles' authored pictures
    bool m_bonusOpen = false;

    int totalcoins = 0;
    eng::Vec3 scaleValue{1, 1, 1};
    eng::Vec3 newScaleValue{1, 1, 1};
    AlphaScript* nextfade = nullptr;
    AlphaScript* prevfade = nullptr;
};

} // namespace curbside
