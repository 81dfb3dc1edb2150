#!/usr/bin/env python3
"""Writes assets/scenes/CityGame.json, the level scene: both city sets, the spot and its
triggers, the ground markings, the anchors and prop groups of the fifteen levels, the ten
cars, the camera rig, the HUD, the help overlays, the pause and stage pages and the result
screen. Edit here and run it again; the JSON is what the game reads."""
from scene_kit import obj, write_scene
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "scenes", "CityGame.json")

ROAD_Y = -0.25
DARK = [0.16, 0.22, 0.34, 1]
# Spot centre of each level (the spot's heading comes from the level table in the game).
ANCHORS = {
    1: (976.5, 494.4), 2: (976.5, 494.4), 3: (976.5, 494.4), 4: (973.5, 495.5), 5: (973.5, 495.5),
    6: (974.5, 495.5), 7: (950.0, 570.0), 8: (975.52, 494.12), 9: (989.41, 525.09), 10: (977.6, 497.2),
    11: (1030.5, 544.0), 12: (1030.5, 530.0), 13: (961.5, 538.0), 14: (972.5, 530.0), 15: (1016.0, 566.0),
}
LEVEL1_CAR = ([985.35, 0.88, 493.11], 270)
# The city's ground (x 925..1045, z 465..600) is walled in 1 m beyond its edge; a car found
# past the wall, or fallen below the road, is put back at its start.
CITY_MIN, CITY_MAX, WALL_GAP = (925, 465), (1045, 600), 1.0
KEEP_IN_CITY = {"type": "KeepInCity",
                "areaMin": [CITY_MIN[0] - WALL_GAP - 1.5, CITY_MIN[1] - WALL_GAP - 1.5],
                "areaMax": [CITY_MAX[0] + WALL_GAP + 1.5, CITY_MAX[1] + WALL_GAP + 1.5],
                "lowestY": ROAD_Y - 1.5}


def image(sprite, w, h, color=None):
    c = {"type": "Image", "sprite": sprite, "size": [w, h]}
    if color:
        c["color"] = color
    return c


def label(text, size, w, h, bold=True, color=None, align="center", outline=None):
    c = {"type": "Label", "text": text, "fontSize": size, "size": [w, h], "bold": bold, "align": align}
    if color:
        c["color"] = color
    if outline:
        c["outline"] = outline
    return c


def button(target, operation):
    return {"type": "Button", "target": target, "operation": operation}


def fade(is_text=False, value=1.0):
    return {"type": "AlphaScript", "IsText": is_text, "AlphaValue": value}


def ui(name, x, y, comps, children=None, scale=None, active=None):
    return obj(name, comps, children, position=[x, y, 0], scale=scale, active=active)


def canvas(name, order, children, enabled=True, extra=None):
    c = [{"type": "Canvas", "sortOrder": order, "enabled": enabled}]
    if extra:
        c += extra
    return obj(name, c, children)


def page_backdrop(name, sprite, color=None, extra=None):
    """A full-screen backdrop that takes every press landing on its page, so nothing beneath
    the page (the pause button, the pedals) is pressed through it."""
    return ui(name, 0, 0, [image(sprite, 2600, 760, color=color), {"type": "Button", "interactable": False}]
              + (extra or []))


def sprite_button(name, x, y, sprite, w, h, target, op, extra=None):
    """A button whose sprite carries its own words or icon."""
    return ui(name, x, y, [image(sprite, w, h), button(target, op)] + (extra or []))


