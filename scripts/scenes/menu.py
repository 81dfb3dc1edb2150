#!/usr/bin/env python3
"""Writes assets/scenes/Menu.json, the main menu: the showroom with the ten cars on display and
the orbiting camera, and the menu's pages as world-space sprites seen by an orthographic UI
camera (its view spans y -1.2 to 7.2 around y 3, so the page tweens' world y targets put the
strips on the screen's edges and every exit off screen). Edit here and run it again; the JSON
is what the game reads.

Layout rules: the pages are laid out for 16:9, where the UI camera sees x -7.47 to 7.47. The
UI camera's scaler moves the listed elements' x with the window's aspect ratio (by 0.75 on a
4:3 window, which sees x -5.6 to 5.6; by 1.31 on 21:9) and the strips stretch with the width,
so edge buttons stay at the edges and nothing overlaps on narrow windows."""
from scene_kit import obj, write_scene
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "scenes", "Menu.json")

# The car on display stands across the plane x = 1.7, its nose toward -x, so the camera sees
# the head lights from the -x side of that plane and the tail lights from the +x side.
CAR_CENTRE = [1.7, 0.0, 0.0]
CAR_YAW = 270
CAMERA_POS = [1.7 - 7.4, 3.1, -6.1]
LOOK_AT = [1.7, 1.5, 0.0]

DARK_BLUE = [0.16, 0.29, 0.49, 1]
PRESS = "Menu"
GARAGE = "Garage"  # the garage widget: car browser, toggles, reward tasks, daily bonus

# The garage's car prices, index 0..9 (car 1 is owned from the start). The buy pictures
# ("car_buy_2".."car_buy_10") show the same numbers; a test keeps the two together.
CAR_PRICES = [0, 1500, 2500, 3500, 4000, 6000, 7500, 9000, 11000, 14000]


def image(sprite, size, color=None, raycast=None):
    c = {"type": "Image", "sprite": sprite, "size": size}
    if color is not None:
        c["color"] = color
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def label(text, size, font, color=None, align=None, bold=True, outline=None):
    c = {"type": "Label", "text": text, "size": size, "fontSize": font, "bold": bold}
    if color is not None:
        c["color"] = color
    if align is not None:
        c["align"] = align
    if outline is not None:
        c["outline"] = outline
    return c


def button(operation, target=PRESS):
    return {"type": "Button", "target": target, "operation": operation}


def look_euler(frm, to):
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 3), round(yaw, 3), 0]


# The elements whose x follows the window's aspect ratio (the scaler's entries: position, x, k 0).
SCALED = ["MenuPage/Menugift", "MenuPage/MenuQuit", "MenuPage/Menucointext", "MenuPage/Menusettings", "MenuPage/MenuMore",
          "Upgradepage/Upgradeback", "Upgradepage/Cardetails", "Upgradepage/Equip", "Upgradepage/Nextcar", "Upgradepage/Prevcar"]


def scaler():
    paths = ["MenuUI/" + p for p in SCALED]
    return {"type": "UIResolutionSet", "UICamera": "UICamera", "DefaultRes": [1280, 720], "UIObjects": paths,
            "transformPropery": [0] * len(paths), "direction": [0] * len(paths), "Multiply": [0] * len(paths)}


