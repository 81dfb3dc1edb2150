// The game's texture and sprite makers, grouped by kind. Each function registers its names
// with the TextureLibrary; the pixels are painted on first use only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/content/raster.h"

namespace curbside::content {

/// Registers NAME with a painter that returns a finished canvas.
void addTexture(const std::string& name, std::function<Raster()> paint);
/// Registers a texture whose alpha is 1 less how much each texel glows (see
/// eng::TextureImage::glowInAlpha): an opaque surface with self-lit parts.
void addGlowTexture(const std::string& name, std::function<Raster()> paint);
/// Paints texture NAME afresh, bypassing the library's cache (for timing); false if unknown.
bool paintTexture(const std::string& name, Raster& out);
/// Every texture name registered through addTexture.
std::vector<std::string> contentTextureNames();

/// Parking-bay markings ("parkroot1".."parkroot5", "parkrootempty") and spot-state fills
/// ("bluepark", "greenpark", "yellowpark", "whitepark"). Each bay texture covers one 2.8 m x
/// 5.6 m bay (put it on a quad scaled 2.8 x 5.6); the top edge of the image is the bay's
/// closed end, where the parked car's nose or tail points, and its open end is at the bottom.
void registerMarkingTextures();
/// Road, kerb, pavement, grass and road paint ("asphalt", "road_dash", "road_edge",
/// "road_crosswalk", "road_stopline", "road_arrow", "kerb", "pavement", "pavement_dark",
/// "grass", "plaza", "lot_bays").
void registerGroundTextures();
/// Buildings and props (facades, shop fronts, roofs, brick, walls, stripes, cone, foliage,
/// containers, posters).
void registerCityTextures();
/// The cars' window glass ("car_glass", a sky-to-street gradient), number plate ("car_plate")
/// and the showroom platform's pool of light ("showroom_pool").
void registerCarTextures();
/// Pools of light on the road at night: a car's headlight beams ("headlight_pool", the car's
/// nose at the image's bottom edge) and a street lamp's circle ("lamp_pool").
void registerLightTextures();
/// The UI sprites (splash, loading, help cards, HUD, results, pause, stage, toggles).
void registerUiSprites();
/// The level's driving-comfort sprites ("btn_quit", "btn_quit_text", "btn_camera",
/// "hud_pointer", "icon_lock").
void registerComfortSprites();
/// The main menu's strips, buttons and panels.
void registerMenuSprites();
/// The garage's car details cards ("car_details_1".."car_details_10"), buy buttons with the
/// prices ("car_buy_2".."car_buy_10") and the owned car's button ("car_owned").
void registerGarageSprites();
/// The daily-bonus card, its day tiles, the claim button, the gift button and the reward tasks.
void registerBonusSprites();

} // namespace curbside::content
