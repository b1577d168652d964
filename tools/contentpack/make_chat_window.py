#!/usr/bin/env python3
"""Writes the chat window's packaged content: the window template
(content/Assets/UI/chat_window.prefab.json, the layout contract of the
window controller), the chat atlas and the emoji atlases with their
pictures, the rich-text sprite asset of inline emoji, the built-in sprites
the panels load by path (content/Resources/SpritesNew) and the chat's
resource map (content/Config/ResourceMap.json). Run from the repository's
root with the content folder as its argument; the output is deterministic."""
import json, os, struct, sys, zlib

CANVAS_W, CANVAS_H = 750, 1334
ROW_W = 683
ATLAS = "Atlas/chat"
EMOJI_TEXT = "Atlas/emoji_text"
TEXT_EMOJI = [f"emoji_icon_{k}" for k in range(12)]
BIG_EMOJI = [f"emoji_icon_{k}" for k in range(124, 132)]
SPINE_NAMES = ["spine_wave", "spine_laugh", "spine_cry", "spine_dance"]
LANGUAGES = ["EN", "ZH_CN", "FR", "DE", "PT", "RU"]
CHAT_SPRITES = ["bubble", "bubble_self", "avatar_1", "avatar_2", "avatar_3", "avatar_frame_1", "guild_icon",
                "guild_sub", "red_packet_open", "red_packet_close", "reward", "send", "emoji_button", "loading",
                "failed", "tab", "back_down", "panel", "dot_red", "dot_green", "toggle", "broadcast_guide",
                "broadcast_world", "invite", "option", "tip"]
BUILT_IN = ["chat_bg_checked", "chat_bg_default", "chat_icon_worldchannelchecked", "chat_icon_worldchanneldefault",
            "chat_icon_localchannelchecked", "chat_icon_localchannelmoren", "chat_emojichecked",
            "chat_emojidefault", "guild_sharedlinks"]