def world():
    objs = []
    objs.append(obj("Sun", [{"type": "Light", "intensity": 0.9, "color": [1, 0.96, 0.88, 1],
                             "ambient": [0.42, 0.45, 0.52, 1]}],
                    euler=[48, 35, 0]))
    # Each district brings its own sky and light colour: a bright day downtown, an evening by
    # the harbour, where the cars drive with their headlights on.
    objs.append(obj("CitySet1", [
        {"type": "RenderSettings", "fog": True, "fogStart": 70, "fogEnd": 320},
        {"type": "DistrictLighting", "light": "Sun", "color": [1, 0.96, 0.88, 1], "ambient": [0.42, 0.45, 0.52, 1]},
    ], children=[{"generate": "citySet", "variant": 1, "name": "Downtown"}]))
    objs.append(obj("CitySet2", [
        {"type": "RenderSettings", "fog": True, "fogStart": 60, "fogEnd": 280, "fogColor": [0.2, 0.17, 0.24, 1],
         "skyTop": [0.04, 0.06, 0.16, 1], "skyHorizon": [0.62, 0.32, 0.24, 1]},
        {"type": "DistrictLighting", "light": "Sun", "color": [0.42, 0.34, 0.34, 1], "ambient": [0.11, 0.12, 0.19, 1],
         "headlights": True},
    ], children=[{"generate": "citySet", "variant": 2, "name": "Harbour"}], active=False))
    objs.append(obj("Anchors", children=[
        obj("parkingposs%d" % n, position=[x, ROAD_Y, z]) for n, (x, z) in ANCHORS.items()]))
    # The spot: its marking, and two triggers. A car parked the right way faces the set's -z,
    # so its right-hand side lies at the set's -x: the triggers cover that half of the spot,
    # the front one at the head (-z) and the back one at the tail (+z). The car's right-hand
    # markers are "front" (nose) and "back" (tail); its left-hand ones "backwrong" (nose) and
    # "frontwrong" (tail), which reach the triggers only when the car stands turned round.
    x1, z1 = ANCHORS[1]
    objs.append(obj("parkingset", position=[x1, ROAD_Y, z1], euler=[0, 90, 0], children=[
        obj("Parkplace", [{"type": "MeshRenderer", "mesh": "quad", "texture": "whitepark", "transparent": True,
                           "castShadows": False}],
            position=[0, 0.045, 0], euler=[-90, 0, 0], scale=[2.8, 5.6, 1]),
        obj("FrontTrigger", [{"type": "BoxCollider", "isTrigger": True, "size": [0.9, 2.0, 1.3]},
                             PARKING], position=[-0.7, 1.0, -2.1]),
        obj("BackTrigger", [{"type": "BoxCollider", "isTrigger": True, "size": [0.9, 2.0, 1.3]},
                            {"type": "WrongParking"}], position=[-0.7, 1.0, 2.1]),
    ]))
    for name, tex in (("parkingroot1", "parkrootempty"), ("parkingroot2", "parkrootempty")):
        objs.append(obj(name, [{"type": "MeshRenderer", "mesh": "quad", "texture": tex, "transparent": True,
                                "castShadows": False}],
                        position=[x1, -0.22, z1], euler=[-90, 90, 0], scale=[2.8, 5.6, 1]))
    for n in range(1, 16):
        objs.append(obj("level%dprops" % n, children=[{"generate": "levelProps", "level": n}]))
    pos, yaw = LEVEL1_CAR
    for n in range(1, 11):
        objs.append({"generate": "playerCar", "index": n, "name": "car%d" % n, "position": pos, "yaw": yaw,
                     "active": False,
                     "components": [{"type": "crash"}, {"type": "TopSpeedRecord"}, KEEP_IN_CITY]})
    objs.append(obj("CameraRig", [
        {"type": "CarChange", **{"car%d" % n: "car%d" % n for n in range(1, 11)}},
        {"type": "CameraManager", "enabled": False, "camera": "MainCamera"},
    ]))
    objs.append(obj("MainCamera", [{"type": "Camera", "fieldOfView": 58, "far": 600},
                                   {"type": "ScreenShake"}],
                    tag="MainCamera", position=[995, 5, 493], euler=[15, 270, 0]))
    objs.append(obj("Citylevels", [
        {"type": "AudioSource", "loop": True, "music": True},
        {"type": "Citylevels", "Ingameaudio": "music_ingame", "Crashaudio": "sfx_crash", "Hintaudio": "sfx_hint",
         "Popupaudio": "sfx_popup", "LvlFailaudio": "sfx_levelfail", "LvlCompleteaudio": "sfx_levelcomplete",
         "CitySet1": "CitySet1", "CitySet2": "CitySet2", "parkingset": "parkingset",
         "parkingroot1": "parkingroot1", "parkingroot2": "parkingroot2",
         **{"parkingposs%d" % n: "Anchors/parkingposs%d" % n for n in range(1, 16)},
         **{"level%dprops" % n: "level%dprops" % n for n in range(1, 16)}},
    ]))
    return objs