def world():
    cars = [{"generate": "displayCar", "index": i, "name": f"car{i}", "parent": "Cars",
             "position": [0, 0, 0], "yaw": 0, "active": i == 1} for i in range(1, 11)]
    return [
        # The first active light is the scene's light: the bright key light of the tap page,
        # switched off on the menu page to leave the evening light and the car's lamps.
        obj("Mainlight", [{"type": "Light", "intensity": 1.05, "color": [1, 0.97, 0.92, 1],
                           "ambient": [0.42, 0.44, 0.5, 1]}], euler=[50, 60, 0]),
        obj("EveningLight", [{"type": "Light", "intensity": 0.95, "color": [1, 0.74, 0.52, 1],
                              "ambient": [0.3, 0.32, 0.44, 1]}], euler=[28, 120, 0]),
        obj("Sky", [{"type": "RenderSettings", "fog": False, "skyTop": [0.08, 0.1, 0.22, 1],
                     "skyHorizon": [0.62, 0.36, 0.34, 1]}]),
        obj("Showroom", children=[{"generate": "showroom", "centre": CAR_CENTRE}]),
        obj("Cars", position=CAR_CENTRE, euler=[0, CAR_YAW, 0], children=cars),
        obj("CarTarget", position=[CAR_CENTRE[0], 0.5, CAR_CENTRE[2]]),
        obj("MainCamera", [{"type": "Camera", "fieldOfView": 60, "near": 0.3, "far": 200, "depth": 0},
                           {"type": "Menucamrotate", "target": "CarTarget"}],
            position=CAMERA_POS, euler=look_euler(CAMERA_POS, LOOK_AT), tag="MainCamera"),
        # The UI camera only lays the world canvas out; the lower depth leaves the 3D view to
        # the main camera.
        obj("UICamera", [{"type": "Camera", "orthographic": True, "orthographicSize": 4.2, "depth": -10},
                         scaler()],
            position=[0, 3, -100]),
        obj("BonusCamera", [{"type": "Camera", "orthographic": True, "orthographicSize": 5.0, "depth": -11}],
            position=[BONUS_CENTRE[0], BONUS_CENTRE[1], -100]),
    ]


def tap_page():
    return obj("TapPage", [{"type": "Canvas"}], children=[
        # The whole screen is the tap area; the page's other buttons lie above it.
        obj("TapArea", [image("", [60, 20], color=[0, 0, 0, 0]), button("MenuIn")], position=[0, 3, 0]),
        obj("Logo", [image("logo_curbside", [6.3, 2.1])], position=[0, 5.2, 0]),
        obj("taptoplay", [label("TAP TO PLAY", [6, 0.9], 0.62, outline=[0.05, 0.1, 0.2, 0.85]),
                          {"type": "AlphaScript", "IsText": True}, {"type": "Pulse"}, button("MenuIn")],
            position=[0, 0.35, 0]),
    ])


def menu_page():
    return obj("MenuPage", [{"type": "Canvas"}], children=[
        obj("MenutopStrip", [image("menu_strip_top", [15.4, 1.0]), {"type": "adjustToScreen", "ShouldScale": True}],
            position=[0, 8.4, 0]),
        obj("MenuDownstrip", [image("menu_strip_bottom", [15.4, 0.95]), {"type": "adjustToScreen", "ShouldScale": True}],
            position=[0, -2.4, 0]),
        # Opens the daily-bonus card; it stands in the top strip's left end and stays in the garage.
        obj("Menugift", [image("btn_gift", [0.85, 0.85]), button("Bonusin", GARAGE)], position=[-6.13, 6.68, 0]),
        # Quit, beside the gift in the top strip (not a child of the strip, which stretches with
        # the window's width).
        obj("MenuQuit", [image("btn_quit", [0.8, 0.8]), {"type": "QuitGame"},
                         button("quitgame", "MenuUI/MenuPage/MenuQuit")], position=[-5.0, 6.66, 0]),
        obj("Menucointext", [image("menu_coin_pill", [2.6, 0.8])], position=[5.2, 8.4, 0], children=[
            obj("CoinIcon", [image("coin", [0.62, 0.62])], position=[-0.92, 0.02, 0]),
            obj("Totalscore", [label("0", [1.75, 0.6], 0.42, align="left")], position=[0.35, 0, 0]),
        ]),
        obj("Menusettings", [image("btn_settings", [1.1, 1.1]), button("Settingsin")], position=[-6.13, -2.478, 0]),
        # Start leaves the menu page (its buttons go away) and opens the garage.
        obj("MenuStart", [image("btn_start", [3.0, 1.12]), button("MenuoutUpgradein")], position=[0, -2.478, 0]),
        obj("MenuMore", [image("btn_more", [1.1, 1.1]), button("More")], position=[6.13, -2.478, 0]),
    ])


def backdrop():
    return obj("BlackCanvasBG", [{"type": "Canvas"}], children=[
        obj("Blackbg", [image("white", [60, 20], color=[0, 0, 0, 0], raycast=False), {"type": "AlphaScript"}],
            position=[0, 3, 0]),
    ])


