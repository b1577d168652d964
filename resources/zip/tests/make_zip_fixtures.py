#!/usr/bin/env python3
"""Writes zip archives made by python3's zipfile, for the unpacking tests.

Usage: make_zip_fixtures.py OUTDIR

Besides the archives, OUTDIR/manifest.txt lists each one a line as
name|expect where expect is "ok" (UnZip must succeed) or "bad" (it must fail).
"""
import os
import random
import struct
import sys
import zipfile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rng = random.Random(20240611)
manifest = []


def path(name):
    return os.path.join(out, name)


def make(name, entries, expect, compression=zipfile.ZIP_DEFLATED):
    """entries: list of (entry name, bytes or None for a folder, optional external attr)."""
    with zipfile.ZipFile(path(name), "w", compression) as zf:
        for e in entries:
            ename, data = e[0], e[1]
            info = zipfile.ZipInfo(ename, date_time=(2024, 6, 1, 12, 0, 0))
            info.compress_type = compression
            if len(e) > 2:
                info.create_system = 3
                info.external_attr = e[2]
            if data is None:
                info.external_attr = 0o40755 << 16 | 0x10
                zf.writestr(info, b"")
            else:
                zf.writestr(info, data)
    manifest.append((name, expect))


big = bytes(rng.getrandbits(8) for _ in range(100_000))
text = b"print('hello')\n" * 200

# Index and Count include folder entries.
make("basic.zip", [
    ("a.txt", b"alpha"),
    ("sub/", None),
    ("sub/b.txt", text),
    ("sub/deep/", None),
    ("sub/deep/c.bin", big),
    ("empty.txt", b""),
], "ok")

make("stored.zip", [("s.txt", b"stored bytes"), ("t/u.txt", b"under")], "ok", zipfile.ZIP_STORED)

# 20 entries of which 2 are folders.
entries = []
for i in range(20):
    if i in (4, 11):
        entries.append(("d%d/" % i, None))
    else:
        entries.append(("f%02d.lua" % i, ("-- %d\n" % i).encode() * (i + 1)))
make("twenty.zip", entries, "ok")

# Names written with backslashes: leading ones dropped, inner ones separate folders.
make("backslash.zip", [
    ("\\\\lead.txt", b"lead"),
    ("dir\\inner.txt", b"inner"),
    ("dir\\", None),
], "ok")

# Every way out of the target folder, each behind a harmless first entry.
for i, evil in enumerate([
        "../evil.txt",
        "a/../../evil.txt",
        "/abs_evil.txt",
        "C:/drive_evil.txt",
        "C:drive_evil.txt",
        "..\\evil.txt",
        "a\\..\\..\\evil.txt",
        "\\\\..\\evil.txt",
        "a/./../../evil.txt",
        "..",
]):
    make("traversal%d.zip" % i, [("first.txt", b"first"), (evil, b"evil")], "bad")

# A symbolic-link entry (unix mode 0120777) pointing out of the folder.
make("symlink.zip", [("first.txt", b"first"), ("link", b"../outside", 0o120777 << 16)], "bad")

# A damaged copy: cut through the middle, so the central directory is gone.
raw = open(path("basic.zip"), "rb").read()
open(path("truncated.zip"), "wb").write(raw[: len(raw) // 2])
manifest.append(("truncated.zip", "bad"))
open(path("short_tail.zip"), "wb").write(raw[:-5])
manifest.append(("short_tail.zip", "bad"))

# Not a zip at all.
open(path("garbage.zip"), "wb").write(bytes(rng.getrandbits(8) for _ in range(300)))
manifest.append(("garbage.zip", "bad"))


def patch_sizes(src, dst, entry, new_size):
    """Rewrites the announced uncompressed size of one entry in both headers."""
    data = bytearray(open(path(src), "rb").read())
    with zipfile.ZipFile(path(src)) as zf:
        info = zf.getinfo(entry)
    # local header: uncompressed size at offset 22
    struct.pack_into("<I", data, info.header_offset + 22, new_size)
    # central directory record: find it by signature and name
    sig = b"PK\x01\x02"
    pos = data.find(sig)
    while pos >= 0:
        nlen = struct.unpack_from("<H", data, pos + 28)[0]
        if bytes(data[pos + 46: pos + 46 + nlen]) == entry.encode():
            struct.pack_into("<I", data, pos + 24, new_size)
        pos = data.find(sig, pos + 4)
    open(path(dst), "wb").write(bytes(data))


# An entry that inflates to more than it announces.
make("bigger_src.zip", [("first.txt", b"first"), ("bomb.txt", b"x" * 50_000)], "ok")
patch_sizes("bigger_src.zip", "bigger.zip", "bomb.txt", 1000)
manifest.append(("bigger.zip", "bad"))

# Eight true small entries, then nine that each announce 500 MiB: 4.4 GiB
# declared in all, over the total limit before any entry is written.
make("declared_src.zip", [("e%d.bin" % i, b"tiny") for i in range(17)], "ok")
for i in range(8, 17):
    patch_sizes("declared_src.zip" if i == 8 else "declared_4gib.zip", "declared_4gib.zip", "e%d.bin" % i,
                500 << 20)
manifest.append(("declared_4gib.zip", "bad"))

# A flipped byte inside the compressed data: the checksum fails.
data = bytearray(open(path("stored.zip"), "rb").read())
with zipfile.ZipFile(path("stored.zip")) as zf:
    info = zf.getinfo("s.txt")
off = info.header_offset + 30 + len("s.txt")
data[off] ^= 0xFF
open(path("crc.zip"), "wb").write(bytes(data))
manifest.append(("crc.zip", "bad"))

with open(path("manifest.txt"), "w") as f:
    for name, expect in manifest:
        f.write("%s|%s\n" % (name, expect))
