#!/usr/bin/env python3
"""Writes assets/templates/screens.json: the home screen and the house's popups, laid out on the
1920x1080 reference screen the HUD uses. Run it (cmake --build build/dev --target regenerate-screens)
after changing a layout here; the game reads only the JSON, and the test screens_up_to_date fails
when the two disagree. The scene (assets/scenes/ingame.json) places the template as its "Screens"
object.

Button keys follow the HUD's: Enter presses a popup's main button, Esc is its way out.
"""
import json
import os
import sys

ATLAS = "textures/hud_atlas.png"
CLICK = "sounds/effects/Click.ogg"
DISC = {"x": 0, "y": 384, "width": 128, "height": 128}
PLATE = {"x": 128, "y": 384, "width": 128, "height": 128}
ICON_CLOSE = {"x": 128, "y": 0, "width": 128, "height": 128}
ICON_STAND = {"x": 0, "y": 256, "width": 128, "height": 128}
ICON_EYE = {"x": 256, "y": 256, "width": 128, "height": 128}
ICON_MAP = {"x": 0, "y": 128, "width": 128, "height": 128}
ICON_HINT = {"x": 128, "y": 128, "width": 128, "height": 128}

AMBER = [0.95, 0.7, 0.24, 1]
DARK = [0.09, 0.1, 0.14, 0.96]
SLATE = [0.2, 0.23, 0.3, 1]
WHITE = "#FFFFFF"
# Text on a control reads at 4.5:1 at least and a mark at 3:1 (the contrast test checks every pair):
# white on green and red, dark on amber.
GREEN = [0.1, 0.45, 0.2, 1]
RED = [0.72, 0.16, 0.14, 1]
INK = "#1A1D24"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
        return r
    r.update({"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
              "sizeDelta": list(size)})
    if pivot:
        r["pivot"] = list(pivot)
    return r


def image(color, sprite=None, sliced=False, raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = {"texture": ATLAS, "rect": sprite}
        if sliced:
            c["sprite"]["border"] = [32, 32, 32, 32]
            c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size, color=WHITE, align="MiddleCenter", bold=False):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
         "raycastTarget": False}
    if bold:
        t["bold"] = True
    return t


def localized(value):
    """A text shown in the player's language: words do, key names, digits and texts the code fills do not."""
    return bool(value) and not value.isdigit()


def text_components(value, size, color=WHITE, align="MiddleCenter", bold=False, localize=None):
    """The text widget, and its translation when its words are the interface's (assets/lang/*.json)."""
    components = [text(value, size, color, align, bold)]
    if localize if localize is not None else localized(value):
        components.append({"type": "LanguageLocalization"})
    return components


def label(name, value, size, pos=(0, 0), box=(600, 60), anchor=(0.5, 0.5), color=WHITE, align="MiddleCenter",
          bold=False, active=True):
    o = {"name": name, "components": [rect(anchor, pos, box)] + text_components(value, size, color, align, bold)}
    if not active:
        o["active"] = False
    return o


def label_plain(name, value, size, pos=(0, 0), box=(600, 60), bold=False):
    return {"name": name, "components": [rect((0.5, 0.5), pos, box), text(value, size, bold=bold)]}


def button(name, caption, action, target, pos, size=(340, 96), color=AMBER, key=None, key_tag=None,
           argument=None, home=False, anchor=(0.5, 0.5), icon=None, caption_size=36, caption_color=WHITE):
    if color == AMBER and caption_color == WHITE:
        caption_color = INK
    b = {"type": "PopupButton", "action": action}
    b["home" if home else "popup"] = target
    if argument is not None:
        b["argument"] = argument
    if key:
        b["key"] = key
    children = []
    if icon:
        children.append({"name": "Icon", "components": [rect((0.5, 0.5), (0, 0), (size[1] * 0.7, size[1] * 0.7)),
                                                        image(WHITE, icon, raycast=False)]})
    if caption:
        children.append({"name": "Label", "components": [rect(stretch=True)] + text_components(
            caption, caption_size, caption_color, bold=True)})
    if key_tag:
        children.append({"name": "KeyPlate", "components": [
            rect((1, 1), (8, 8), (86 if len(key_tag) > 2 else 56, 40), pivot=(1, 1)),
            image([0, 0, 0, 0.8], PLATE, sliced=True, raycast=False)]})
        children.append({"name": "Key", "components": [
            rect((1, 1), (8, 8), (86 if len(key_tag) > 2 else 56, 40), pivot=(1, 1)),
            text(key_tag, 24, "#F2B33D", bold=True)]})
    return {"name": name, "components": [rect(anchor, pos, size), image(color, PLATE, sliced=True),
                                         {"type": "Button"}, b, {"type": "AntiSpamClick"},
                                         {"type": "SoundButton", "_audio": CLICK}], "children": children}