def settings_page():
    # The elements wait above the screen at their exit heights until the page opens.
    return obj("SettingsPage", [{"type": "Canvas"},
                                {"type": "SoundMixSliders", "MusicSlider": MIXER + "/MusicSlider",
                                 "EffectsSlider": MIXER + "/EffectsSlider"}], children=[
        obj("settingsbg", [image("panel_settings", [7.2, 3.6])], position=[0, 10.556, 0],
            children=[mixer_panel()]),
        obj("settingshighgreen", [image("quality_high_green", [1.0, 1.0]), button("qualityhighs", GARAGE)], position=[-0.05, 9.423, 0]),
        obj("settingsmidgray", [image("quality_mid_gray", [1.0, 1.0]), button("qualitymids", GARAGE)], position=[1.1, 9.423, 0]),
        obj("settingslowgray", [image("quality_low_gray", [1.0, 1.0]), button("qualitylows", GARAGE)], position=[2.25, 9.423, 0]),
        obj("soundongreen", [image("sound_on_green", [1.0, 1.0]), button("soundon", GARAGE)], position=[0.52, 8.837, 0]),
        obj("soundoffgray", [image("sound_off_gray", [1.0, 1.0]), button("soundoff", GARAGE)], position=[1.68, 8.837, 0]),
        # The title's box spans the panel's upper part; its text sits at the box top.
        obj("title", [label("SETTINGS", [6.6, 2.3], 0.5, color=DARK_BLUE, align="upper")], position=[0, 8.837, 0]),
        obj("graphicstext", [label("GRAPHICS", [2.6, 0.85], 0.36, color=DARK_BLUE, align="upper left")],
            position=[-2.0, 8.837, 0]),
        obj("soundtext", [label("SOUND", [2.6, 0.5], 0.36, color=DARK_BLUE, align="left")], position=[-2.0, 8.837, 0]),
        obj("Settingsclose", [image("btn_close", [0.9, 0.9]), button("Settingsout")], position=[3.45, 12.582, 0]),
    ])


MIXER = "MenuUI/SettingsPage/settingsbg/MixerPanel"


def mixer_slider(name, x, text):
    # Minus, track with its fill, plus; the fill is as wide as the track at full level.
    path = MIXER + "/" + name
    return obj(name, [image("", [1.8, 0.16], color=[0.15, 0.18, 0.25, 0.9]),
                      {"type": "Slider", "trackWidth": 1.8, "fill": path + "/" + name + "Fill"}], children=[
        obj(name + "Fill", [image("", [1.8, 0.16], color=[0.25, 0.75, 1.0, 1])]),
        obj(name + "Text", [label(text, [2.4, 0.4], 0.3, color=DARK_BLUE)], position=[0, 0.38, 0]),
        obj(name + "Down", [image("btn_blue", [0.46, 0.46]), button("Down", path)], position=[-1.25, 0, 0],
            children=[obj(name + "DownLabel", [label("-", [0.4, 0.4], 0.36)])]),
        obj(name + "Up", [image("btn_blue", [0.46, 0.46]), button("Up", path)], position=[1.25, 0, 0],
            children=[obj(name + "UpLabel", [label("+", [0.4, 0.4], 0.36)])]),
    ], position=[x, -0.1, 0])


def mixer_panel():
    # Below the panel's own rows, so every authored element keeps its place.
    return obj("MixerPanel", [image("", [7.2, 1.2], color=[0.93, 0.95, 0.98, 0.97])], children=[
        mixer_slider("MusicSlider", -1.8, "MUSIC"),
        mixer_slider("EffectsSlider", 1.8, "EFFECTS"),
    ], position=[0, -2.45, 0])


