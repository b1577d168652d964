#!/usr/bin/env python3
"""zq_bake_actor_sh on a cube map and a profile source made here: the bake's
two lines, the rewritten profile, and the refusals that leave it alone."""
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import zlib


def png(path, width, height, pixel):
    """An RGBA PNG whose pixel (x, y) is pixel(x, y)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows)))
        f.write(chunk(b"IEND", b""))


def main():
    tool, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    side = 8
    grey = os.path.join(work, "grey.cubemap.png")
    png(grey, side * 6, side, lambda x, y: (128, 64, 32, 255))
    # Only the +z face (the fifth square) is lit.
    lit = os.path.join(work, "lit_z.cubemap.png")
    png(lit, side * 6, side, lambda x, y: (255, 255, 255, 255) if x // side == 4 else (0, 0, 0, 255))
    bad = os.path.join(work, "bad.cubemap.png")
    png(bad, side * 5, side, lambda x, y: (1, 2, 3, 255))

    profile = os.path.join(work, "hero_01.data.json")
    original = {"type": "ZqActorProfile",
                "fields": {"LitIntensity": 1.5, "EnvAngle": 0.5, "shadowType": "Soft"}}
    with open(profile, "w") as f:
        json.dump(original, f)

    def run(*args):
        return subprocess.run([tool, *args], capture_output=True, text=True)

    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    r = run(grey, profile, "--seed", "7")
    check(r.returncode == 0, f"grey bake exit {r.returncode}: {r.stderr}")
    lines = r.stdout.splitlines()
    check(len(lines) == 2, f"two lines, got {lines}")
    check(lines[:1] == ["<color=#00ff00>---------存储成功: hero_01</color>"], f"name line: {lines}")
    check(len(lines) == 2 and lines[1].startswith("<color=#00ff00>---------存储成功: [("), f"array line: {lines}")
    with open(profile) as f:
        baked = json.load(f)
    fields = baked["fields"]
    check(list(fields)[:3] == ["LitIntensity", "EnvAngle", "shadowType"], f"keys kept in order: {list(fields)}")
    check(fields["LitIntensity"] == 1.5 and fields["shadowType"] == "Soft", "other fields kept")
    check(abs(fields["EnvAngle"] - 0.5) < 1e-6, f"the profile's angle kept: {fields['EnvAngle']}")
    sh = fields.get("SHParam", [])
    check(len(sh) == 9 and all(len(v) == 4 for v in sh), f"nine coefficients: {sh}")
    if len(sh) == 9:
        for c, value in enumerate((128, 64, 32, 255)):
            check(abs(sh[0][c] - 3.5449 * value / 255) < 1e-3, f"coefficient 0 channel {c}: {sh[0][c]}")
        check(all(abs(sh[k][0]) < 0.15 * 128 / 255 for k in range(1, 9)), f"higher bands near zero: {sh}")

    # The same seed gives the same bake.
    again = run(grey, profile, "--seed", "7")
    check(again.stdout == r.stdout, "a seed repeats its bake")

    r = run(lit, profile, "--degree", "1", "--angle", str(math.pi / 2))
    check(r.returncode == 0, f"lit bake exit {r.returncode}: {r.stderr}")
    with open(profile) as f:
        fields = json.load(f)["fields"]
    check(len(fields["SHParam"]) == 4, "degree 1: four coefficients")
    check(abs(fields["EnvAngle"] - math.pi / 2) < 1e-6, "the given angle stored")
    check(fields["SHParam"][3][0] > 0.5 and abs(fields["SHParam"][1][0]) < 0.15, f"+z light in x: {fields}")

    with open(profile, "rb") as f:
        before = f.read()
    for args, code, text in [((grey, profile, "--degree", "3"), 1, "the degree need to less than 2"),
                             ((bad, profile), 1, "cubmap is null"),
                             ((os.path.join(work, "missing.cubemap.png"), profile), 1, "cubmap is null"),
                             ((grey, profile, "--degree"), 2, "--degree needs a value"),
                             ((grey,), 2, "usage"),
                             ((grey, os.path.join(work, "missing.data.json")), 1, "cannot read")]:
        r = run(*args)
        check(r.returncode == code, f"{args}: exit {r.returncode}, wanted {code}")
        check(text in r.stderr, f"{args}: {text!r} not in {r.stderr!r}")
        check(r.stdout == "", f"{args}: no success lines: {r.stdout!r}")
        with open(profile, "rb") as f:
            check(f.read() == before, f"{args}: the profile is left alone")

    if failures:
        print("\n".join(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