def close_button(target):
    return button("BtnClose", None, "Hide", target, (-20, -20), (96, 96), SLATE, "Escape", "Esc",
                  anchor=(1, 1), icon=ICON_CLOSE)


def popup(name, kind, component, panel_size, children, animation="Punch", extra=None, shade=0.6):
    path = "./Popups/" + name
    comp = {"type": component, "popup": kind, "popupAnimation": animation, "panel": path + "/Panel"}
    if extra:
        comp.update(extra)
    panel = {"name": "Panel", "components": [rect((0.5, 0.5), (0, 0), panel_size), image(DARK, PLATE, sliced=True)],
             "children": children}
    return {"name": name, "active": False,
            "components": [rect(stretch=True), image([0, 0, 0, shade]), comp],
            "children": [panel]}


def title(value, y, size=64):
    return label("Title", value, size, (0, y), (1000, 90), bold=True, color="#F2B33D")


def slider_track():
    """A slider's track, fill and handle, which its Slider moves (fillRect, handleRect)."""
    return [
        {"name": "Background", "components": [rect(stretch=True), image(SLATE, PLATE, sliced=True)]},
        {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, 0]}, image(AMBER, PLATE, sliced=True, raycast=False)]},
        # The slider stretches the handle over its height: 36 + 20 makes it round.
        {"name": "Handle", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [56, 20]}, image(WHITE, DISC)]}]


def slider(name, caption, y):
    path = "./Popups/Setting/Panel/" + name
    return {"name": name, "components": [rect((0.5, 0.5), (80, y), (560, 36)),
                                         {"type": "Slider", "fillRect": path + "/Fill", "handleRect": path + "/Handle",
                                          "value": 1}],
            "children": [
                {"name": "Caption", "components": [rect((0, 0.5), (-40, 0), (260, 60), pivot=(1, 0.5))] +
                 text_components(caption, 34, align="MiddleRight", bold=True)},
            ] + slider_track()}


def graphic_option(name, x):
    target = "./Popups/Setting"
    opt = button(name, None, "Graphic", target, (x, -120), (250, 90), SLATE, argument=name)
    # The check mark is the first child of the option's first child.
    opt["children"] = [
        {"name": "Box", "components": [rect((0, 0.5), (48, 0), (44, 44)), image(WHITE, PLATE, sliced=True,
                                                                                  raycast=False)],
         "children": [{"name": "Check", "active": False,
                       "components": [rect((0.5, 0.5), (0, 0), (30, 30)), image(GREEN, DISC, raycast=False)]}]},
        {"name": "Label", "components": [rect((0.5, 0.5), (30, 0), (160, 80))] +
         text_components(name.upper(), 30, bold=True)},
    ]
    return opt


# The languages of the translation table, as the player record names them. Each option's flag and its
# name in its own language come from the LanguageFlag table (assets/templates/languages.json).
LANGUAGES = ["English", "China", "France", "Japan", "Portuguese", "Spanish"]


def language_option(language, x):
    opt = button(language, None, "Language", "./Popups/Setting", (x, 0), (160, 100), SLATE, argument=language)
    opt["children"] = [
        {"name": "Flag", "components": [rect((0.5, 0.5), (0, 14), (72, 48)), image(WHITE, raycast=False)]},
        {"name": "Name", "components": [rect((0.5, 0.5), (0, -32), (160, 30)), text("", 22, bold=True)]},
    ]
    return opt


