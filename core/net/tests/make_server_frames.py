#!/usr/bin/env python3
"""Writes game-server byte streams for the frame tests and the Decode fuzzer.

Usage: make_server_frames.py OUTDIR CORPUSDIR

The payloads are compressed by python3's zlib and scrambled by the
implementation below, written here from the format's rules and independent
of the client's code.

OUTDIR/manifest.txt, one case a line:
  server|name|digits|seed|count|error   stream in name.bin: the four seed characters, then
                                        frames; name.N.txt are the `count` texts expected
                                        in order; then `error` (a FrameErrorKind name) or
                                        "-" (the stream is used up exactly)
  client|name|digits|seed               name.txt encoded must give exactly name.frame
CORPUSDIR/<name>: one byte (0: four digits, 1: eight digits), then a server stream.
"""
import os
import random
import sys
import zlib

out, corpus = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
os.makedirs(corpus, exist_ok=True)
rng = random.Random(121)
HEART_BEAT = b'{"cmd":"heart_beat"}'


def pxrand(s):
    return (((s * 1103515245 + 12345) & 0xFFFFFFFF) >> 16) & 0x7FFF


def scramble(seed, data):
    s = seed & 0xFFFFFFFF
    b = bytearray(data)
    for i in range(len(b)):
        s = pxrand(s)
        b[i] ^= s % 255
    return bytes(b)


def header(length, digits, lower=False):
    h = ("%0*X" % (digits, length)).encode()
    return h.lower() if lower else h


def server_frame(payload, digits, seed, lower=False):
    """payload is already compressed (or deliberately not)"""
    return header(len(payload), digits, lower) + scramble(len(payload) + seed, payload)


lines = []


def server(name, digits, seed_text, frames, expected, error="-"):
    stream = seed_text + b"".join(frames)
    with open(os.path.join(out, name + ".bin"), "wb") as f:
        f.write(stream)
    for i, t in enumerate(expected):
        with open(os.path.join(out, "%s.%d.txt" % (name, i)), "wb") as f:
            f.write(t)
    lines.append("server|%s|%d|%d|%d|%s" % (name, digits, int(seed_text, 16) if seed_ok(seed_text) else -1,
                                           len(expected), error))
    with open(os.path.join(corpus, name), "wb") as f:
        f.write(bytes([1 if digits == 8 else 0]) + stream)


def seed_ok(t):
    try:
        return len(t) == 4 and int(t, 16) >= 0 and all(chr(c) in "0123456789abcdefABCDEF" for c in t)
    except ValueError:
        return False


def client(name, digits, seed, text):
    with open(os.path.join(out, name + ".txt"), "wb") as f:
        f.write(text)
    with open(os.path.join(out, name + ".frame"), "wb") as f:
        f.write(header(len(text), digits) + scramble(len(text) + seed, text))
    lines.append("client|%s|%d|%d" % (name, digits, seed))


login = b'{"cmd":"login","ok":true,"uid":123456,"name":"h\xc3\xa9ro"}'
bag = ('{"cmd":"bag","items":[' + ",".join('{"id":%d,"n":%d}' % (i, rng.randrange(99)) for i in range(300)) + "]}").encode()
big = ('{"cmd":"big","blob":"' + "".join("%08x" % rng.getrandbits(32) for _ in range(30000)) + '"}').encode()
assert len(zlib.compress(big)) > 0xFFFF  # needs the eight-digit form

def z(t, level=-1):
    return zlib.compress(t, level)

# Normal traffic.
server("four_digits", 4, b"001A", [server_frame(z(login), 4, 0x1A), server_frame(z(bag, 9), 4, 0x1A),
                                   server_frame(z(login), 4, 0x1A)], [login, bag, login])
server("eight_digits", 8, b"BEEF", [server_frame(z(bag, 1), 8, 0xBEEF), server_frame(z(big), 8, 0xBEEF)], [bag, big])
server("lower_case", 4, b"abcd", [server_frame(z(login), 4, 0xABCD, lower=True)], [login])
server("seed_zero", 4, b"0000", [server_frame(z(b"{}"), 4, 0)], [b"{}"])
server("max_seed", 4, b"FFFF", [server_frame(z(login), 4, 0xFFFF)], [login])
# Heartbeats: an empty frame consumes only its header; one-character texts of any kind.
server("heartbeat_empty", 4, b"0010", [b"0000", server_frame(z(login), 4, 0x10)], [HEART_BEAT, login])
server("heartbeat_one_char", 4, b"0020", [server_frame(z(c), 4, 0x20) for c in (b"x", b"{", "\u00e9".encode(), "\U0001F600".encode())]
       + [server_frame(z(b"ab"), 4, 0x20)], [HEART_BEAT] * 4 + [b"ab"])
server("heartbeat_negative", 8, b"0001", [b"80000000", b"FFFFFFFF", b"00000000", server_frame(z(login), 8, 1)],
       [HEART_BEAT] * 3 + [login])
server("empty_text", 4, b"0002", [server_frame(z(b""), 4, 2)], [b""])
server("invalid_utf8", 4, b"0003", [server_frame(z(b"ab\xffcd"), 4, 3)], ["ab\ufffdcd".encode()])
# Refusals.
server("bad_header", 4, b"0004", [server_frame(z(login), 4, 4), b"00G1" + b"x" * 0x10], [login], "BadHeader")
server("hex_prefix", 4, b"0004", [b"0x1F" + b"x" * 0x1F], [], "BadHeader")
server("truncated_header", 8, b"0005", [b"0000"], [], "Truncated")
server("truncated_payload", 4, b"0006", [server_frame(z(bag), 4, 6)[:200]], [], "Truncated")
server("not_zlib", 4, b"0007", [server_frame(bytes(rng.randrange(256) for _ in range(80)), 4, 7)], [], "BadPayload")
server("unscrambled", 4, b"0008", [header(len(z(bag)), 4) + z(bag)], [], "BadPayload")
raw = zlib.compressobj(wbits=-15)
server("raw_deflate", 4, b"0009", [server_frame(raw.compress(login) + raw.flush(), 4, 9)], [], "BadPayload")
server("zlib_cut", 4, b"000A", [server_frame(z(bag)[:-3], 4, 0xA)], [], "BadPayload")
server("over_limit_length", 8, b"000B", [b"01000001" + b"\x00" * 16], [], "TooLarge")
bomb = zlib.compress(b"\x00" * (16 * 1024 * 1024 + 1), 9)
server("inflates_over_limit", 8, b"000C", [server_frame(bomb, 8, 0xC)], [], "TooLarge")
server("bad_seed", 4, b"zz12", [], [], "BadSeed")
server("short_seed", 4, b"1A", [], [], "BadSeed")

# What the client must send.
client("client_json", 4, 0x1A, login)
client("client_same_other_seed", 4, 0x1B, login)
client("client_long_form", 8, 0xBEEF, bag)
client("client_empty", 4, 0x1A, b"")
client("client_max_four_digits", 4, 0x77, bytes(rng.randrange(32, 127) for _ in range(0xFFFF)))

with open(os.path.join(out, "manifest.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
