// What the garage tells about the cars: ratings drawn from the tuning, prices that rise with the
// car and fit the coins a player earns, and a menu scene that uses the same prices.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "app/game_session.h"
#include "game/content/garage_cars.h"
#include "game/level/level_table.h"
#include "game/results/levelcomplete.h"

using namespace curbside;
using namespace curbside::content;

TEST(GarageCars, RatingsComeFromTheTuning) {
    std::set<std::tuple<float, float, float>> distinct;
    for (int i = 1; i <= 10; ++i) {
        CarRatings r = carRatings(i);
        for (float v : {r.speed, r.acceleration, r.handling}) {
            EXPECT_GT(v, 0.05f) << i;
            EXPECT_LE(v, 1.0f) << i;
        }
        distinct.insert({r.speed, r.acceleration, r.handling});
    }
    EXPECT_EQ(distinct.size(), 10u); // every card tells its car apart
    // The supercar is the fastest and quickest, the van the slowest; the hatch turns tighter
    // than the long pickup.
    for (int i = 1; i <= 9; ++i) {
        EXPECT_GT(carRatings(10).speed, carRatings(i).speed) << i;
        EXPECT_GT(carRatings(10).acceleration, carRatings(i).acceleration) << i;
    }
    for (int i = 1; i <= 10; ++i)
        if (i != 6) EXPECT_LT(carRatings(6).speed, carRatings(i).speed) << i;
    EXPECT_GT(carRatings(1).handling, carRatings(5).handling);
    EXPECT_EQ(carDisplayName(10), "SUPERCAR");
    EXPECT_THROW(carRatings(11), std::out_of_range);
}

TEST(GarageCars, PricesRiseAndAFirstWinOfEveryLevelBuysAboutHalfTheGarage) {
    const auto& p = carPrices();
    EXPECT_EQ(p[0], 0);
    for (size_t i = 1; i < p.size(); ++i)
        EXPECT_GT(p[i], p[i - 1]) << i;
    // A typical first win: a top speed reading of 30 (10 m/s), 40% of the countdown left and
    // two hits to spare.
    float coins = 500;
    for (int level = 1; level <= 15; ++level)
        coins += Levelcomplete::levelTotal(30, *countdownSeconds(level) * 0.4f, 2);
    // Bought in order, those coins make five cars owned with car 1.
    int owned = 1, spent = 0;
    while (owned < 10 && spent + p[size_t(owned)] <= coins)
        spent += p[size_t(owned++)];
    EXPECT_EQ(owned, 5) << coins << " coins by level 15";
}

TEST(GarageCars, TheMenuSceneAsksThePricesItsBuyPicturesShow) {
    std::ifstream in(GameSession::assetDir() + "/scenes/Menu.json");
    ASSERT_TRUE(in);
    nlohmann::json scene = nlohmann::json::parse(in);
    const nlohmann::json* widget = nullptr;
    for (auto& o : scene["objects"])
        if (o["name"] == "Garage")
            for (auto& c : o["components"])
                if (c["type"] == "ImageSpriteChange") widget = &c;
    ASSERT_TRUE(widget);
    ASSERT_EQ((*widget)["Carprice"].size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ((*widget)["Carprice"][i].get<int>(), carPrices()[i]) << i;
    EXPECT_EQ((*widget)["carbuyall"][0], "car_owned");
    for (int i = 2; i <= 10; ++i)
        EXPECT_EQ((*widget)["carbuyall"][size_t(i - 1)], "car_buy_" + std::to_string(i));
}