def page_button(name, caption, pos, size=(300, 80), color=SLATE):
    """A button of a Settings page: its page adds the listener; "Text" shows its caption or choice."""
    ink = INK if color == AMBER else WHITE
    return {"name": name, "components": [rect((0.5, 0.5), pos, size), image(color, PLATE, sliced=True),
                                         {"type": "Button"}, {"type": "SoundButton", "_audio": CLICK}],
            "children": [{"name": "Text", "components": [rect(stretch=True)] + text_components(caption, 30, ink, bold=True)}]}


def page_slider(base, name, y, low, high):
    path = base + "/" + name
    return {"name": name, "components": [rect((0.5, 0.5), (130, y), (360, 36)),
                                         {"type": "Slider", "fillRect": path + "/Fill", "handleRect": path + "/Handle",
                                          "minValue": low, "maxValue": high, "wholeNumbers": True, "value": low}],
            "children": slider_track()}


def settings_page_buttons():
    target = "./Popups/Setting"
    return [button("BtnControls", "CONTROLS", "Page", target, (-375, -300), (290, 96), SLATE, "C", "C",
                   argument="Controls", caption_size=28),
            button("BtnAccess", "ACCESS", "Page", target, (375, -300), (290, 96), SLATE, "A", "A",
                   argument="Access", caption_size=28)]


def settings_pages():
    """The Settings popup's Controls and Access pages (ui/settings_pages.h), beside its panel."""
    base = "./Popups/Setting/Controls"
    row = {"name": "Row", "active": False, "components": [rect((0.5, 1), (0, 0), (800, 52), pivot=(0.5, 1))],
           "children": [
               {"name": "Caption", "components": [rect((0, 0.5), (10, 0), (470, 52), pivot=(0, 0.5)),
                                                  text("", 28, align="MiddleLeft")]},
               {"name": "KeyBox", "components": [rect((0.5, 0.5), (170, 0), (170, 48)),
                                                 image(SLATE, PLATE, sliced=True), {"type": "Button"}],
                "children": [{"name": "Text", "components": [rect(stretch=True), text("", 28, "#F2B33D", bold=True)]}]},
               {"name": "PadBox", "components": [rect((0.5, 0.5), (330, 0), (130, 48)),
                                                 image(SLATE, PLATE, sliced=True), {"type": "Button"}],
                "children": [{"name": "Text", "components": [rect(stretch=True), text("", 28, "#F2B33D", bold=True)]}]},
           ]}
    headers = []
    for i, x in enumerate((-410, 410)):
        headers.append(label("Action%d" % i, "ACTION", 26, (x - 150, 395), (480, 40), color="#C8CCD6", bold=True))
        headers.append(label("Key%d" % i, "KEY", 26, (x + 170, 395), (170, 40), color="#C8CCD6", bold=True))
        headers.append(label("Pad%d" % i, "PAD", 26, (x + 330, 395), (130, 40), color="#C8CCD6", bold=True))
    controls = {"name": "Controls", "active": False,
                "components": [rect(stretch=True), image([0, 0, 0, 0.5]),
                               {"type": "ControlsPage", "rowTemplate": base + "/Panel/Rows/Row",
                                "rows": base + "/Panel/Rows", "backButton": base + "/Panel/BtnBack",
                                "defaultsButton": base + "/Panel/BtnDefaults", "status": base + "/Panel/Status"}],
                "children": [{"name": "Panel", "components": [rect((0.5, 0.5), (0, 0), (1760, 1010)),
                                                              image(DARK, PLATE, sliced=True)],
                              "children": [title("CONTROLS", 455, 56)] + headers + [
                                  {"name": "Rows", "components": [rect((0.5, 0.5), (0, 372), (1700, 10))],
                                   "children": [row]},
                                  label("Status", "", 28, (0, -462), (900, 50), color="#D8DCE6"),
                                  page_button("BtnDefaults", "DEFAULTS", (-650, -462)),
                                  page_button("BtnBack", "BACK", (650, -462), color=AMBER)]}]}
    abase = "./Popups/Setting/Access/Panel"
    rows = []
    for i, (name, caption) in enumerate([("Scale", "INTERFACE SIZE"), ("Look", "LOOK SPEED"), ("Crouch", "CROUCH KEY"),
                                         ("Invert", "LOOK UP / DOWN"), ("Subtitles", "SUBTITLES"),
                                         ("Captions", "SOUND CAPTIONS")]):
        y = 250 - 100 * i
        rows.append(label(name + "Caption", caption, 32, (-290, y), (420, 60), align="MiddleRight", bold=True))
        if name in ("Scale", "Look"):
            rows.append(page_slider(abase, name, y, *((15, 30) if name == "Scale" else (1, 12))))
            rows.append(label(name + "Value", "", 32, (410, y), (160, 60), color="#F2B33D", bold=True))
        else:
            rows.append(page_button(name, "", (130, y), (360, 76)))
    access = {"name": "Access", "active": False,
              "components": [rect(stretch=True), image([0, 0, 0, 0.5]),
                             {"type": "AccessPage", "backButton": abase + "/BtnBack",
                              "defaultsButton": abase + "/BtnDefaults",
                              "scaleSlider": abase + "/Scale", "scaleValue": abase + "/ScaleValue",
                              "lookSlider": abase + "/Look", "lookValue": abase + "/LookValue",
                              "crouchButton": abase + "/Crouch", "invertButton": abase + "/Invert",
                              "subtitlesButton": abase + "/Subtitles", "captionsButton": abase + "/Captions"}],
              "children": [{"name": "Panel", "components": [rect((0.5, 0.5), (0, 0), (1100, 860)),
                                                            image(DARK, PLATE, sliced=True)],
                            "children": [title("ACCESS", 360, 56)] + rows + [
                                page_button("BtnDefaults", "DEFAULTS", (-250, -360)),
                                page_button("BtnBack", "BACK", (250, -360), color=AMBER)]}]}
    return [controls, access]


