// ImageSpriteChangelvlcomplete: sets the result screen's title, next-button and share
// pictures when the result screen first shows, and owns the level scene's sound and quality
// toggles (on the pause page) with the start-up check that applies the saved settings.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class Image;
}

namespace curbside {

class ImageSpriteChangelvlcomplete : public eng::Component {
  public:
    static inline ImageSpriteChangelvlcomplete* myScript = nullptr;
    /// The sound state last chosen by a toggle in this run.
    static inline bool sound = false;

    eng::Image* LVLMainTitle = nullptr;
    eng::Image* NextBtn = nullptr;
    eng::Image *SoundOnImage = nullptr, *SoundOffImage = nullptr;
    eng::Image *qualityHigh = nullptr, *qualityMid = nullptr, *qualityLow = nullptr;
    eng::Image* Shareyourpic = nullptr;
    std::string WellDone, Timeisup, YouCrashed, NextLVL, Tryagain;
    std::string soundSpriteongreen, soundSpriteongray, soundSpriteoffgreen, soundSpriteoffgray;
    std::string qualityHighgreen, qualityHighgray, qualityMidgreen, qualityMidgray, qualityLowgreen, qualityLowgray;
    std::string Yourpic[11]; ///< [1] .. [10]

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void loaded() override;
    void start() override;
    void onDestroy() override;

    void LVLComplete();
    void Crashfail();
    void Timefail();
    void ShareBestPic();
    void StartCheck();
    void soundon();
    void soundoff();
    void qualityhighs();
    void qualitymids();
    void qualitylows();

  private:
    void showSound(bool on);
    void showQuality(int option);
};

} // namespace curbside