def garage_page():
    return obj("Upgradepage", [{"type": "Canvas"}], children=[
        # 0.8 across: after the garage closes it waits at y 7.503 with no more than a sliver in view.
        obj("Upgradeback", [image("btn_back", [0.8, 0.8]), button("upgradeout")], position=[-6.13, 7.503, 0]),
        obj("Cardetails", [image("car_details_1", [5.6, 1.25])], position=[-1.6, -2.478, 0]),
        obj("Equip", [image("car_owned", [2.2, 0.85]), button("UnlockCar", GARAGE)], position=[3.73, -2.228, 0]),
        obj("Nextcar", [image("btn_next_arrow", [1.1, 1.1]), {"type": "AlphaScript"}, button("NextCar", GARAGE)],
            position=[6.13, -2.228, 0]),
        obj("Prevcar", [image("btn_prev_arrow", [1.1, 1.1]), {"type": "AlphaScript"}, button("PrevCar", GARAGE)],
            position=[-6.13, -2.228, 0]),
    ])


# The daily-bonus card stands on its own canvas and camera: the countdown label moves under the
# waiting tile at world x 2.1, 4.2, 6.3 and 8.3 (days 3 to 6), so the tiles stand 2.1 apart from
# x -2.1 and the camera frames x -3.5 to 9.8 (4:3) around them.
BONUS_CENTRE = [3.15, 20.0]
TILE_Y = 21.9
TASK_Y = 17.25


def bonus_card():
    cx, cy = BONUS_CENTRE
    card_y = 20.2

    def at(x, y):  # world position -> position inside the card
        return [round(x - cx, 3), round(y - card_y, 3), 0]

    tiles = []
    for d in range(1, 7):
        x = -2.1 + 2.1 * (d - 1)
        tiles.append(obj(f"dailybonus{d}", [image("daily_tile", [1.6, 1.96]), button(f"claimtile{d}", GARAGE)],
                         position=at(x, TILE_Y), children=[
            obj("Day", [label(f"DAY {d}", [1.5, 0.4], 0.3, outline=[0.05, 0.1, 0.2, 0.8])], position=[0, 0.68, 0]),
            obj("Reward", [label(str(250 * d), [1.5, 0.4], 0.32, outline=[0.05, 0.1, 0.2, 0.8])],
                position=[0, -0.7, 0]),
        ]))
    tasks = [("fbshare", "task_share", "Facebookshare"), ("youtube", "task_subscribe", "Youtubesub"),
             ("googlepluse", "task_like", "googlelike"), ("GDownload", "task_download", "gamedownstart")]
    task_objs = [obj(n, [image(sprite, [2.75, 1.03]), button(op, GARAGE)], position=at(-1.6 + 3.1 * i, TASK_Y))
                 for i, (n, sprite, op) in enumerate(tasks)]
    coins = [obj(f"claimcoin{k}", [image("coin", [0.6, 0.6]), {"type": "AlphaScript"}], position=at(0, TILE_Y),
                 active=False) for k in range(1, 6)]
    return obj("BonusUI", [{"type": "Canvas", "worldCamera": "BonusCamera", "sortOrder": 1, "enabled": False}],
               children=[
        # The dim backdrop takes every press outside the card and closes it.
        obj("Bonusdim", [image("white", [80, 30], color=[0, 0, 0, 0.6]), button("Bonusout", GARAGE)],
            position=[cx, cy, 0]),
        obj("Bonuscard", [image("panel_bonus", [12.8, 8.1])], position=[cx, card_y, 0], children=tiles + [
            obj("Bonusclose", [image("btn_close", [0.9, 0.9]), button("Bonusout", GARAGE)], position=[5.75, 3.5, 0]),
            obj("textMesh", [label("", [2.0, 0.5], 0.4, color=DARK_BLUE)], position=at(0, 20.5)),
            obj("Claimbtn", [image("btn_claim", [2.4, 0.9]), button("claimday", GARAGE)], position=at(3.15, 19.55)),
            obj("Taskstitle", [label("FREE COINS", [4, 0.5], 0.36, color=DARK_BLUE, align="left")],
                position=at(-0.8, 18.45)),
        ] + task_objs + coins),
    ])


def ui():
    return obj("MenuUI", [{"type": "Canvas", "worldCamera": "UICamera"}], children=[
        tap_page(), menu_page(), backdrop(), settings_page(), garage_page(),
    ])


