/*
 * Brings the saved game into a known state at start-up and declares what a valid stored value
 * looks like. The first pass writes only keys that are missing, so progress is kept; a few
 * per-start values are then written every time. The steps share the store, and the order matters
 * where one value is worked out from another.
 */
#include "game/startup/saved_state.h"

#include <cstdint>

#include "engine/prefs/preference_store.h"
#include "game/startup/game_enum.h"

namespace curbside {

void initialiseSavedState(eng::PreferenceStore& s) {
    auto intIfMissing = [&](const std::string& k, int v) {
        if (!s.hasKey(k)) s.setInt(k, v);
    };
    auto stringIfMissing = [&](const std::string& k, const std::string& v) {
        if (!s.hasKey(k)) s.setString(k, v);
    };
    stringIfMissing(GameEnum::googlesigninpop, "false");
    stringIfMissing(GameEnum::Unlockcar1, "true");
    // Car 1 is owned from the beginning; cars 2 to 10 start locked.
    for (int n = 2; n <= 10; ++n)
        stringIfMissing(GameEnum::unlockKey(n), "false");
    intIfMissing(GameEnum::TotalCoins, 500);
    intIfMissing(GameEnum::levelnumber, 1);
    if (!s.hasKey(GameEnum::TopSpeed)) s.setFloat(GameEnum::TopSpeed, 0.0f);
    stringIfMissing(GameEnum::Rateme, "false");
    intIfMissing(GameEnum::menucount, 0);
    intIfMissing(GameEnum::appopencount, 0);
    for (const std::string* k :
         {&GameEnum::FBShare, &GameEnum::Youtube, &GameEnum::Googlepluse, &GameEnum::GDown})
        stringIfMissing(*k, "false");
    intIfMissing(GameEnum::DailyBonus, 1);
    // The daily-bonus group: "timestart" marks that the four were written together.
    if (!s.hasKey("timestart")) {
        s.setInt("dayover", 1);
        s.setInt("timestart", 0);
        s.setInt("eventIndex", 0);
        s.setInt("timmerStartIndex", 0);
    }
    // Unlike the defaults above, this overwrites the stored value at every start.
    s.setString(GameEnum::Rateme, "false");
    // Needs "dayover" and the count to exist, so it follows both steps above. While "dayover" is 1
    // the count is set to 1; otherwise it grows, so 4 becomes 5. A new store has just been given 1
    // and ends with 1.
    s.setInt(GameEnum::appopencount, s.getInt("dayover") == 1 ? 1 : s.getInt(GameEnum::appopencount) + 1);
    intIfMissing(GameEnum::Quality, 2);
    stringIfMissing(GameEnum::Soundon, "true");
    intIfMissing(GameEnum::TotalAllCoins, 0);
    s.setString(GameEnum::googlesigninpop, "false");
}

const std::vector<eng::KeyRule>& savedStateRules() {
    using K = eng::PrefKind;
    // Built once on the first call, so the returned reference stays valid for the rest of the run.
    static const std::vector<eng::KeyRule> rules = [] {
        // Coin sums may be 0 to the largest 32-bit int. A stored TotalCoins of -5 breaks the rule,
        // reads as missing and is given 500 at start-up.
        constexpr int64_t kMax = INT32_MAX;
        std::vector<eng::KeyRule> r = {
            {GameEnum::tutorialmode, K::String},
            {GameEnum::levelnumber, K::Int},
            {GameEnum::TotalCoins, K::Int, 0, kMax},
            {GameEnum::TotalAllCoins, K::Int, 0, kMax},
            {GameEnum::TopSpeed, K::Float},
            {GameEnum::Rateme, K::String},
            {GameEnum::menucount, K::Int},
            {GameEnum::appopencount, K::Int},
            {GameEnum::googlesigninpop, K::String},
            {GameEnum::FBShare, K::String},
            {GameEnum::Youtube, K::String},
            {GameEnum::Googlepluse, K::String},
            {GameEnum::GDown, K::String},
            {GameEnum::DailyBonus, K::Int, 1, 6},
            {GameEnum::Quality, K::Int},
            {GameEnum::Soundon, K::String},
            {"SaveTime", K::String},
            {"eventIndex", K::Int, 0, 1},
            {"timmerStartIndex", K::Int, 0, 1},
            {"startCounter", K::Int, 0, 1},
            {"dayover", K::Int},
            {"timestart", K::Int},
            {"PlayDate", K::String},
            {"isFirstTime", K::Int},
        };
        // Uses the same unlockKey as the initialisation, so the key names cannot drift apart; a
        // further car needs both loops extended.
        for (int n = 1; n <= 10; ++n)
            r.push_back({GameEnum::unlockKey(n), K::String});
        return r;
    }();
    return rules;
}

} // namespace curbside
