#!/usr/bin/env python3
"""Bakes the crowd soldier's clips into the two instanced-asset forms.

    make_baked.py OUT_FOLDER

writes into OUT_FOLDER (content/Assets/Instancing in the tree):

- soldier_bm.data.json and soldier_bm_anim.png: bone-matrix baking. Every
  frame of every clip is the skeleton's bones in order, each bone three
  texels (the rows of its 3x4 skinning matrix); the clips follow each other
  from texel 0 on, texel i at (i % width, i // width) counted from the
  bottom-left. A clip's startIndex is its first texel, its pixelsCount
  frames x bones x 3. Texels after the last clip are zero.
- soldier_vp.data.json and soldier_vp_anim.png: vertex-position baking. One
  row per frame (one texel per mesh vertex, its skinned position), the clips'
  rows following each other from the bottom row; a clip's animStartV and
  animEndV are the V coordinates of the centres of its first and last rows.

Every texel channel is a byte: a bone matrix entry v as round((v + 4) / 8 x
255) (entries lie within -4..4), a vertex position p as round((p - BOX_MIN) /
BOX_SIZE x 255) per axis with alpha 255. The clips carry the tag "hand_r",
the right hand's matrix relative to the root for each frame.

The output depends on nothing but this file: the packaged assets are its
output, and a test bakes again and compares the bytes.
"""

import json
import math
import os
import re
import struct
import sys
import zlib

FRAME_RATE = 30
BM_TEXTURE_WIDTH = 256
BOX_MIN = (-1.5, -0.5, -1.5)
BOX_SIZE = 3.0
TAG = "hand_r"

# name, parent, offset from the parent at rest (no bone is turned at rest)
BONES = [
    ("root", -1, (0.0, 0.0, 0.0)),
    ("spine", 0, (0.0, 1.0, 0.0)),
    ("head", 1, (0.0, 0.6, 0.0)),
    ("arm_l", 1, (-0.25, 0.45, 0.0)),
    ("leg_l", 0, (-0.12, 0.9, 0.0)),
    ("leg_r", 0, (0.12, 0.9, 0.0)),
    ("arm_r", 1, (0.25, 0.45, 0.0)),
    ("hand_r", 6, (0.0, -0.5, 0.0)),
]


def pose_idle(t, length):
    s = math.sin(2 * math.pi * t / length)
    return {"spine": 2 * s, "arm_l": 3 * s, "arm_r": -3 * s}, 0.0


def pose_run(t, length):
    s = math.sin(2 * math.pi * t / length)
    return {"spine": 8.0, "leg_l": 35 * s, "leg_r": -35 * s, "arm_l": -30 * s, "arm_r": 30 * s}, 0.05 * abs(s)


def pose_attack(t, length):
    u = t / length
    # Raise the sword, strike down, come back.
    if u < 0.4:
        arm = -120 * (u / 0.4)
    elif u < 0.6:
        arm = -120 + 160 * ((u - 0.4) / 0.2)
    else:
        arm = 40 * (1 - (u - 0.6) / 0.4)
    return {"spine": 10 * math.sin(math.pi * u), "arm_r": arm, "hand_r": arm / 4}, 0.0


# name, length (s), loop, default, transition (s), pose
CLIPS = [
    ("idle", 1.0, True, True, 0.2, pose_idle),
    ("run", 0.8, True, False, 0.15, pose_run),
    ("attack", 1.2, False, False, 0.1, pose_attack),
]


def frames_of(length):
    # Sampled from 0 to the clip's length, both ends included.
    return int(round(length * FRAME_RATE)) + 1


def mat_mul(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(4)) for c in range(4)] for r in range(4)]


def translation(p):
    return [[1, 0, 0, p[0]], [0, 1, 0, p[1]], [0, 0, 1, p[2]], [0, 0, 0, 1]]


def rotation_x(degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [[1, 0, 0, 0], [0, c, -s, 0], [0, s, c, 0], [0, 0, 0, 1]]


def bind_positions():
    out = []
    for _, parent, offset in BONES:
        base = out[parent] if parent >= 0 else (0.0, 0.0, 0.0)
        out.append(tuple(base[i] + offset[i] for i in range(3)))
    return out


def world_matrices(angles, lift):
    out = []
    for name, parent, offset in BONES:
        local = mat_mul(translation(offset), rotation_x(angles.get(name, 0.0)))
        if parent < 0:
            local = mat_mul(translation((0.0, lift, 0.0)), local)
            out.append(local)
        else:
            out.append(mat_mul(out[parent], local))
    return out


def skin_matrices(angles, lift, binds):
    return [mat_mul(w, translation(tuple(-v for v in b))) for w, b in zip(world_matrices(angles, lift), binds)]


def mesh_vertices(binds):
    # A box of eight corners around each bone's rest position, bound to it.
    out = []
    for bone, b in enumerate(binds):
        for corner in range(8):
            d = [0.06 if corner & (1 << axis) else -0.06 for axis in range(3)]
            out.append((bone, tuple(b[i] + d[i] for i in range(3))))
    return out


def apply(m, p):
    return tuple(m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3] for r in range(3))