PARKING = {"type": "Parking", "Countdowntime": 45, "ReverseParking": 0,
           "waitdotbg": "WaitCanvas/waitdotbg", "waitdots": "WaitCanvas/waitdots", "waittext": "WaitCanvas/waittext",
           "donedots": "ParkDoneCanvas/donedots", "donebg": "ParkDoneCanvas/donebg",
           "donemark": "ParkDoneCanvas/donemark", "lvlcomplete": "lvlcomplete",
           "Help1": "ParkingHelp/Help1", "Help2": "ParkingHelp/Help2", "Help3": "ParkingHelp/Help3",
           "Help4": "ParkingHelp/Help4", "Help5": "ParkingHelp/Help5", "Help6": "Hints/Help6",
           "Help7": "Hints/Help7", "Help8": "Hints/Help8", "Help9": "Hints/Help9",
           "waitcanvas": "WaitCanvas", "parkdonecanvas": "ParkDoneCanvas",
           "ParkingHelp": "ParkingHelp", "Helpblackbg": "Helpblackbg", "ingamelight": "Sun"}


def hud():
    out = []
    out.append(canvas("HUD", 0, [
        ui("TimePanel", -500, 315, [image("hud_panel", 210, 70)], [
            ui("TimeIcon", -65, 0, [image("icon_clock", 46, 46)]),
            ui("TimeLabel", 25, 0, [label("45", 40, 120, 60, outline=[0, 0, 0, 0.5])]),
        ]),
        ui("HitsPanel", -270, 315, [image("hud_panel", 210, 70)], [
            ui("HitsIcon", -65, 0, [image("icon_hits", 46, 46)]),
            ui("HitsLabel", 25, 0, [label("3", 40, 120, 60, outline=[0, 0, 0, 0.5])]),
        ]),
        ui("SpeedLabel", 0, 318, [label("0", 30, 260, 50, color=[1, 1, 1, 0.9], outline=[0, 0, 0, 0.5])]),
        ui("PauseBTN", 585, 305, [image("btn_pause", 90, 90), button("PauseController", "pausein"), fade()]),
        # The driving view: chase, top-down, bumper (also the C key).
        ui("ViewBTN", 490, 305, [image("btn_camera", 80, 80), button("PauseController", "nextview")]),
        # Driving aids: the arrow to an unseen spot, the parking sensors' bars.
        ui("SpotPointer", 0, -200, [image("hud_pointer", 70, 70)], active=False),
        ui("PointerLabel", 0, -120, [label("", 28, 140, 44, outline=[0, 0, 0, 0.7])], active=False),
        ui("SensorPanel", 0, -300, [image("hud_panel", 380, 92)], [
            ui("FrontTitle", -125, 20, [label("FRONT", 20, 100, 30, align="left")]),
            ui("FrontBar", 10, 20, [image("white", 150, 16)]),
            ui("FrontLabel", 140, 20, [label("-", 20, 80, 30)]),
            ui("RearTitle", -125, -20, [label("REAR", 20, 100, 30, align="left")]),
            ui("RearBar", 10, -20, [image("white", 150, 16)]),
            ui("RearLabel", 140, -20, [label("-", 20, 80, 30)]),
        ], active=False),
    ], extra=[{"type": "Dashboard", "timeLabel": "HUD/TimePanel/TimeLabel", "crashLabel": "HUD/HitsPanel/HitsLabel",
               "speedLabel": "HUD/SpeedLabel"}]))
    out.append(obj("DrivingAids", [
        {"type": "SpotPointer", "Pointer": "HUD/SpotPointer", "PointerLabel": "HUD/PointerLabel"},
        {"type": "ParkingSensors", "SensorPanel": "HUD/SensorPanel", "FrontBar": "HUD/SensorPanel/FrontBar",
         "RearBar": "HUD/SensorPanel/RearBar", "FrontLabel": "HUD/SensorPanel/FrontLabel",
         "RearLabel": "HUD/SensorPanel/RearLabel"},
        {"type": "ReversingGuides"},
    ]))
    out.append(canvas("WaitCanvas", 5, [
        ui("waitdotbg", 0, 150, [image("wait_dot_bg", 150, 150)]),
        ui("waitdots", 0, 150, [image("wait_dot_ring", 124, 124)]),
        ui("waittext", 0, 55, [label("HOLD IT THERE...", 30, 500, 50, outline=[0, 0, 0, 0.6])]),
    ], enabled=False))
    out.append(canvas("ParkDoneCanvas", 6, [
        ui("donebg", 0, 150, [image("done_bg", 170, 170)]),
        ui("donedots", 0, 150, [image("done_dots", 146, 146)]),
        ui("donemark", 0, 150, [image("done_mark", 90, 90)]),
    ], enabled=False))
    hint = lambda name, y, sprite, w, h: ui(name, 0, y, [image(sprite, w, h)], scale=[0, 0, 1])
    out.append(canvas("Hints", 4, [
        hint("Help6", 170, "help6", 760, 170),
        hint("Help7", 170, "help7", 760, 170),
        hint("Help8", 60, "help8", 700, 150),
        hint("Help9", 170, "help9", 700, 150),
    ]))
    # One message at a time (LevelMessages): the wrong-way hint has its own line.
    out.append(canvas("Messages", 7, [
        ui("MessagePanel", 0, 235, [image("hud_panel", 700, 72)], [
            ui("MessageLabel", 0, 0, [label("", 30, 680, 60, color=[1, 0.86, 0.3, 1], outline=[0, 0, 0, 0.6])]),
        ], active=False),
    ], extra=[{"type": "LevelMessages", "MessageLabel": "Messages/MessagePanel/MessageLabel",
               "MessagePanel": "Messages/MessagePanel", "HUD": "HUD", "Hints": "Hints"}]))
    out.append(canvas("Helpblackbg", 8, [page_backdrop("HelpBackdrop", "help_bg")], enabled=False))
    cards = [ui("Help%d" % n, -500 + (n - 1) * 250, -10, [image("help%d" % n, 232, 330)]) for n in range(1, 6)]
    cards.append(ui("HelpTitle", 0, 250, [label("HOW TO PARK", 52, 800, 80, outline=[0, 0, 0, 0.6])]))
    out.append(canvas("ParkingHelp", 9, cards, enabled=False))
    return out


