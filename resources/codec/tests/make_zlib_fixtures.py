#!/usr/bin/env python3
"""Writes zlib streams made by python3's zlib, for the inflation tests.

Usage: make_zlib_fixtures.py OUTDIR

OUTDIR/manifest.txt has one case a line: name|expect|plain|stream
  expect  "ok" (stream inflates to plain) or "bad" (stream must be refused)
  plain   file with the inflated bytes ("-" for bad cases)
  stream  file with the zlib stream
"""
import os
import random
import sys
import zlib

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rng = random.Random(20240501)
cases = []


def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
    return name


def ok(name, plain, stream):
    cases.append((name, "ok", write(name + ".plain", plain), write(name + ".z", stream)))


def bad(name, stream):
    cases.append((name, "bad", "-", write(name + ".z", stream)))


def compress_with(data, **kw):
    c = zlib.compressobj(**kw)
    return c.compress(data) + c.flush()


text = ('{"cmd":"bag_list","items":[' + ",".join(
    '{"id":%d,"count":%d,"name":"item %d"}' % (i, rng.randrange(1000), i) for i in range(400)) + "]}").encode()
binary = bytes(rng.randrange(256) for _ in range(100_000))
repeated = b"abcdefghij" * 300_000  # 3 MB that shrinks to a few KB

ok("empty", b"", zlib.compress(b""))
ok("one_byte", b"x", zlib.compress(b"x"))
ok("json_default", text, zlib.compress(text))
ok("json_level1", text, zlib.compress(text, 1))
ok("json_level9", text, zlib.compress(text, 9))
ok("stored", text, zlib.compress(text, 0))
ok("binary", binary, zlib.compress(binary))
ok("small_window", text, compress_with(text, wbits=9))
ok("fixed_huffman", text, compress_with(text, strategy=zlib.Z_FIXED))
ok("repeated", repeated, zlib.compress(repeated, 9))
c = zlib.compressobj()
flushed = c.compress(text[:1000]) + c.flush(zlib.Z_SYNC_FLUSH) + c.compress(text[1000:]) + c.flush(zlib.Z_FULL_FLUSH) + c.flush()
ok("flushed", text, flushed)
ok("utf8", "héllo wörld ✓ 😀".encode(), zlib.compress("héllo wörld ✓ 😀".encode()))

good = zlib.compress(text)
bad("truncated_trailer", good[:-2])
bad("truncated_middle", good[: len(good) // 2])
bad("bad_adler", good[:-1] + bytes([good[-1] ^ 0x01]))
bad("bad_header", bytes([0x78, 0x9D]) + good[2:])
bad("raw_deflate", compress_with(text, wbits=-15))
bad("gzip", compress_with(text, wbits=31))
bad("trailing_bytes", good + b"\x00")
bad("garbage", bytes(rng.randrange(256) for _ in range(64)))
bad("needs_dictionary", compress_with(text, zdict=b"items count name"))
bad("empty_input", b"")

with open(os.path.join(out, "manifest.txt"), "w") as f:
    for c in cases:
        f.write("|".join(c) + "\n")
