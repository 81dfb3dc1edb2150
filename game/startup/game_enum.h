// GameEnum: the keys of the game's saved state in the preference store. The field names and
// the stored key strings differ in places; the string is what is stored.
#pragma once

#include <string>

namespace curbside {

struct GameEnum {
    static inline const std::string tutorialmode = "tutorialmode";
    static inline const std::string levelnumber = "LevelNumber";
    static inline const std::string TotalCoins = "TotalCoins";
    static inline const std::string TotalAllCoins = "TotalAllCoins";
    static inline const std::string TopSpeed = "TopSpeed";
    static inline const std::string Rateme = "Rateme";
    static inline const std::string menucount = "MenuCount";
    static inline const std::string appopencount = "AppopenCount";
    static inline const std::string googlesigninpop = "Googlesignin";
    static inline const std::string FBShare = "FBShare";
    static inline const std::string Youtube = "YouTube";
    static inline const std::string Googlepluse = "Googlepluse";
    static inline const std::string GDown = "GDown";
    static inline const std::string DailyBonus = "DailyBonus";
    static inline const std::string Unlockcar1 = "Unlockcar1";
    static inline const std::string Unlockcar2 = "Unlockcar2";
    static inline const std::string Unlockcar3 = "Unlockcar3";
    static inline const std::string Unlockcar4 = "Unlockcar4";
    static inline const std::string Unlockcar5 = "Unlockcar5";
    static inline const std::string Unlockcar6 = "Unlockcar6";
    static inline const std::string Unlockcar7 = "Unlockcar7";
    static inline const std::string Unlockcar8 = "Unlockcar8";
    static inline const std::string Unlockcar9 = "Unlockcar9";
    static inline const std::string Unlockcar10 = "Unlockcar10";
    static inline const std::string Quality = "Quality";
    static inline const std::string Soundon = "Soundon";

    /// The ownership key of car N (1 to 10): "Unlockcar" and N in plain decimal.
    static std::string unlockKey(int n) { return "Unlockcar" + std::to_string(n); }
};

} // namespace curbside
