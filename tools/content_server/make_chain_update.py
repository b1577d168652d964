#!/usr/bin/env python3
"""Writes the sources of the content update that the local CDN offers the
start-up chain; the build packs them with the client's own tools.

  make_chain_update.py <content source folder> <out>

  <out>/Assets   the packaged assets again, plus remote folders the update adds:
                 Others (the address map the asset layer loads at its start),
                 Scenery, Maps, Music and Video (downloaded as groups A1, A2, B),
                 Extra (group C, left for later); pack.json names them remote
  <out>/Lua      the packaged scripts, with Main.lua ending in a line that shows
                 the update's scripts are the ones running (plain text: the
                 build scrambles them as it does the packaged ones)
  <out>/Config   the asset layer's group list "AddressableSystemConfig"; the
                 build adds the table files the package carries
"""
import json, os, random, shutil, sys

src, out = sys.argv[1], sys.argv[2]
UPDATE = "43"


def write(rel, data, mode="w"):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, mode) as f:
        f.write(data)


shutil.rmtree(out, ignore_errors=True)
shutil.copytree(os.path.join(src, "Assets"), os.path.join(out, "Assets"))
shutil.copytree(os.path.join(src, "Lua"), os.path.join(out, "Lua"))

rng = random.Random(23)
write("Assets/Others/AddressMap27160.txt", "{}")
for folder, files, size in (("Scenery", 3, 96 << 10), ("Maps", 2, 128 << 10), ("Music", 2, 80 << 10),
                            ("Extra", 1, 64 << 10)):
    for i in range(files):
        write(f"Assets/{folder}/part{i}.bytes", bytes(rng.getrandbits(8) for _ in range(size)), "wb")
write("Assets/Video/intro.video.json", json.dumps({"length": 2.5, "width": 640, "height": 360, "frameRate": 30}))
pack = json.load(open(os.path.join(src, "Assets", "pack.json")))
pack["version"] = UPDATE
pack["bundles"] = {f: {"remote": True} for f in ("Others", "Scenery", "Maps", "Music", "Video", "Extra")}
write("Assets/pack.json", json.dumps(pack, indent=1))

main = open(os.path.join(src, "Lua", "Main.lua"), encoding="utf-8").read()
write("Lua/Main.lua", main.rstrip("\n") + "\n\n-- Added by the content update the local CDN serves.\n"
      f'print("Main.lua: the updated scripts run (content update {UPDATE})")\n')

write("Config/AddressableSystemConfig", json.dumps({
    "FetchInfoDictionary": {"A1": ["Scenery", "Video/intro"], "A2": ["Maps"], "B": ["Music"], "C": ["Extra"]},
    "MeanwhileDownloadCount": 2, "ResVersion": UPDATE}, indent=1))