def slider(name, y, text):
    # Minus, track with its fill, plus; the fill is as wide as the track at full level.
    return ui(name, 0, y, [image("", 150, 16, color=[0.15, 0.18, 0.25, 0.9]),
                           {"type": "Slider", "trackWidth": 150, "fill": "PausePage/MixerPanel/%s/%sFill" % (name, name)}],
              [ui(name + "Fill", 0, 0, [image("", 150, 16, color=[0.25, 0.75, 1.0, 1])]),
               ui(name + "Text", 0, 30, [label(text, 22, 200, 34, color=DARK)]),
               ui(name + "Down", -105, 0, [image("btn_blue", 44, 44), button("PausePage/MixerPanel/" + name, "Down")],
                  [ui(name + "DownLabel", 0, 2, [label("-", 30, 40, 40)])]),
               ui(name + "Up", 105, 0, [image("btn_blue", 44, 44), button("PausePage/MixerPanel/" + name, "Up")],
                  [ui(name + "UpLabel", 0, 2, [label("+", 30, 40, 40)])])])


def mixer_panel():
    return ui("MixerPanel", 470, 0, [image("panel_results", 290, 380)], [
        slider("MusicSlider", 110, "MUSIC"),
        slider("EffectsSlider", 10, "EFFECTS"),
        ui("GhostSwitch", 0, -110, [image("btn_blue", 200, 60), button("AttemptReplay", "GhostOnOff")],
           [ui("GhostSwitchLabel", 0, 0, [label("GHOST ON", 24, 190, 44)])]),
    ])


CONTROLS = ("Drive: arrows or WASD   Slow: hold Shift   Handbrake: Space   Camera: C\n"
            "Pause: Esc or P   Restart: R   Frame counter: F3   Gamepad: stick, triggers, Start")


def stage_tiles():
    """The fifteen levels in a row under the stage panel: best stars, or a lock."""
    tiles = []
    for n in range(1, 16):
        x = (n - 8) * 74
        tiles.append(ui("Tile%d" % n, x, 0, [image("hud_panel", 68, 84)], [
            ui("Num", 0, 14, [label(str(n), 26, 60, 36, outline=[0, 0, 0, 0.5])]),
            ui("Star1", -19, -20, [image("star_off", 19, 19)]),
            ui("Star2", 0, -20, [image("star_off", 19, 19)]),
            ui("Star3", 19, -20, [image("star_off", 19, 19)]),
            ui("Lock", 0, -18, [image("icon_lock", 28, 28)], active=False),
        ]))
    return ui("StageTiles", 0, -290, [{"type": "StageTiles"}], tiles)