def home_screen():
    home = "./HomeUICanvas"
    mode_buttons = []
    for i, (mode, caption) in enumerate([("Easy", "EASY"), ("Normal", "NORMAL"), ("Hard", "HARD")]):
        b = button(mode, caption, "SelectModeButton", home, (-360 + 360 * i, 40), (320, 110), WHITE,
                   key="Alpha%d" % (i + 1), key_tag=str(i + 1), argument=mode, home=True,
                   caption_color="#1A1D24", caption_size=40)
        mode_buttons.append(b)
    return {
        "name": "HomeUICanvas",
        "components": [rect(stretch=True), image([0.03, 0.04, 0.08, 0.84]),
                       {"type": "HomeUICanvas", "modes": [home + "/Modes/Easy", home + "/Modes/Normal",
                                                          home + "/Modes/Hard"],
                        "_modeInfo": home + "/ModeInfo"}],
        "children": [
            {"name": "Title", "components": [rect((0.5, 1), (0, -190), (1400, 170))] +
                                            text_components("SNEAKOUT", 150, "#F2B33D", bold=True) +
                                            [{"type": "DWAnimation", "dWAnimtionTypes": ["Scale", "LoopScale"]}],
             "children": []},
            label("Subtitle", "Get out of the house before they catch you.", 40, (0, 250), (1400, 60),
                  color="#D8DCE6"),
            {"name": "Modes", "components": [rect((0.5, 0.5), (0, 60), (1200, 200))], "children": mode_buttons},
            label("ModeInfo", "", 38, (0, -40), (1400, 60), color="#FFFFFF"),
            button("BtnPlay", "PLAY", "PlayButton", home, (0, -200), (520, 140), AMBER, "Return", "Enter",
                   home=True, caption_size=64),
            button("BtnSetting", "SETTINGS", "SettingButton", home, (-300, -370), (380, 100), SLATE, "S", "S",
                   home=True),
            button("BtnRate", "RATE US", "RateButton", home, (300, -370), (380, 100), SLATE, "R", "R", home=True),
        ]}