def byte(x):
    return max(0, min(255, int(round(x * 255))))


def encode_entry(v):
    return byte((v + 4) / 8)


def encode_position(p):
    return [byte((p[i] - BOX_MIN[i]) / BOX_SIZE) for i in range(3)] + [255]


def number(x):
    r = round(x, 5)
    return 0.0 if r == 0 else r


def write_png(path, width, rows_from_bottom):
    raw = b"".join(b"\x00" + bytes(row) for row in reversed(rows_from_bottom))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, len(rows_from_bottom), 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def write_json(path, value):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        text = json.dumps(value, indent=1, ensure_ascii=False)
        # Lists of numbers (positions, matrices) on one line each.
        text = re.sub(r"\[\s*([-0-9.e,\s]+?)\s*\]",
                      lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
        f.write(text + "\n")


def bake(out):
    binds = bind_positions()
    tag_bone = [b[0] for b in BONES].index(TAG)
    vertices = mesh_vertices(binds)
    bm_texels, vp_rows = [], []
    bm_clips, vp_clips = [], []
    for name, length, loop, default, transition, pose in CLIPS:
        frames = frames_of(length)
        start_texel, start_row = len(bm_texels), len(vp_rows)
        tags = []
        for f in range(frames):
            angles, lift = pose(length * f / (frames - 1), length)
            skins = skin_matrices(angles, lift, binds)
            for m in skins:
                for r in range(3):
                    bm_texels.append([encode_entry(m[r][c]) for c in range(4)])
            row = []
            for bone, p in vertices:
                row += encode_position(apply(skins[bone], p))
            vp_rows.append(row)
            hand = world_matrices(angles, lift)[tag_bone]
            tags.append([number(hand[r][c]) for r in range(4) for c in range(4)])
        common = {"name": name, "length": length, "transition": transition, "isLoop": loop, "isDefault": default,
                  "bonesCount": len(BONES), "totalFrame": frames, "tagNames": [TAG], "tagMatrices": [tags]}
        bm_clips.append(dict(common, startIndex=start_texel, pixelsCount=frames * len(BONES) * 3))
        vp_clips.append(dict(common, startIndex=start_row * len(vertices), pixelsCount=frames * len(vertices)))
        vp_clips[-1]["startRow"] = start_row
    height = len(vp_rows)
    for c in vp_clips:
        first = c.pop("startRow")
        c["animStartV"] = (first + 0.5) / height
        c["animEndV"] = (first + c["totalFrame"] - 1 + 0.5) / height

    bm_height = -(-len(bm_texels) // BM_TEXTURE_WIDTH)
    padded = bm_texels + [[0, 0, 0, 0]] * (bm_height * BM_TEXTURE_WIDTH - len(bm_texels))
    bm_rows = [sum(padded[y * BM_TEXTURE_WIDTH:(y + 1) * BM_TEXTURE_WIDTH], []) for y in range(bm_height)]

    for suffix, bake_type, shader, clips, width, rows in (
            ("vp", "VertexAnimation", "EasyInstancing/VertexPosition", vp_clips, len(vertices), vp_rows),
            ("bm", "BoneMatrixAnimation", "EasyInstancing/BoneMatrix", bm_clips, BM_TEXTURE_WIDTH, bm_rows)):
        name = "soldier_" + suffix
        write_png(os.path.join(out, name + "_anim.png"), width, rows)
        write_json(os.path.join(out, name + ".data.json"), {"type": "RendererAsset", "fields": {
            "assetName": name,
            "mesh": {"name": "crowd_soldier", "vertexCount": len(vertices)},
            "material": {"name": name, "shader": shader},
            "openShadow": False,
            "boundingCenter": [0, 1, 0],
            "boundingRadius": 1.2,
            "layerMask": 1,
            "bakeType": bake_type,
            "animationList": clips,
        }})


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_baked.py OUT_FOLDER\n")
        return 2
    os.makedirs(argv[1], exist_ok=True)
    bake(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