def pause_pages():
    out = []
    pc = "PauseController"
    out.append(canvas("PausePage", 20, [
        page_backdrop("PauseDim", "dim"),
        ui("pausebg", 0, 0, [image("panel_pause", 620, 520)]),
        sprite_button("pauseclose", 0, 110, "btn_resume", 300, 84, pc, "pauseout"),
        ui("SoundText", -205, 10, [label("SOUND", 26, 160, 40, align="left", color=DARK)]),
        ui("pausesoundon", 20, 10, [image("sound_on_green", 120, 70), button("lvlcomplete", "soundon")]),
        ui("pausesoundoff", 160, 10, [image("sound_off_gray", 120, 70), button("lvlcomplete", "soundoff")]),
        ui("QualityText", -205, -85, [label("GRAPHICS", 26, 170, 40, align="left", color=DARK)]),
        ui("pausehigh", -40, -85, [image("quality_high_gray", 110, 66), button("lvlcomplete", "qualityhighs")]),
        ui("pausemid", 80, -85, [image("quality_mid_green", 110, 66), button("lvlcomplete", "qualitymids")]),
        ui("pauselow", 200, -85, [image("quality_low_gray", 110, 66), button("lvlcomplete", "qualitylows")]),
        sprite_button("pausehome", -190, -195, "btn_home", 120, 90, pc, "PauseHome"),
        sprite_button("pausereset", 20, -195, "btn_restart", 210, 80, pc, "Pausereset"),
        # Worded, so it is never taken for the page's close button.
        sprite_button("pausequit", 215, -195, "btn_quit_text", 140, 62, pc, "quitgame"),
        ui("ControlsText", 0, -300, [label(CONTROLS, 19, 1100, 60, bold=False, color=[1, 1, 1, 0.92],
                                           outline=[0, 0, 0, 0.7])]),
        mixer_panel(),
    ], enabled=False, extra=[{"type": "SoundMixSliders", "MusicSlider": "PausePage/MixerPanel/MusicSlider",
                              "EffectsSlider": "PausePage/MixerPanel/EffectsSlider"}]))
    out.append(canvas("StagePage", 21, [
        page_backdrop("StageDim", "dim"),
        ui("StageBg", 0, 0, [image("panel_stage", 660, 440)]),
        ui("Stagenumbg", 0, 40, [image("stage_num_bg", 330, 110)]),
        ui("Stagelabel", 0, 40, [label("PARKING  1", 40, 320, 70)]),
        ui("Prevlvl", -235, 40, [image("btn_prev_arrow", 96, 96), button(pc, "PrevLvl"), fade()]),
        ui("Nextlvl", 235, 40, [image("btn_next_arrow", 96, 96), button(pc, "NextLvl"), fade()]),
        sprite_button("Playgame", 0, -120, "btn_play", 300, 96, pc, "PlayGame"),
        stage_tiles(),
    ], enabled=False))
    out.append(obj(pc, [{"type": "DrivingKeys"}, {"type": "pause", "pausepage": "PausePage", "Stagepage": "StagePage", "PauseBTN": "HUD/PauseBTN",
                         "pausebg": "PausePage/pausebg", "pauseclose": "PausePage/pauseclose",
                         "pausehigh": "PausePage/pausehigh", "pausemid": "PausePage/pausemid",
                         "pauselow": "PausePage/pauselow", "pausesoundon": "PausePage/pausesoundon",
                         "pausesoundoff": "PausePage/pausesoundoff", "pausehome": "PausePage/pausehome",
                         "pausereset": "PausePage/pausereset", "StageBg": "StagePage/StageBg",
                         "Stagenumbg": "StagePage/Stagenumbg", "Nextlvl": "StagePage/Nextlvl",
                         "Prevlvl": "StagePage/Prevlvl", "Playgame": "StagePage/Playgame",
                         "Stagelabel": "StagePage/Stagelabel"}]))
    return out