def computer_popup():
    base = "./Popups/Computer/Panel"
    keypad = []
    keys = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "Delete", "0", "Enter"]
    for i, k in enumerate(keys):
        col, row = i % 3, i // 3
        caption = {"Delete": "DEL", "Enter": "OK"}.get(k, k)
        keypad.append(button("Key" + k, caption, "Keypad", "./Popups/Computer", (-115 + 115 * col, 150 - 100 * row),
                             (105, 90), SLATE if k not in ("Enter",) else GREEN, argument=k, caption_size=34))
    login = {"name": "Login", "components": [rect(stretch=True)], "children": [
        {"name": "UserImage", "components": [rect((0.5, 0.5), (-330, 200), (170, 170)), image(WHITE, ICON_STAND)]},
        # The user's name, not a word to translate; the popup sets it.
        label_plain("UserName", "Tom", 48, (-330, 70), (400, 70), bold=True),
        label("Hint", "", 30, (-330, -340), (700, 50), color="#C8CCD6"),
        {"name": "Password", "components": [
            rect((0.5, 0.5), (-330, -30), (520, 90)), image([0.95, 0.96, 0.98, 1], PLATE, sliced=True),
            {"type": "InputField", "characterLimit": 8, "textComponent": base + "/Login/Password/Text",
             "placeholder": base + "/Login/Password/Placeholder"}],
         "children": [
             {"name": "Placeholder", "components": [rect(stretch=True)] + text_components("Password", 38, "#5F6470")},
             {"name": "Text", "components": [rect(stretch=True), text("", 44, "#1A1D24", bold=True)]}]},
        {"name": "Wrong", "active": False, "components": [rect((0.5, 0.5), (-330, -110), (520, 56)),
                                                          image(RED, PLATE, sliced=True, raycast=False)],
         "children": [label("Text", "Wrong password", 32, box=(520, 56), bold=True)]},
        button("BtnEnter", "ENTER", "ButtonPassword", "./Popups/Computer", (-460, -210), (250, 90), AMBER,
               "Return", "Enter"),
        button("BtnSkip", "SKIP (AD)", "SkipButton", "./Popups/Computer", (-190, -210), (250, 90), SLATE),
        {"name": "Keypad", "components": [rect((0.5, 0.5), (330, -30), (360, 420))], "children": keypad},
    ]}
    desktop_tom = {"name": "DesktopMarlow", "active": False,
                   "components": [rect(stretch=True), image([0.12, 0.35, 0.6, 1], PLATE, sliced=True)],
                   "children": [
                       label("Title", "Tom's desktop", 52, (0, 300), (1000, 80), bold=True),
                       label("Note", "A chat with Mia is open.", 36, (0, 200), (1000, 60)),
                       {"name": "MsgReady", "components": [rect((0.5, 0.5), (0, 0), (800, 240))],
                        "children": [
                            label("Text", "\"Can you ring our door bell in a while? I need them busy.\"", 32,
                                  (0, 60), (780, 100)),
                            button("BtnSend", "SEND", "sendMessgae", "./Popups/Computer", (0, -60), (260, 90),
                                   GREEN, "Return", "Enter")]},
                       {"name": "MsgSended", "active": False, "components": [rect((0.5, 0.5), (0, -20), (800, 120))],
                        "children": [label("Text", "Message sent. The bell will ring soon.", 36, box=(780, 100))]},
                   ]}
    desktop_father = {"name": "DesktopFather", "active": False,
                      "components": [rect(stretch=True), image([0.18, 0.22, 0.2, 1], PLATE, sliced=True)],
                      "children": [
                          label("Title", "Dorian Vell - Mail", 52, (0, 300), (1000, 80), bold=True),
                          label("Mail", "From: Garage Door Service\nYour new remote code is 7391.\n"
                                        "The spare garage key is in the shed.", 36, (0, 60), (1100, 260)),
                      ]}
    icons = {"name": "Icons", "active": False, "components": [rect((0.5, 0.5), (0, 0), (10, 10))], "children": [
        {"name": "Tom", "components": [rect(), image(WHITE, ICON_STAND)]},
        {"name": "Father", "components": [rect(), image(WHITE, ICON_EYE)]}]}
    return popup("Computer", "Computer", "ComputerPopup", (1400, 860),
                 [login, desktop_tom, desktop_father, icons, close_button("./Popups/Computer")],
                 animation="MoveToUp",
                 extra={"_InputField": base + "/Login/Password", "_userNameText": base + "/Login/UserName",
                        "_userUIImage": base + "/Login/UserImage",
                        "_userIcons": [base + "/Icons/Tom", base + "/Icons/Father"],
                        "_passwordHint": base + "/Login/Hint", "_wrongPasswordObject": base + "/Login/Wrong",
                        "_computerMarlow": base + "/DesktopMarlow", "_computerFather": base + "/DesktopFather",
                        "_msgReady": base + "/DesktopMarlow/MsgReady",
                        "_msgSended": base + "/DesktopMarlow/MsgSended"})


