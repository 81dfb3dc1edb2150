// The garage's car browser through the real menu: the start-up, next and previous with their
// bounds and fades, buying a car with the coins on the label and starting a level with it.
#include <gtest/gtest.h>

#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "game/content/garage_cars.h"
#include "game/garage/image_sprite_change.h"
#include "game/menu/menu.h"
#include "game/startup/startapp.h"
#include "tests/support/menu_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
const std::string kNext = "MenuUI/Upgradepage/Nextcar";
const std::string kPrev = "MenuUI/Upgradepage/Prevcar";
const std::string kEquip = "MenuUI/Upgradepage/Equip";
const std::string kDetails = "MenuUI/Upgradepage/Cardetails";

/// The numbers (1..10) of the display cars that are active.
std::vector<int> activeCars(GameHarness& g) {
    // Collecting every active car lets a comparison with {n} prove both that car n is shown and
    // that the other nine are hidden.
    std::vector<int> on;
    for (int i = 1; i <= 10; ++i)
        if (g.rt().findPath("Cars/car" + std::to_string(i))->activeSelf()) on.push_back(i);
    return on;
}

/// Opens the garage on a store holding COINS and steps the browser to car N.
void showCar(GameHarness& g, int coins, int n) {
    // The balance is stored before the menu is entered, so the menu and the garage start with it.
    g.prefs().setInt("TotalCoins", coins);
    enterMenu(g);
    openGarage(g);
    // The browser starts at car 1, so car n takes n - 1 presses: two for car 3.
    for (int i = 1; i < n; ++i)
        press(g, kNext);
    g.frames(2);
}
} // namespace

TEST(CarBrowser, StartShowsCarOneAndNextWalksToCarTenWithItsFades) {
    GameHarness game;
    enterMenu(game);
    game.frames(40);
    // upgradecount counts from zero, so 0 is car 1 and 9 is car 10.
    EXPECT_EQ(ImageSpriteChange::upgradecount, 0);
    EXPECT_NEAR(alphaOf(game, kPrev), 0.2f, 1e-3);
    EXPECT_EQ(activeCars(game), std::vector<int>{1});

    // With the garage closed next and previous change no car.
    garage(game).NextCar();
    // Both methods are called directly because this check concerns their own guard, not whether
    // the buttons can be reached.
    garage(game).PrevCar();
    EXPECT_EQ(ImageSpriteChange::upgradecount, 0);

    openGarage(game);
    for (int n = 2; n <= 10; ++n) {
        press(game, kNext);
        EXPECT_EQ(activeCars(game), std::vector<int>{n});
        EXPECT_EQ(spriteOf(game, kDetails), "car_details_" + std::to_string(n));
        EXPECT_EQ(spriteOf(game, kEquip), "car_buy_" + std::to_string(n));
        if (n == 2) {
            game.frames(40);
            EXPECT_NEAR(alphaOf(game, kPrev), 1.0f, 1e-3);
        }
    }
    game.frames(40);
    EXPECT_NEAR(alphaOf(game, kNext), 0.2f, 1e-3);
    press(game, kNext); // the tenth press only dims again
    EXPECT_EQ(ImageSpriteChange::upgradecount, 9);
    EXPECT_EQ(activeCars(game), std::vector<int>{10});

    // Nine presses lead from car 10 to car 1. Had the extra press on next moved the index past 9,
    // they would end one car short.
    for (int n = 9; n >= 1; --n)
        press(game, kPrev);
    EXPECT_EQ(activeCars(game), std::vector<int>{1});
    EXPECT_EQ(spriteOf(game, kEquip), "car_owned");
    game.frames(40);
    EXPECT_NEAR(alphaOf(game, kPrev), 0.2f, 1e-3);
    EXPECT_NEAR(alphaOf(game, kNext), 1.0f, 1e-3);
    press(game, kPrev);
    EXPECT_EQ(ImageSpriteChange::upgradecount, 0);
}

TEST(CarBrowser, PressAnimationGrowsBy0055AndSettlesAtRest) {
    GameHarness game;
    showCar(game, 500, 1);
    eng::SceneObject* next = game.rt().findPath(kNext);
    // A copy taken before the press, since the animation changes the object's scale.
    const eng::Vec3 rest = next->localScale();
    press(game, kNext);
    game.frames(3); // 0.05 s: growing toward rest + 0.055
    // The lower bound shows that the button has begun to grow; the upper one is the full growth of
    // 0.055 plus 0.02 for the overshoot.
    EXPECT_GT(next->localScale().x, rest.x + 0.01f);
    EXPECT_LE(next->localScale().x, rest.x + 0.055f + 0.02f); // easeOutBack overshoots a little
    game.frames(12);
    EXPECT_NEAR(next->localScale().x, rest.x, 1e-4);
    EXPECT_NEAR(next->localScale().y, rest.y, 1e-4);
}