# Pictures: each sprite an 8 x 8 cell of its own colour.
def png(path, w, h, colour):
    rows = b"".join(b"\x00" + b"".join(bytes(colour(x, y)) for x in range(w)) for y in range(h))

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) \
        + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def sheet(path, names, cell):
    cols = 8
    rows = (len(names) + cols - 1) // cols
    png(path, cols * cell, rows * cell,
        lambda x, y: ((x // cell * 37 + y // cell * 71) & 255, (x // cell * 91 + 40) & 255,
                      (y // cell * 53 + 90) & 255, 255))
    out = {}
    for i, n in enumerate(names):
        # Rectangles count from the bottom-left corner of the picture.
        out[n] = [i % cols * cell, (rows - 1 - i // cols) * cell, cell, cell]
    return out


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1, sort_keys=False)
        f.write("\n")


# Template nodes.
def rt(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), size=(100, 100), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch(size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5)):
    return rt((0, 0), (1, 1), pivot, size, pos)


def node(name, rect, comps=(), children=(), active=True):
    n = {"name": name, "layer": 5, "components": [rect] + list(comps)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def image(sprite=None, colour=None, ray=True):
    c = {"type": "Image", "raycastTarget": ray}
    if sprite:
        c["sprite"] = f"{ATLAS}[{sprite}]"
    if colour:
        c["color"] = colour
    return c


def label(text="", size=24, align="UpperLeft", ray=False, emoji=False, overflow=None, colour=None):
    c = {"type": "RichText", "text": text, "fontSize": size, "alignment": align, "raycastTarget": ray}
    if emoji:
        c["spriteAsset"] = EMOJI_TEXT
    if overflow:
        c["horizontalOverflow"] = overflow
    if colour:
        c["color"] = colour
    return c


def top_left(size, pos=(0, 0)):
    return rt((0, 1), (0, 1), (0, 1), size, pos)


def top_right(size, pos=(0, 0)):
    return rt((1, 1), (1, 1), (1, 1), size, pos)


def invite_card(name, new):
    children = [node("Bg", stretch(), [image("invite")]),
                node("GuildName", top_left((300, 36), (20, -20)), [label("", 26)]),
                node("CheckDetail", rt((1, 0), (1, 0), (1, 0), (160, 30), (-20, 20)), [label("", 20, "MiddleRight")]),
                node("GuildInfo", top_left((440, 120), (20, -70)), [label("", 22, emoji=True), {"type": "LinkOpen"}])]
    if new:
        children += [node("RecruitContent", top_left((440, 40), (20, -200)), [label("", 22)]),
                     node("GuildIcon", top_right((80, 80), (-20, -20)), [image("guild_icon")],
                          [node("SubIcon", rt(size=(40, 40)), [image("guild_sub")])]),
                     node("Member", top_left((200, 30), (20, -250)), [],
                          [node("Count", stretch(), [label("", 20)])])]
    return node(name, top_left((480, 340 if new else 300)), [], children)


def side(name, own):
    corner = top_right if own else top_left
    sx = -1 if own else 1
    avatar = node("Avatar", rt((1, 1) if own else (0, 1), None, (0.5, 0.5), (90, 90), (sx * 60, -55)), [], [
        node("AvatarIcon", rt(size=(80, 80)), [{"type": "CircleImage", "sprite": f"{ATLAS}[avatar_1]"}]),
        node("AvatarFrame", rt(size=(90, 90)), [image(colour=[1, 1, 1, 0])])])
    user = node("User", corner((ROW_W, 150)), [], [
        avatar, node("Name", corner((400, 30), (sx * 120, -5)), [label("", 22, "UpperRight" if own else "UpperLeft")])])
    bubble = node("BubbleFrame", corner((400, 75)), [image("bubble_self" if own else "bubble")],
                  [node("Content", stretch((-20, -20)), [label("", 28, emoji=True)])])
    message_children = [
        bubble,
        node("BigEmoji", corner((200, 200)), [image(ray=False)], active=False),
        node("Spine", corner((200, 160)), [{"type": "ChatSkeletonGraphic", "raycastTarget": False,
                                            "animationNames": SPINE_NAMES}], active=False),
        invite_card("GuildInvite", False), invite_card("GuildInviteNew", True)]
    if not own:
        message_children.append(node("BubbleFrameTrans", corner((400, 75), (0, -85)), [image("bubble")],
                                     [node("Content", stretch((-20, -20)), [label("", 24)])], active=False))
    children = [user, node("Message", corner((400, 75), (sx * 120, -40)), [], message_children)]
    if own:
        children.append(node("SendState", rt((0.5, 1), None, (1, 0.5), (36, 36), (-218, -3.6)),
                             [{"type": "ChatAnimator",
                               "states": [{"name": "chat_send_loading", "length": 1, "loop": True}]}],
                             [node("Loading", stretch(), [image("loading", ray=False)]),
                              node("Failed", stretch(), [image("failed")], active=False)]))
    return node(name, corner((ROW_W, 150)), [], children, active=False)


def message_item():
    return node("MessageItem", top_left((ROW_W, 150)), [
        {"type": "MessageItemShow", "MessageContentItems": [
            {"type": "LandRescue", "useBaseTextContent": True, "tmp": "Templates/LandRescue"},
            {"type": "GuildRedPacket", "useBaseTextContent": False, "tmp": "Templates/GuildRedPacket"}]}], [
        side("Left", False), side("Right", True),
        node("Timestamp", stretch(), [], [
            node("Bg", rt(size=(200, 40)), [image("panel", ray=False)]),
            node("Time", rt(size=(400, 40)), [label("", 20, "MiddleCenter")])], active=False),
        node("Broadcast", stretch((-40, 0)), [], [
            node("Bg", stretch(), [], [node("Guide", stretch(), [image("broadcast_guide", ray=False)]),
                                       node("World", stretch(), [image("broadcast_world", ray=False)])]),
            node("Mask", stretch((-40, 0)), [image("panel", ray=False), {"type": "Mask", "showMaskGraphic": False}], [
                node("Text1", rt((0, 0.5), None, (0, 0.5), (603, 40)),
                     [label("", 24, "MiddleLeft", ray=True, overflow="Overflow"), {"type": "LinkOpen"}]),
                node("Text2", rt((0, 0.5), None, (0, 0.5), (603, 40)),
                     [label("", 24, "MiddleLeft", overflow="Overflow")])])], active=False)], active=False)


def channel_item():
    dot = lambda name, sprite: node(name, rt((0, 0.5), None, (0.5, 0.5), (34, 34), (95, 35)), [image(sprite, ray=False)],
                                    [node("Count", stretch(), [label("", 18, "MiddleCenter")])], active=False)
    main = node("Main", rt((0, 0.5), None, (0, 0.5), (513, 120)), [image("panel")], [
        node("ChannelIcon", rt((0, 0.5), None, (0.5, 0.5), (80, 80), (60, 0)),
             [{"type": "CircleImage", "raycastTarget": False}],
             [node("Switch", rt((1, 0), None, (1, 0), (30, 30)), [image("toggle")], active=False)]),
        node("GuildIcon", rt((0, 0.5), None, (0.5, 0.5), (80, 80), (60, 0)), [image("guild_icon", ray=False)],
             [node("SubIcon", rt(size=(40, 40)), [image("guild_sub", ray=False)])], active=False),
        node("ChannelInfo", rt((0, 0), (1, 1), (0, 0.5), (-130, -20), (115, 0)), [], [
            node("Name", rt((0, 1), (1, 1), (0, 1), (-90, 40)), [label("", 28)]),
            node("LastMessage", rt((0, 0), (1, 0), (0, 0), (0, 40)), [label("", 22, emoji=True)]),
            node("Time", rt((1, 1), None, (1, 1), (90, 40)), [label("", 20, "UpperRight")])]),
        dot("RedDot", "dot_red"), dot("GreenDot", "dot_green"),
        node("AtMe", rt((1, 0), None, (1, 0), (120, 30), (-10, 10)), [], [
            node("AtMeText", stretch(), [label("", 18, "MiddleRight")])], active=False)])
    option = node("Option", rt((0, 0.5), None, (0, 0.5), (513, 120)), [], [
        node("Delete", rt((0, 0.5), None, (1, 0.5), (100, 120)), [image("failed")])])
    return node("ChannelItem", top_left((513, 120)), [{"type": "ChannelItemShow", "maxOffset": 100}],
                [option, main], active=False)


def option_panel():
    def bg(name):
        return node(name, stretch(), [image("option")], [
            node("Translate", rt((0, 0), (0.5, 1), (0.5, 0.5), (0, 0)), [image("option")],
                 [node("Text", stretch(), [label("Translate", 22, "MiddleCenter")])]),
            node("Copy", rt((0.5, 0), (1, 1), (0.5, 0.5), (0, 0)), [image("option")],
                 [node("Text", stretch(), [label("Copy", 22, "MiddleCenter")])])])
    return node("OptionPanel", rt((0, 0), None, (0.5, 0), (240, 80)), [{"type": "OptionPanel"}],
                [bg("BgUp"), bg("BgDown")], active=False)


def lang_option():
    group = "Templates/LangOption/Main/LangPanel"
    toggles = [node(code, top_left((460, 70)), [image("toggle"), {"type": "Toggle", "group": group}],
                    [node("Label", stretch(), [label(code, 26, "MiddleCenter")])]) for code in LANGUAGES]
    return node("LangOption", stretch(), [{"type": "LanguagePanel"}], [
        node("Bg", stretch(), [image(colour=[0, 0, 0, 0.5])]),
        node("Main", rt(size=(500, 640)), [image("panel")], [
            node("Title", top_left((500, 80)), [label("", 30, "MiddleCenter")],
                 [node("Close", rt((1, 0.5), None, (1, 0.5), (60, 60), (-10, 0)), [image("failed")])]),
            node("LangPanel", rt((0.5, 1), None, (0.5, 1), (460, 460), (0, -90)),
                 [{"type": "ToggleGroup"}, {"type": "VerticalLayoutGroup", "spacing": 6}], toggles),
            node("Submit", rt((0.5, 0), None, (0.5, 0), (200, 70), (0, 20)), [image("send")],
                 [node("Text", stretch(), [label("OK", 26, "MiddleCenter")])])])], active=False)


def templates():
    return node("Templates", stretch(), [], [
        message_item(), channel_item(),
        node("EmojiCell", top_left((60, 60)), [image()], active=False),
        node("SpineCell", top_left((60, 60)), [{"type": "ChatSkeletonGraphic", "animationNames": SPINE_NAMES}],
             [node("RayCheck", stretch(), [{"type": "NoDrawRayCast"}])], active=False),
        option_panel(), lang_option(),
        node("InputPaste", rt((0, 0), None, (0, 0), (160, 70)), [], [
            node("Paste", stretch(), [image("option")], [node("Text", stretch(), [label("Paste", 24, "MiddleCenter")])])],
             active=False),
        node("Tip", rt(size=(560, 60)), [{"type": "CanvasGroup", "blocksRaycasts": False}, {"type": "Tip"}], [
            node("Bg", stretch(), [image("tip", ray=False)]),
            node("Text", stretch(), [label("", 24, "MiddleCenter")])], active=False),
        node("LandRescue", top_left((400, 75)), [{"type": "LandRescueShow"}], [
            node("Rescue", top_left((200, 36)), [label("", 22, "MiddleLeft", ray=True)])], active=False),
        node("GuildRedPacket", top_left((240, 300)), [
            {"type": "GuildRedPacket", "BgOpen": "Templates/GuildRedPacket/BgOpen",
             "BgClose": "Templates/GuildRedPacket/BgClose", "GetReward": "Templates/GuildRedPacket/GetReward"},
            {"type": "ChatAnimator", "states": [{"name": "chat__ui_chat_new_GuildRedPacket_open", "length": 0.6,
                                                 "events": [{"time": 0.3, "function": "ShowOpenFx"}]}]}], [
            node("BgClose", top_left((240, 220)), [image("red_packet_close", ray=False)]),
            node("BgOpen", top_left((240, 220)), [image("red_packet_open", ray=False)], active=False),
            node("GetReward", rt((0.5, 0), None, (0.5, 0), (160, 60), (0, 10)), [image("reward")])], active=False),
    ], active=False)


def input_area():
    base = "Main/Chat/InputArea"
    tabs = [node(f"Tab{i}", top_left((92, 74)), [image("tab")]) for i in range(3)]
    return node("InputArea", rt((0, 0), (1, 0), (0.5, 0), (0, 130)), [
        {"type": "CanvasGroup"},
        {"type": "InputArea", "emojiTmp": "Templates/EmojiCell", "spineTmp": "Templates/SpineCell",
         "emojiContent": f"{base}/EmojiPanel/Scroll/Viewport/Content",
         "emojiTypeList": f"{base}/EmojiPanel/EmojiTypeList"}], [
        node("Bg", rt((0, 0), (1, 0), (0.5, 0), (0, 130)), [image("panel")]),
        node("InputField", rt((0, 0), (1, 0), (0.5, 0), (-260, 70), (-40, 30)), [
            image("panel"),
            {"type": "KInputField", "textComponent": f"{base}/InputField/TextArea/Text",
             "placeholder": f"{base}/InputField/Placeholder", "multiLine": True}], [
            node("TextArea", stretch((-20, -10)), [], [
                node("Text", stretch(), [label("", 28, emoji=True)]),
                node("Caret", top_left((2, 30)), [image(ray=False)])]),
            node("Placeholder", stretch((-20, -10)), [label("", 26, colour=[0.6, 0.6, 0.6, 1])])]),
        node("SendBtn", rt((1, 0), None, (1, 0), (120, 70), (-20, 30)), [image("send")],
             [node("Text", stretch(), [label("Send", 26, "MiddleCenter")])]),
        node("EmojiIcon", rt((1, 0), None, (1, 0), (70, 70), (-150, 30)), [image("emoji_button")]),
        node("EmojiPanel", rt((0, 0), (1, 0), (0.5, 1), (0, 250)), [image("panel")], [
            node("EmojiTypeList", rt((0, 0), (1, 0), (0.5, 1), (0, 80)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 8, "padding": [20, 20, 3, 3]}], tabs),
            node("Scroll", stretch(), [], [node("Viewport", stretch(), [], [
                node("Content", rt((0, 1), (1, 1), (0.5, 1), (0, 250)),
                     [{"type": "GridLayoutGroup", "cellSize": [60, 60], "spacing": [16, 20]}])])])], active=False)])


def chat_half():
    panel = "Main/Chat/ContentArea/MessagePanel"
    return node("Chat", stretch(), [], [
        node("Title", rt((0, 1), (1, 1), (0.5, 1), (0, 100)), [image("panel"), {"type": "TitleArea"}], [
            node("ToggleIcon", rt((0, 0.5), None, (0.5, 0.5), (80, 80), (60, 0)), [image("toggle")]),
            node("ChannelName", rt(size=(420, 60)), [label("", 32, "MiddleCenter")])]),
        node("ContentArea", rt((0, 0), (1, 1), (0.5, 1), (0, -230), (0, -100)), [{"type": "NoDrawRayCast"}], [
            node("MessagePanel", stretch(), [
                {"type": "NoDrawRayCast"},
                {"type": "KScrollRect", "horizontal": False, "vertical": True, "movementType": "Clamped",
                 "content": f"{panel}/Viewport/Content", "viewport": f"{panel}/Viewport",
                 "verticalScrollbar": f"{panel}/Scrollbar Vertical"},
                {"type": "ChatScrollShow", "messageEleTmp": "Templates/MessageItem"}], [
                node("Viewport", stretch(), [image(ray=False), {"type": "Mask", "showMaskGraphic": False}], [
                    node("Content", rt((0, 1), (1, 1), (0, 0), (0, 0)), [
                        {"type": "CanvasGroup"},
                        {"type": "VerticalLayoutGroup", "padding": [20, 20, 10, 10], "spacing": 10}])]),
                node("Scrollbar Vertical", rt((1, 0), (1, 1), (1, 0.5), (8, 0)),
                     [image("panel", ray=False), {"type": "Scrollbar", "direction": "BottomToTop", "size": 0.2}]),
                node("BackDown", rt((1, 0), None, (1, 0), (80, 80), (-20, 20)), [image("back_down")], active=False)])]),
        input_area(),
        node("TestButton", top_left((100, 60)), [image()], active=False),
        node("TestButton2", top_left((100, 60), (110, 0)), [image()], active=False)])


def channel_half():
    panel = "Main/Channel/ChannelList"
    return node("Channel", rt((0, 0), (0, 1), (1, 0.5), (513, 0)), [image("panel")], [
        node("ChannelList", stretch(), [
            {"type": "NoDrawRayCast"},
            {"type": "KScrollRect", "horizontal": False, "vertical": True, "movementType": "Clamped",
             "content": f"{panel}/Viewport/Content", "viewport": f"{panel}/Viewport"},
            {"type": "ChannelScrollShow", "ChannelItemTmp": "Templates/ChannelItem"}], [
            node("Viewport", stretch(), [], [
                node("Content", rt((0, 1), (1, 1), (0.5, 1), (0, 1300)),
                     [{"type": "VerticalLayoutGroup", "spacing": 4, "padding": [0, 0, 4, 4]}])])])])


def window():
    return {
        "name": "chat_window", "layer": 5, "dependencies": [ATLAS, EMOJI_TEXT],
        "components": [
            stretch(), {"type": "Canvas"}, {"type": "GraphicRaycaster"},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
             "referenceResolution": [CANVAS_W, CANVAS_H], "matchWidthOrHeight": 0},
            {"type": "MainWindowController",
             "chatScrollView": "Main/Chat/ContentArea/MessagePanel", "channelScrollView": "Main/Channel/ChannelList",
             "chatTouchRecv": "Main/Chat/ContentArea/MessagePanel", "channelTouchRecv": "Main/Channel/ChannelList",
             "pressPanelTmp": "Templates/OptionPanel", "LangOption": "Templates/LangOption",
             "InputPaste": "Templates/InputPaste", "Tip": "Templates/Tip", "dragAniMoveSpeed": 10}],
        "children": [
            node("Main", stretch(), [], [
                chat_half(), channel_half(),
                node("Float", stretch(), [{"type": "NoDrawRayCast", "raycastTarget": False}]),
                node("ObjPool", stretch())]),
            templates()]}


def resource_map():
    return {
        "Avatar": {f"avatar_{i}": f"chat[avatar_{i}]" for i in range(1, 4)},
        "Emoji": {n: f"emoji_2[{n}]" for n in BIG_EMOJI},
        "GuildHead": {"guild_7": "chat[guild_icon]", "guild_sub_1": "chat[guild_sub]"},
        "Common": {"0": "emoji_0", "2": "emoji_2", "avatar_frame_1": "chat[avatar_frame_1]",
                   "avatar_frame_fx_1": "Empty", "GuildRedPacketCloseFx": "Empty",
                   "GuildRedPacketOpenFx": "Empty", "GuildInviteTextMat": "Empty"}}


def main(content):
    assets = f"{content}/Assets"
    write(f"{assets}/UI/chat_window.prefab.json", window())
    write(f"{assets}/Atlas/chat.atlas.json", {"texture": "chat.png",
                                              "sprites": sheet(f"{assets}/Atlas/chat.png", CHAT_SPRITES, 8)})
    emoji0 = sheet(f"{assets}/Atlas/emoji_0.png", TEXT_EMOJI, 16)
    write(f"{assets}/Atlas/emoji_0.atlas.json", {"texture": "emoji_0.png", "sprites": emoji0})
    write(f"{assets}/Atlas/emoji_text.richsprites.json",
          {"texture": "emoji_0.png", "sprites": emoji0, "table": TEXT_EMOJI})
    write(f"{assets}/Atlas/emoji_2.atlas.json", {"texture": "emoji_2.png",
                                                 "sprites": sheet(f"{assets}/Atlas/emoji_2.png", BIG_EMOJI, 32)})
    for i, n in enumerate(BUILT_IN):
        png(f"{content}/Resources/SpritesNew/{n}.png", 4, 4, lambda x, y, i=i: (i * 25 & 255, 120, 200, 255))
    write(f"{content}/Config/ResourceMap.json", resource_map())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content")
