#!/usr/bin/env python3
"""The chat window's packaged content holds together: what make_chat_window.py
writes today is what content/ carries, every sprite the layout names is in
its atlas, every resource-map entry names an atlas (and a sprite of it) or
"Empty", the inline-emoji table names sprites of its asset, and the language
file has the chat's texts. Arguments: the repository's root."""
import filecmp, json, os, re, subprocess, sys, tempfile

root = sys.argv[1]
content = os.path.join(root, "content")
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def load(rel):
    with open(os.path.join(content, rel)) as f:
        return json.load(f)


def atlas_sprites(name):
    path = os.path.join(content, "Assets", f"{name}.atlas.json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return set(json.load(f)["sprites"])


# The generator's output, written afresh, matches the checked-in content.
with tempfile.TemporaryDirectory() as out:
    subprocess.run([sys.executable, os.path.join(root, "tools/contentpack/make_chat_window.py"), out], check=True)
    made = 0
    for base, _, files in os.walk(out):
        for f in files:
            rel = os.path.relpath(os.path.join(base, f), out)
            made += 1
            if not os.path.exists(os.path.join(content, rel)):
                fail(f"{rel}: made by the generator, missing from content/")
            elif not filecmp.cmp(os.path.join(base, f), os.path.join(content, rel), shallow=False):
                fail(f"{rel}: differs from what the generator makes")
    if made < 10:
        fail(f"the generator wrote only {made} files")

# Every sprite the layout names, in its atlas.
layout = load("Assets/UI/chat_window.prefab.json")
named = set()


def walk(node):
    if isinstance(node, dict):
        for k, v in node.items():
            if k == "sprite" and isinstance(v, str):
                named.add(v)
            walk(v)
    elif isinstance(node, list):
        for v in node:
            walk(v)


walk(layout)
if not named:
    fail("the layout names no sprite")
for ref in sorted(named):
    m = re.fullmatch(r"(Atlas/[A-Za-z0-9_]+)\[([A-Za-z0-9_]+)\]", ref)
    if not m:
        if not os.path.exists(os.path.join(content, "Resources", ref + ".png")):
            fail(f"layout sprite {ref}: neither an atlas sprite nor a built-in picture")
        continue
    sprites = atlas_sprites(m.group(1))
    if sprites is None:
        fail(f"layout sprite {ref}: no atlas {m.group(1)}")
    elif m.group(2) not in sprites:
        fail(f"layout sprite {ref}: not in its atlas")
for dep in layout.get("dependencies", []):
    if atlas_sprites(dep) is None and not os.path.exists(os.path.join(content, "Assets", dep + ".richsprites.json")):
        fail(f"layout dependency {dep}: no such asset")

# Every resource-map entry resolves.
resource_map = load("Config/ResourceMap.json")
for category in ("Avatar", "Emoji", "GuildHead", "Common"):
    if category not in resource_map:
        fail(f"resource map: no {category}")
for category, entries in resource_map.items():
    for key, value in entries.items():
        if value == "Empty":
            continue
        m = re.fullmatch(r"([A-Za-z0-9_]+)(?:\[([A-Za-z0-9_]+)\])?", value)
        sprites = atlas_sprites("Atlas/" + m.group(1)) if m else None
        if sprites is None:
            fail(f"resource map {category}.{key} = {value}: no such atlas")
        elif m.group(2) and m.group(2) not in sprites:
            fail(f"resource map {category}.{key} = {value}: not in its atlas")
for emoji_atlas in ("0", "2"):
    if emoji_atlas not in resource_map.get("Common", {}):
        fail(f"resource map: no emoji atlas {emoji_atlas}")

# The inline emoji: the table's names are sprites of the asset.
rich = load("Assets/Atlas/emoji_text.richsprites.json")
if not rich.get("table"):
    fail("inline emoji: an empty table")
for n in rich.get("table", []):
    if n not in rich["sprites"]:
        fail(f"inline emoji {n}: not among the asset's sprites")

# The chat's texts the window shows, in the language file.
# (The language file has a layout of its own: rows of {"key":"text"}.)
with open(os.path.join(content, "Config/Language_en.json")) as f:
    language = f.read()
for key in ("PellixChat00053", "PellixChat00194", "PellixChat00081", "PellixChat00067", "PellixChat00237",
            "GUILD_RED_PACKET_NAME", "CHAT_AT_ME", "CHAT_PASTE", "LAND_LORD_HELP_GO"):
    if '{"' + key + '":' not in language:
        fail(f"language file: no {key}")

print(f"{len(named)} layout sprites, {sum(len(v) for v in resource_map.values())} map entries checked")
sys.exit(1 if failures else 0)
