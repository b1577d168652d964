#!/usr/bin/env python3
"""Writes the content packer's test sources: two versions of a small game's
assets (templates, an atlas, a texture, a sound), with real PNG and WAV bytes
made here rather than by the client's own code, and loose pictures (cube
maps) for tests that pack sources of their own."""
import json, os, struct, sys, zlib, wave

def png(path, w, h, seed):
    rows = b"".join(b"\x00" + bytes(((x * 40 + seed) & 255, (y * 60) & 255, seed & 255, 255)[c]
                                    for x in range(w) for c in range(4)) for y in range(h))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) \
        + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    open(path, "wb").write(data)

def wav(path, frames, rate=8000):
    with wave.open(path, "wb") as f:
        f.setnchannels(1); f.setsampwidth(2); f.setframerate(rate)
        f.writeframes(b"".join(struct.pack("<h", (i * 997) % 20000 - 10000) for i in range(frames)))

def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if isinstance(obj, str): f.write(obj)
        else: json.dump(obj, f)

def version(root, n):
    write(f"{root}/UI/login.prefab.json", {"name": "login", "dependencies": ["Atlas/common"],
          "children": [{"name": "btn" if n == 1 else "btn_v2"}, {"name": "title", "layer": 5}]})
    write(f"{root}/UI/com0__ui_waiting_resource_not_ready.prefab.json", {"name": "waiting"})
    os.makedirs(f"{root}/Atlas", exist_ok=True)
    png(f"{root}/Atlas/common.png", 8, 4, 10 * n)
    write(f"{root}/Atlas/common.atlas.json", {"texture": "common.png",
          "sprites": {"icon": [0, 0, 4, 4], "frame": [4, 0, 4, 4]}})
    os.makedirs(f"{root}/Texture", exist_ok=True)
    png(f"{root}/Texture/bg.png", 16, 8, 3 * n)
    os.makedirs(f"{root}/Sound", exist_ok=True)
    wav(f"{root}/Sound/click.wav", 800 * n)
    write(f"{root}/Character/hero.prefab.json", {"name": "hero", "children": [{"name": "body"}] * n})
    write(f"{root}/Material/gray.mat.json", {"shader": "UI/Gray", "floats": {"_Amount": 0.5}})
    write(f"{root}/Video/intro.video.json", {"length": 3.5, "width": 640, "height": 360, "frameRate": 30})
    write(f"{root}/Others/AddressMap27160.json", {"UI/old_login": "UI/login"})
    write(f"{root}/pack.json", {"id": "main", "version": str(n),
          "bundles": {"Character": {"remote": True, "labels": ["B"]}, "UI": {"labels": ["A1"]}}})

def legacy(root):
    """The older bundle path's sources (zq_contentpack --legacy): one folder per
    bundle <folder>/<name>/, dependencies in legacy.json."""
    write(f"{root}/ui/login/login.prefab.json", {"name": "login", "children": [{"name": "btn"}]})
    write(f"{root}/prefab/panel/panel.prefab.json", {"name": "panel"})
    os.makedirs(f"{root}/texture/bg", exist_ok=True)
    png(f"{root}/texture/bg/bg.png", 16, 8, 5)
    # Only a ".jpg" entry: the loader tries ".png" first. stb reads the bytes by their content.
    os.makedirs(f"{root}/texture/photo", exist_ok=True)
    png(f"{root}/texture/photo/photo.jpg", 4, 4, 9)
    os.makedirs(f"{root}/atlas/common", exist_ok=True)
    png(f"{root}/atlas/common/common.png", 8, 4, 11)
    write(f"{root}/atlas/common/common.atlas.json", {"texture": "common.png", "sprites": {"icon": [0, 0, 4, 4]}})
    os.makedirs(f"{root}/sound/click", exist_ok=True)
    wav(f"{root}/sound/click/click.wav", 400)
    write(f"{root}/scene/town/town.scene.json", {"name": "town", "children": [{"name": "square"}, {"name": "gate"}]})
    write(f"{root}/deps/common/shared.txt", "shared")
    write(f"{root}/shader/shader/shaders.txt", "shaders")
    write(f"{root}/legacy.json", {"dependencies": {
        "ui/login.ab": ["deps/common.ab", "shader/shader.ab"],
        "scene/town.ab": ["deps/common.ab"],
        "prefab/panel.ab": []}})

if __name__ == "__main__":
    out = sys.argv[1]
    version(f"{out}/v1", 1)
    version(f"{out}/v2", 2)
    legacy(f"{out}/legacy")
    # Loose pictures for tests that pack their own sources: cube maps are
    # strips of six squares.
    os.makedirs(f"{out}/loose", exist_ok=True)
    png(f"{out}/loose/sky_day.cubemap.png", 12, 2, 7)
    png(f"{out}/loose/sky_night.cubemap.png", 24, 4, 9)