TEST(CarBrowser, ABalanceEqualToThePriceBuysOneCoinLessDoesNothing) {
    // Prices are indexed from zero, so car n is at n - 1.
    const int price = content::carPrices()[2]; // car 3
    struct Case {
        int coins;
        bool buys;
    } cases[] = {{price - 1, false}, {price, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        GameHarness game;
        showCar(game, c.coins, 3);
        press(game, kEquip);
        EXPECT_EQ(game.prefs().getString("Unlockcar3"), c.buys ? "true" : "false");
        EXPECT_EQ(game.prefs().getInt("TotalCoins"), c.buys ? 0 : c.coins);
        EXPECT_EQ(coinLabel(), c.buys ? "0" : std::to_string(c.coins));
        // "false" in the log goes with a purchase that went through, not with a refused one.
        EXPECT_EQ(printed(game, "false"), c.buys);
        EXPECT_TRUE(startapp::LoadLevel.empty()); // buying never starts the level
        // Sixty frames are one second, enough for the delayed picture change and the scaling after
        // it to finish.
        game.frames(60);
        EXPECT_EQ(spriteOf(game, kEquip), c.buys ? "car_owned" : "car_buy_3");
        eng::Vec3 s = game.rt().findPath(kEquip)->localScale();
        EXPECT_NEAR(s.x, c.buys ? 0.8f : 1.0f, 1e-3);
        EXPECT_NEAR(s.y, c.buys ? 0.8f : 1.0f, 1e-3);
        EXPECT_NEAR(s.z, 1.0f, 1e-6);
    }
}

TEST(CarBrowser, TheOwnedPictureComesThreeTenthsOfASecondAfterThePurchase) {
    GameHarness game;
    showCar(game, 100000, 2);
    eng::SceneObject* equip = game.rt().findPath(kEquip);
    press(game, kEquip);
    // Seventeen frames and then three more put the checks at about 0.28 s and 0.33 s, on either
    // side of the change.
    game.frames(17); // 0.28 s
    EXPECT_EQ(spriteOf(game, kEquip), "car_buy_2");
    game.frames(3); // past 0.3 s: the owned picture, growing toward 0.8
    EXPECT_EQ(spriteOf(game, kEquip), "car_owned");
    game.frames(40);
    EXPECT_NEAR(equip->localScale().x, 0.8f, 1e-3);
}

TEST(CarBrowser, ASecondPressStartsTheLevelWithTheBoughtCar) {
    GameHarness game;
    // Exactly the price of car 5, so the purchase leaves 0.
    showCar(game, content::carPrices()[4], 5);
    press(game, kEquip);
    EXPECT_EQ(game.prefs().getString("Unlockcar5"), "true");
    // Lets the purchase animation finish before the same button is pressed to play.
    game.frames(60);
    press(game, kEquip);
    // currentvehicle holds the car number counted from one, unlike upgradecount, which is 4 here.
    EXPECT_EQ(Menu::mee->currentvehicle, 5);
    EXPECT_EQ(startapp::LoadLevel, "CityGame");
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 0); // the press that plays charges nothing
    // A negative result means the scene did not come up within the limit; the later steps need it,
    // so the test stops there.
    ASSERT_GE(game.runUntilScene("Loading", 5), 0);
    ASSERT_GE(game.runUntilScene("CityGame", 200), 0);
    game.frames(2);
    ASSERT_TRUE(eng::CarController::current());
    // The car chosen in the menu must survive both scene changes: number 5 has to arrive as the
    // object car5.
    EXPECT_EQ(eng::CarController::current()->object().name(), "car5");
}

TEST(CarBrowser, CarOneStartsTheLevelAtOnce) {
    GameHarness game;
    showCar(game, 500, 1);
    // Car 1 is owned from the start, so the first press plays and the 500 coins stay.
    press(game, kEquip);
    EXPECT_EQ(Menu::mee->currentvehicle, 1);
    EXPECT_EQ(startapp::LoadLevel, "CityGame");
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 500);
}

TEST(CarBrowser, ALabelThatIsNotANumberCountsAsNoCoins) {
    GameHarness game;
    showCar(game, 100000, 2);
    // Replaced after showCar has set up the menu. The store still holds enough for car 2, so the
    // refusal shows that a purchase goes by the label's text.
    menu().Totalscore->text = "12abc";
    press(game, kEquip);
    // A locked car is stored as the text "false", not as a missing key.
    EXPECT_EQ(game.prefs().getString("Unlockcar2"), "false");
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 100000);
}
