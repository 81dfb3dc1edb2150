/*
 * Runs the result screen: start animates it in, works out the score, adds coins to the saved
 * totals and fills the labels, and the buttons then choose the next scene. The outcome comes from
 * the nextlvl, crashretrylvl and timeretrylvl flags of Parking, which start only reads and the
 * button handlers partly clear. The saved level number and the menu's currentlevel carry progress
 * between scenes. Because start pays out, running it again would pay again.
 */
#include "game/results/levelcomplete.h"

#include <charconv>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/number_text.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tweener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "game/level/citylevels.h"
#include "game/level/crash.h"
#include "game/level/parking.h"
#include "game/menu/alpha_script.h"
#include "game/menu/menu.h"
#include "game/startup/game_configs.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/saved_state.h"
#include "game/startup/startapp.h"

namespace curbside {

ENG_REGISTER_COMPONENT(Levelcomplete);

namespace {

// DELAY staggers the entrances: the calls in start all begin together and only their delays set
// the order seen. A null object is skipped.
void popIn(eng::SceneObject* o, float time, float delay) {
    if (o) eng::Runtime::get().tweener().popIn(*o, time).setDelay(delay).setEase("easeOutExpo");
}
void popIn(eng::Component* c, float time, float delay) {
    if (c) popIn(&c->object(), time, delay);
}

/// The text of a label parsed as a decimal integer; 0 when it does not parse.
int parseWhole(const std::string& text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number within int's range: "820" gives 820, while "820.5", "" and
    // an overflowing value give 0.
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}
} // namespace

void Levelcomplete::bindFields(eng::FieldBinder& b) {
    b.requireReferences(); // the component uses its references unchecked
    b.field("Lvlcomplete", Lvlcomplete);
    b.field("Blackscreen", Blackscreen);
    b.field("Blackbg", Blackbg);
    b.field("Welldone", Welldone);
    b.field("lvlbg", lvlbg);
    b.field("Home", Home);
    b.field("Nextlevel", Nextlevel);
    b.field("share", share);
    b.field("Replay", Replay);
    b.field("Shareandearn", Shareandearn);
    b.field("star1", star1);
    b.field("star2", star2);
    b.field("star3", star3);
    b.field("ScoreLabel", ScoreLabel);
    b.field("LevelLabel", LevelLabel);
    b.field("HPLabel", HPLabel);
    b.field("TRLabel", TRLabel);
    b.field("SDLabel", SDLabel);
    b.field("RPLabel", RPLabel);
    b.field("HPCoinlabel", HPCoinlabel);
    b.field("TRCoinlabel", TRCoinlabel);
    b.field("SDCoinlabel", SDCoinlabel);
    b.field("RPCoinlabel", RPCoinlabel);
    b.field("TotalCoinlabel", TotalCoinlabel);
}

void Levelcomplete::bindOperations(eng::OperationTable& ops) {
    ops.add("NextLvl", [this] { NextLvl(); });
    ops.add("GoToHome", [this] { GoToHome(); });
    ops.add("Resetgame", [this] { Resetgame(); });
    ops.add("More", [this] { More(); });
}

void Levelcomplete::onDestroy() {
    // Only the registered instance clears the pointer, so one that has since taken its place is
    // kept.
    if (mee == this) mee = nullptr;
}

// Top speed 42.5, 30 left on the clock and 2 hits left: 42.5 rounds to the even 42, so (42 + 30) *
// 10 + 2 * 50 = 820. A speed of 43.5 would count as 44.
float Levelcomplete::levelTotal(float topSpeed, float timeLeft, float hitsLeft) {
    float S = std::nearbyint(topSpeed); // the default rounding mode: halves to even
    return (S + timeLeft) * 10.0f + hitsLeft * 50.0f;
}

void Levelcomplete::start() {
    auto& rt = eng::Runtime::get();
    Parking* parking = Parking::mee;
    // 1. Set-up.
    Lvlcomplete->setEnabled(true);
    fromgame = false;
    rt.console().log(std::to_string(prefs().getInt(GameEnum::TotalCoins)));
    mee = this;
    // Either fader may be null, when the object or its AlphaScript is missing; step 5 checks for
    // that.
    blkbgs = Blackbg ? Blackbg->getComponent<AlphaScript>() : nullptr;
    lvlblkbg = lvlbg ? lvlbg->getComponent<AlphaScript>() : nullptr;

    // 2. Entrance animations.
    popIn(Welldone, 0.5f, 0.1f);
    popIn(lvlbg, 0.5f, 0.2f);
    popIn(Shareandearn, 0.5f, 0.5f);
    popIn(ScoreLabel, 0.5f, 0.3f);
    popIn(LevelLabel, 0.5f, 0.3f);
    popIn(HPLabel, 0.5f, 0.4f);
    popIn(TRLabel, 0.5f, 0.5f);
    popIn(SDLabel, 0.5f, 0.6f);
    popIn(RPLabel, 0.5f, 0.7f);
    popIn(HPCoinlabel, 0.5f, 0.4f);
    popIn(TRCoinlabel, 0.5f, 0.5f);
    popIn(SDCoinlabel, 0.5f, 0.6f);
    popIn(RPCoinlabel, 0.5f, 0.7f);
    popIn(TotalCoinlabel, 0.7f, 0.8f);
    popIn(Nextlevel, 0.9f, 1.0f);

    // 3. Home, share and replay exist only for play that came through the menu.
    for (eng::SceneObject* o : {Home, share, Replay}) {
        if (!o) continue;
        // Without the menu the buttons are shrunk to zero scale almost at once; they are not
        // deactivated.
        if (startapp::frommenuscene)
            popIn(o, 0.7f, 0.9f);
        else
            rt.tweener().scaleXY(*o, {0, 0}, 0.01f).setDelay(0.01f).setEase("easeOutExpo");
    }

    // 4. Stars by hits left; a time-out shows none.
    float hits = crash::crashcount;
    if (hits == 3) {
        // With three stars the third comes in before the second (0.6, 0.7, 0.8); with two, the
        // second takes the 0.7 place.
        popIn(star1, 0.7f, 0.6f);
        popIn(star2, 0.7f, 0.8f);
        popIn(star3, 0.7f, 0.7f);
    } else if (hits == 2) {
        popIn(star1, 0.7f, 0.6f);
        popIn(star2, 0.7f, 0.7f);
        star3->setActive(false);
    } else if (hits == 1) {
        popIn(star1, 0.7f, 0.6f);
        star2->setActive(false);
        star3->setActive(false);
    } else if (hits == 0) {
        for (auto* s : {star1, star2, star3}) s->setActive(false);
    }
    // Has to follow the branches above: a time-out with 3 hits left has just started three stars,
    // and this hides them again.
    if (hits == 0 || (parking && parking->timeretrylvl))
        for (auto* s : {star1, star2, star3}) s->setActive(false);

    // 5. Backdrops.
    if (blkbgs) blkbgs->fadeTo(0.95f, 0.4f);
    if (lvlblkbg) lvlblkbg->fadeTo(1.0f, 0.4f);

    // 6. Breakdown.
    float countdown = parking ? parking->Countdowntime : 0;
    float reverse = parking ? parking->ReverseParking : 0;
    // Rounded as in levelTotal, so the speed line agrees with the total. Rounding S again there
    // changes nothing.
    float S = std::nearbyint(prefs().getFloat(GameEnum::TopSpeed));
    HPLabel->text = eng::floatText(S);
    HPCoinlabel->text = eng::floatText(10 * S);
    TRLabel->text = eng::floatText(countdown);
    TRCoinlabel->text = eng::floatText(10 * countdown);
    SDLabel->text = eng::floatText(hits);
    SDCoinlabel->text = eng::floatText(50 * hits);
    // Shown for information: the reverse figure takes no part in levelTotal.
    RPLabel->text = eng::floatText(reverse);
    TotalCoinlabel->text = eng::floatText(levelTotal(S, countdown, hits));

    // 7. Award, whatever the outcome.
    totalcoins = parseWhole(TotalCoinlabel->text);
    totalcoins = addCoins(prefs().getInt(GameEnum::TotalCoins), totalcoins);
    prefs().setInt(GameEnum::TotalCoins, totalcoins);
    TotalAllCoins = addCoins(prefs().getInt(GameEnum::TotalAllCoins), totalcoins);
    prefs().setInt(GameEnum::TotalAllCoins, TotalAllCoins);

    eng::AudioSource* audio = Citylevels::mee ? Citylevels::mee->audioSource : nullptr;
    auto sounds = [&](const std::string& second) {
        // Without a Citylevels, or with one that has no audio source, the screen stays silent.
        if (!audio) return;
        audio->playOneShot(Citylevels::mee->Popupaudio, 0.7f);
        audio->playOneShot(second, 0.7f);
        audio->volume = 0.5f;
    };
    // Read before step 8 can raise the stored number from 1 to 2, so the tests below see the level
    // as it was on entry.
    int levelNumber = prefs().getInt(GameEnum::levelnumber);
    // 8. Success.
    if (parking && parking->nextlvl) {
        // The argument is evaluated before the lambda can return, so it needs its own null check.
        sounds(Citylevels::mee ? Citylevels::mee->LvlCompleteaudio : "");
        // Winning level 1 moves the saved number to 2, the value NextLvl tests to send the player
        // to the menu.
        if (levelNumber == 1) {
            LevelLabel->text = "1";
            prefs().setInt(GameEnum::levelnumber, 2);
        } else {
            // After a win currentlevel is taken as already pointing at the next level, hence the
            // step back: 6 stands for a win on level 5.
            LevelLabel->text =
                std::to_string(levelInPlay(Menu::mee ? Menu::mee->currentlevel - 1 : levelNumber));
        }
    }
    // 9. Failure.
    if (parking && (parking->crashretrylvl || parking->timeretrylvl)) {
        sounds(Citylevels::mee ? Citylevels::mee->LvlFailaudio : "");
        // After a failure currentlevel is used without stepping back. The saved number serves
        // instead for level 1 or when there is no menu to ask.
        if (levelNumber == 1 || !startapp::frommenuscene || !Menu::mee)
            LevelLabel->text = std::to_string(levelInPlay(prefs().getInt(GameEnum::levelnumber)));
        else
            LevelLabel->text = std::to_string(levelInPlay(Menu::mee->currentlevel));
    }
}

void Levelcomplete::NextLvl() {
    Parking* p = Parking::mee;
    if (!p) return;
    if (p->nextlvl) {
        // Cleared before leaving, so a second press does not run the success path again.
        p->nextlvl = false;
        int n = prefs().getInt(GameEnum::levelnumber);
        showAd("levelcomplete");
        // A saved 2 is what start leaves after a win on level 1. That case, or having no menu,
        // returns to the menu; otherwise play goes straight on in CityGame with the stage page
        // requested.
        if (n == 2 || !Menu::mee) {
            fromgame = true;
            startapp::LoadLevel = "Menu";
            loadScene("Loading");
        } else {
            Menu::mee->Stagepopup = true;
            loadScene("CityGame");
            startapp::LoadLevel = "CityGame";
            // Level 15 is the last to advance to: winning it leaves currentlevel at 16, which is
            // set back to 15 here and in the saved number, so 15 is played again.
            if (Menu::mee->currentlevel == 16) {
                Menu::mee->currentlevel = 15;
                prefs().setInt(GameEnum::levelnumber, 15);
            }
        }
    }
    // Tested separately from the win, not as its else. A failed level leads to the menu, with
    // fromlvlfail set where the other routes to the menu set fromgame.
    if (p->crashretrylvl || p->timeretrylvl) {
        showAd("levelfail");
        p->crashretrylvl = false;
        fromlvlfail = true;
        startapp::LoadLevel = "Menu";
        loadScene("Loading");
    }
}

void Levelcomplete::GoToHome() {
    showAd("levelcomplete");
    // A crash is settled by going home, so its retry flag does not stay set.
    if (Parking::mee) Parking::mee->crashretrylvl = false;
    fromgame = true;
    startapp::LoadLevel = "Menu";
    loadScene("Loading");
}

void Levelcomplete::Resetgame() {
    showAd("levelfail");
    Parking* p = Parking::mee;
    bool failed = p && (p->crashretrylvl || p->timeretrylvl);
    if (p) p->nextlvl = false;
    // After a win currentlevel is one ahead, so replaying level 5 means going from 6 back to 5.
    // After a crash or time-out it still names the level just played and must stay.
    if (!failed && Menu::mee) Menu::mee->currentlevel -= 1;
    loadScene("Loading");
    startapp::LoadLevel = "CityGame";
}

void Levelcomplete::More() { eng::Runtime::get().console().log("More...."); }

} // namespace curbside