def popups():
    P = "./Popups/"
    items = []
    items.append(popup("Pause", "Pause", "PausePopup", (760, 640), [
        title("PAUSED", 220),
        button("BtnResume", "RESUME", "ResumeButton", P + "Pause", (0, 70), (460, 110), AMBER, "Return,Escape", "Esc"),
        button("BtnSetting", "SETTINGS", "SettingButton", P + "Pause", (0, -60), (460, 100), SLATE, "S", "S"),
        # No key: leaving the run must not be one stray key (H is the hint in play) away.
        button("BtnHome", "HOME", "HomeButton", P + "Pause", (0, -180), (460, 100), SLATE),
    ]))
    items.append(popup("Setting", "Setting", "SettingPopup", (1100, 760), [
        title("SETTINGS", 300),
        slider("Sound", "SOUND", 200),
        slider("Music", "MUSIC", 120),
        label("GraphicCaption", "GRAPHICS", 34, (0, 45), (600, 50), bold=True),
        {"name": "Graphic", "components": [rect((0.5, 0.5), (0, 95), (900, 10))],
         "children": [graphic_option("Low", -280), graphic_option("Medium", 0), graphic_option("High", 280)]},
        label("LanguageCaption", "LANGUAGE", 34, (0, -105), (600, 50), bold=True),
        {"name": "Language", "components": [rect((0.5, 0.5), (0, -185), (1020, 100))],
         "children": [language_option(lang, -425 + 170 * i) for i, lang in enumerate(LANGUAGES)]},
        button("BtnDone", "DONE", "Hide", P + "Setting", (0, -300), (360, 96), AMBER, "Return", "Enter"),
        close_button(P + "Setting"),
    ] + settings_page_buttons(), animation="MoveToUp", extra={"_graphicContent": P + "Setting/Panel/Graphic",
                                                             "_languageContent": P + "Setting/Panel/Language",
                                                             "_soundSlider": P + "Setting/Panel/Sound",
                                                             "_musicSlider": P + "Setting/Panel/Music"}))
    items[-1]["children"] += settings_pages()
    items.append(popup("Defeat", "Defeat", "DefeatPopup", (900, 600), [
        title("CAUGHT!", 200, 80),
        label("Text", "They got you. Try again from where you were?", 36, (0, 90), (800, 60)),
        button("BtnReplay", "PLAY AGAIN", "OnReplayGame", P + "Defeat", (0, -40), (480, 120), AMBER, "Return",
               "Enter"),
        button("BtnHome", "HOME", "OnResetGame", P + "Defeat", (0, -180), (480, 100), SLATE, "Escape", "Esc"),
    ], shade=0.7))
    victory_title = title("YOU ESCAPED!", 170, 80)
    victory_title["components"].append({"type": "DWAnimation", "dWAnimtionTypes": ["Scale"]})
    items.append(popup("Victory", "Victory", "VictoryPopup", (900, 560), [
        victory_title,
        label("Text", "Tom is out of the house. Well played!", 38, (0, 60), (800, 60)),
        button("BtnHome", "HOME", "OnResetGame", P + "Victory", (0, -120), (480, 120), AMBER, "Return", "Enter"),
    ], shade=0.7))
    diff_modes = []
    for i, mode in enumerate(["Easy", "Normal", "Hard"]):
        diff_modes.append(button(mode, mode.upper(), "Mode", P + "Difficulty", (-300 + 300 * i, 0), (270, 100),
                                 WHITE, argument=mode, caption_color="#1A1D24", key="Alpha%d" % (i + 1),
                                 key_tag=str(i + 1)))
    items.append(popup("Difficulty", "Difficulty", "DiffcultyPopup", (1100, 760), [
        title("TOO HARD?", 300),
        label("Text", "You were caught five times. Pick a mode:", 36, (0, 200), (1000, 60)),
        {"name": "Modes", "components": [rect((0.5, 0.5), (0, 90), (1000, 120))], "children": diff_modes},
        label("Info", "", 32, (0, -50), (1000, 120)),
        button("BtnPlay", "PLAY", "Play", P + "Difficulty", (-200, -250), (360, 110), AMBER, "Return", "Enter"),
        button("BtnKeep", "KEEP MODE", "NoChange", P + "Difficulty", (200, -250), (360, 110), SLATE, "Escape", "Esc"),
    ], extra={"modes": [P + "Difficulty/Panel/Modes/Easy", P + "Difficulty/Panel/Modes/Normal",
                        P + "Difficulty/Panel/Modes/Hard"], "_infoMode": P + "Difficulty/Panel/Info"}))
    items.append(computer_popup())
    items.append(popup("Map", "Map", "MapPopup", (1000, 1000), [
        {"name": "Picture", "components": [rect((0.5, 0.5), (0, 0), (940, 940)),
                                           {"type": "Image", "color": WHITE, "sprite": {"texture": "Minimap"}}]},
        close_button(P + "Map"),
    ], animation="MoveToRight"))
    items.append(popup("Rate", "Rate", "RatePopup", (900, 520), [
        title("ENJOYING SNEAKOUT?", 160, 60),
        label("Text", "A rating helps us make more escapes.", 36, (0, 50), (800, 60)),
        button("BtnRate", "RATE", "Rate", P + "Rate", (0, -120), (420, 110), AMBER, "Return", "Enter"),
        close_button(P + "Rate"),
    ]))
    items.append(popup("Continue", "ContinuteGame", "ContinuteGamePopup", (900, 560), [
        title("CONTINUE?", 180),
        label("Text", "You have a saved run in this mode.", 36, (0, 70), (800, 60)),
        button("BtnContinue", "CONTINUE", "BtnContinute", P + "Continue", (-200, -110), (360, 110), AMBER,
               "Return", "Enter"),
        button("BtnNew", "NEW GAME", "BtnCreateGame", P + "Continue", (200, -110), (360, 110), SLATE, "N", "N"),
        close_button(P + "Continue"),
    ]))
    items.append(popup("Notification", "Notification", "NotificationPopup", (900, 480), [
        label("Text", "", 38, (0, 90), (800, 160)),
        button("BtnOne", "OK", "BtnOne", P + "Notification", (-200, -120), (340, 100), AMBER, "Return", "Enter"),
        button("BtnTwo", "CANCEL", "BtnTwo", P + "Notification", (200, -120), (340, 100), SLATE, "Escape", "Esc"),
    ], animation="None"))
    items.append(popup("Offer", "Offer", "OfferPopup", (900, 560), [
        title("NEED A DISTRACTION?", 180, 56),
        label("Text", "We can keep a parent busy for a while.", 36, (0, 80), (800, 60)),
        {"name": "DoorBell", "active": False, "components": [rect((0.5, 0.5), (0, -10), (90, 90)),
                                                             image(WHITE, ICON_HINT)]},
        {"name": "Pizza", "active": False, "components": [rect((0.5, 0.5), (0, -10), (90, 90)),
                                                          image(WHITE, ICON_MAP)]},
        button("BtnAccept", "ACCEPT", "Offer", P + "Offer", (0, -150), (420, 110), AMBER, "Return", "Enter"),
        close_button(P + "Offer"),
    ], extra={"dataImages": [P + "Offer/Panel/DoorBell", P + "Offer/Panel/Pizza"]}))
    return items


def screens():
    popup_list = popups()
    return {
        "name": "Screens",
        "components": [
            {"type": "Canvas", "sortingOrder": 20},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080],
             "matchWidthOrHeight": 0.5},
            {"type": "PopupUICanvas", "_popupCanvas": ["./Popups/" + p["name"] for p in popup_list]},
        ],
        "children": [
            home_screen(),
            {"name": "Popups", "components": [rect(stretch=True)], "children": popup_list},
        ]}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = os.path.join(root, "assets", "templates", "screens.json")
    text_out = json.dumps(screens(), indent=1) + "\n"
    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        with open(out) as f:
            sys.exit(0 if f.read() == text_out else 1)
    with open(out, "w") as f:
        f.write(text_out)


if __name__ == "__main__":
    main()
