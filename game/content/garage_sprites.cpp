// The garage's sprites: the details card of each car (name and bars for speed, acceleration
// and handling), the buy button with each car's price, and the owned car's play button.
// Details cards are 576 x 128 px (the scene shows them 5.6 x 1.25), buttons 256 x 96 px.
#include <string>

#include "game/content/garage_cars.h"
#include "game/content/textures.h"
#include "game/content/ui_kit.h"

namespace curbside::content {

namespace {

const Rgba kWhite = hex(0xffffff);

void bar(Raster& r, float x, float y, float w, float fill, const std::string& name) {
    TextStyle st;
    st.size = 17;
    st.color = hex(0xc9d6e8);
    drawText(r, name, x, y - 13, st, Align::Left);
    r.fillRoundRect(x, y, x + w, y + 12, 6, solid(hex(0x0b1220, 0.85f)));
    r.fillRoundRect(x, y, x + w * fill, y + 12, 6, vgradient(y, y + 12, hex(0x7cf0ff), hex(0x1e9bd8)));
}

Raster detailsCard(int index) {
    Raster r(576, 128, withAlpha(hex(0x101a2c), 0));
    r.softShadow(6, 8, 570, 124, 22, 6, {0, 0, 0, 0.35f});
    r.fillRoundRect(4, 4, 572, 122, 22, vgradient(4, 122, hex(0x1d2c48, 0.94f), hex(0x0c1424, 0.94f)));
    r.strokeRoundRect(6, 6, 570, 120, 20, 3, solid(hex(0x2bd4ff, 0.7f)));
    // The car's side view and its name on the left.
    iconCarSide(r, 92, 50, 120, hex(0xffffff, 0.9f));
    TextStyle name;
    name.size = 30;
    name.outlineWidth = 2;
    name.outline = hex(0x04101e, 0.8f);
    drawTextFit(r, carDisplayName(index), 92, 98, 160, name);
    const CarRatings c = carRatings(index);
    bar(r, 190, 34, 360, c.speed, "SPEED");
    bar(r, 190, 68, 360, c.acceleration, "ACCELERATION");
    bar(r, 190, 102, 360, c.handling, "HANDLING");
    return r;
}

Raster buyButton(int price) {
    Raster r = textButton(256, 96, toneOrange(), "");
    iconCoin(r, 58, 44, 46);
    buttonText(r, std::to_string(price), 150, 44, 40, 150);
    return r;
}

Raster ownedButton() {
    Raster r = textButton(256, 96, toneGreen(), "");
    iconPlay(r, 56, 45, 46, kWhite);
    buttonText(r, "PLAY", 148, 44, 42, 140);
    return r;
}

} // namespace

void registerGarageSprites() {
    for (int i = 1; i <= 10; ++i)
        addTexture("car_details_" + std::to_string(i), [i] { return detailsCard(i); });
    for (int i = 2; i <= 10; ++i)
        addTexture("car_buy_" + std::to_string(i), [i] { return buyButton(carPrices()[size_t(i - 1)]); });
    addTexture("car_owned", ownedButton);
}

} // namespace curbside::content