def controller():
    p = "MenuUI/"
    fields = {
        "MainCamera": "MainCamera", "Mainlight": "Mainlight",
        "Menuaudio": "music_menu", "Upgradeaudio": "music_garage", "Popupaudio": "sfx_popup",
        "MenuPage": p + "MenuPage", "TapPage": p + "TapPage", "SettingsPage": p + "SettingsPage",
        "BlackCanvasBG": p + "BlackCanvasBG", "Upgradepage": p + "Upgradepage",
        "taptoplay": p + "TapPage/taptoplay", "Blackbg": p + "BlackCanvasBG/Blackbg",
        "Totalscore": p + "MenuPage/Menucointext/Totalscore",
    }
    for n in ["MenutopStrip", "MenuDownstrip", "Menucointext", "Menusettings", "MenuStart", "MenuMore"]:
        fields[n] = p + "MenuPage/" + n
    for n in ["settingsbg", "settingshighgreen", "settingsmidgray", "settingslowgray", "soundongreen",
              "soundoffgray", "Settingsclose", "title", "graphicstext", "soundtext"]:
        fields[n] = p + "SettingsPage/" + n
    for n in ["Upgradeback", "Cardetails", "Equip", "Nextcar", "Prevcar"]:
        fields[n] = p + "Upgradepage/" + n
    return obj("Menu", [dict({"type": "Menu"}, **fields),
                        {"type": "AudioSource", "loop": True, "volume": 0.4, "music": True}])


def garage():
    """The garage widget; it comes after the menu controller, whose set-up it reads."""
    p = "MenuUI/"
    s = p + "SettingsPage/"
    card = "BonusUI/Bonuscard/"
    fields = {
        "cardetails": p + "Upgradepage/Cardetails", "carbuy": p + "Upgradepage/Equip",
        "cardetailsall": [f"car_details_{i}" for i in range(1, 11)],
        "carbuyall": ["car_owned"] + [f"car_buy_{i}" for i in range(2, 11)],
        "AllCars": [f"Cars/car{i}" for i in range(1, 11)],
        "Carprice": CAR_PRICES,
        "SoundOnImage": s + "soundongreen", "SoundOffImage": s + "soundoffgray",
        "qualityHigh": s + "settingshighgreen", "qualityMid": s + "settingsmidgray", "qualityLow": s + "settingslowgray",
        "soundSpriteongreen": "sound_on_green", "soundSpriteongray": "sound_on_gray",
        "soundSpriteoffgreen": "sound_off_green", "soundSpriteoffgray": "sound_off_gray",
        "qualityHighgreen": "quality_high_green", "qualityHighgray": "quality_high_gray",
        "qualityMidgreen": "quality_mid_green", "qualityMidgray": "quality_mid_gray",
        "qualityLowgreen": "quality_low_green", "qualityLowgray": "quality_low_gray",
        "fbshare": card + "fbshare", "youtube": card + "youtube", "googlepluse": card + "googlepluse",
        "GDownload": card + "GDownload",
        "fbShare2": "task_share_done", "youtube2": "task_subscribe_done", "Gplus2": "task_like_done",
        "Gamedown2": "task_download_done",
        "dailyactive": "daily_active", "dailyemty": "daily_empty", "climdone": "daily_done",
        "BonusPage": "BonusUI", "Bonuscard": "BonusUI/Bonuscard", "Menugift": p + "MenuPage/Menugift",
        "Claimbtn": card + "Claimbtn",
        "claimcoins": [card + f"claimcoin{k}" for k in range(1, 6)],
    }
    for d in range(1, 7):
        fields[f"dailybonus{d}"] = card + f"dailybonus{d}"
    return [obj(GARAGE, [dict({"type": "ImageSpriteChange"}, **fields)]),
            obj("DailyClock", [{"type": "TimmerHandler", "textMesh": card + "textMesh"}]),
            obj("DayCheck", [{"type": "DailyBonus"}])]


def main():
    write_scene(OUT, world() + [ui(), bonus_card(), controller()] + garage() +
                [obj("FrameCounter", [{"type": "FPSDisplayScript"}])])


if __name__ == "__main__":
    main()