def result_screen():
    R = "lvlcomplete"
    # Rows and the TOTAL line all sit inside the panel (it spans y -165 .. 165 around its centre).
    rows = [("Top speed", "HPLabel", "HPCoinlabel", 70), ("Time left", "TRLabel", "TRCoinlabel", 28),
            ("Hits left", "SDLabel", "SDCoinlabel", -14), ("Reverse parking", "RPLabel", "RPCoinlabel", -56)]
    panel = [ui("ScoreLabel", 0, 124, [label("SCORE", 34, 300, 50, color=DARK)])]
    for title, value, coins, y in rows:
        panel.append(ui(title.replace(" ", "") + "Title", -150, y, [label(title, 26, 250, 40, bold=False, align="left",
                                                                          color=DARK)]))
        panel.append(ui(value, 50, y, [label("0", 28, 120, 40, color=DARK)]))
        panel.append(ui(coins, 190, y, [label("0" if coins != "RPCoinlabel" else "-", 28, 130, 40,
                                              color=[0.85, 0.55, 0.05, 1])]))
    panel += [ui("TotalTitle", -120, -108, [label("TOTAL", 32, 200, 46, align="left", color=DARK)]),
              ui("CoinIcon", 70, -108, [image("coin", 40, 40)]),
              ui("TotalCoinlabel", 175, -108, [label("0", 38, 170, 50, color=[1, 0.86, 0.3, 1],
                                                     outline=[0, 0, 0, 0.5])])]
    children = [
        page_backdrop("Blackbg", "dim", color=[1, 1, 1, 0], extra=[fade(value=0.95)]),
        ui("Welldone", 0, 262, [image("title_welldone", 640, 140)]),
        ui("LevelTitle", -70, 188, [label("LEVEL", 30, 150, 44)]),
        ui("LevelLabel", 40, 188, [label("1", 34, 90, 44, color=[1, 0.86, 0.3, 1])]),
        ui("star1", -110, 120, [image("star_on", 86, 86)]),
        ui("star2", 0, 136, [image("star_on", 100, 100)]),
        ui("star3", 110, 120, [image("star_on", 86, 86)]),
        ui("lvlbg", 0, -70, [image("panel_results", 600, 330, color=[1, 1, 1, 0]), fade()], panel),
        ui("Home", -250, -290, [image("btn_home", 120, 90), button(R, "GoToHome")]),
        ui("Replay", -110, -290, [image("btn_replay", 120, 90), button(R, "Resetgame")]),
        ui("Nextlevel", 130, -290, [image("btn_nextlevel", 280, 96), button(R, "NextLvl")]),
        ui("Shareandearn", 485, -60, [image("share_earn_panel", 250, 330)], [
            ui("Shareyourpic", 0, 245, [image("yourpic1", 190, 142)], [
                # The caption names the level played (the picture itself carries no words).
                ui("ShareCaption", 0, -59, [label("", 14, 180, 22, bold=False, color=[0.35, 0.38, 0.41, 1])]),
            ]),
        ]),
        ui("share", 485, -190, [image("btn_share", 180, 70), button("ShareCard", "sharecard")]),
        ui("ShareSaved", 360, -262, [label("", 17, 520, 50, bold=False, align="right", outline=[0, 0, 0, 0.7])]),
        # Watch the attempt again, or keep it as a replay file.
        ui("Watch", -500, -190, [image("btn_blue", 190, 64), button("AttemptReplay", "Watch")],
           [ui("WatchLabel", 0, 0, [label("WATCH", 26, 180, 50)])]),
        ui("SaveReplay", -500, -270, [image("btn_green", 190, 64), button("AttemptReplay", "SaveReplay")],
           [ui("SaveReplayLabel", 0, 0, [label("SAVE REPLAY", 24, 180, 50)])]),
    ]
    comps = [{"type": "Canvas", "sortOrder": 15, "enabled": False},
             {"type": "Canvas", "sortOrder": 14, "enabled": False} if False else None]
    comps = [c for c in comps if c]
    comps.append({"type": "Levelcomplete", "Lvlcomplete": R, "Blackscreen": R, "Blackbg": R + "/Blackbg",
                  "Welldone": R + "/Welldone", "lvlbg": R + "/lvlbg", "Home": R + "/Home",
                  "Nextlevel": R + "/Nextlevel", "share": R + "/share", "Replay": R + "/Replay",
                  "Shareandearn": R + "/Shareandearn", "star1": R + "/star1", "star2": R + "/star2",
                  "star3": R + "/star3", "ScoreLabel": R + "/lvlbg/ScoreLabel", "LevelLabel": R + "/LevelLabel",
                  **{k: R + "/lvlbg/" + k for k in ("HPLabel", "TRLabel", "SDLabel", "RPLabel", "HPCoinlabel",
                                                    "TRCoinlabel", "SDCoinlabel", "RPCoinlabel", "TotalCoinlabel")}})
    comps.append({"type": "ImageSpriteChangelvlcomplete", "LVLMainTitle": R + "/Welldone", "NextBtn": R + "/Nextlevel",
                  "SoundOnImage": "PausePage/pausesoundon", "SoundOffImage": "PausePage/pausesoundoff",
                  "qualityHigh": "PausePage/pausehigh", "qualityMid": "PausePage/pausemid",
                  "qualityLow": "PausePage/pauselow", "Shareyourpic": R + "/Shareandearn/Shareyourpic",
                  "WellDone": "title_welldone", "Timeisup": "title_timeisup", "YouCrashed": "title_youcrashed",
                  "NextLVL": "btn_nextlevel", "Tryagain": "btn_tryagain",
                  "soundSpriteongreen": "sound_on_green", "soundSpriteongray": "sound_on_gray",
                  "soundSpriteoffgreen": "sound_off_green", "soundSpriteoffgray": "sound_off_gray",
                  "qualityHighgreen": "quality_high_green", "qualityHighgray": "quality_high_gray",
                  "qualityMidgreen": "quality_mid_green", "qualityMidgray": "quality_mid_gray",
                  "qualityLowgreen": "quality_low_green", "qualityLowgray": "quality_low_gray",
                  **{"Yourpic%d" % n: "yourpic%d" % n for n in range(1, 11)}})
    share = obj("ShareCard", [{"type": "ShareCard", "Caption": R + "/Shareandearn/Shareyourpic/ShareCaption",
                               "SavedLabel": R + "/ShareSaved", "Picture": R + "/Shareandearn/Shareyourpic",
                               "Result": R},
                              {"type": "StarRecord", "Result": R}])
    return [obj(R, comps, children, active=False), share]


def replay_bar():
    B = "ReplayBar"
    y = 250
    marks = [ui("ReplayTrack", 0, y, [image("", 900, 10, color=[0.1, 0.12, 0.16, 0.8])]),
             ui("ReplayPark", 0, y, [image("", 10, 30, color=[0.2, 0.85, 0.3, 1])], active=False)]
    marks += [ui("ReplayHit%d" % n, 0, y, [image("", 8, 26, color=[0.95, 0.2, 0.15, 1])], active=False)
              for n in range(1, 4)]
    marks.append(ui("ReplayHead", -450, y, [image("", 6, 38, color=[1, 1, 1, 1])]))
    marks.append(ui("ReplayInfo", 0, y + 36, [label("REPLAY", 26, 500, 40, outline=[0, 0, 0, 0.6])]))
    buttons = [("ReplayPause", "PAUSE", -340), ("ReplaySlow", "0.5x", -200), ("ReplayFast", "2x", -60),
               ("ReplayView", "VIEW", 80), ("ReplayLeave", "LEAVE", 220)]
    for name, text, x in buttons:
        marks.append(ui(name, x + 60, y - 48, [image("btn_blue", 120, 52), button(B, name)],
                        [ui(name + "Label", 0, 0, [label(text, 22, 110, 40)])]))
    comps = [{"type": "Canvas", "sortOrder": 13, "enabled": False},
             {"type": "ReplayBar", "ReplayBarCanvas": B, "ReplayHead": B + "/ReplayHead", "ReplayPark": B + "/ReplayPark",
              **{"ReplayHit%d" % n: B + "/ReplayHit%d" % n for n in range(1, 4)}, "ReplayInfo": B + "/ReplayInfo"}]
    return obj(B, comps, marks)


def main():
    # The frame counter: off until F3 is pressed.
    counter = [obj("FrameCounter", [{"type": "FPSDisplayScript"}])]
    # Records the attempt (or plays a replay back), and the timeline a replay shows.
    replay = [obj("AttemptReplay", [{"type": "AttemptReplay"}]), replay_bar()]
    write_scene(OUT, world() + hud() + pause_pages() + result_screen() + counter + replay)


if __name__ == "__main__":
    main()
