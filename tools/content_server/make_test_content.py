#!/usr/bin/env python3
"""Writes the content the HTTP tests and benchmark serve, made with python3's
own zlib, struct and wave modules rather than with the client's code."""
import os, struct, sys, wave, zlib

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
os.makedirs(os.path.join(out, "sub"), exist_ok=True)


def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def png(width, height, pixel, declared=None):
    w, h = declared or (width, height)
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


write("hello.txt", "hello, wörld\n".encode("utf-8"))
write("sub/nested.txt", b"nested\n")
write("data.bin", bytes((i * 7 + 3) & 0xFF for i in range(65536)))
# 7x5: red rises with x, green with y, blue fixed, alpha opaque.
write("image.png", png(7, 5, lambda x, y: (x * 30, y * 50, 200, 255)))
# A second picture of another size, for downloads that must not be mixed up.
write("icon.png", png(3, 2, lambda x, y: (255, x * 80, y * 120, 255)))
# A valid header that claims a side beyond any cap; the body is one tiny row.
write("huge.png", png(1, 1, lambda x, y: (0, 0, 0, 255), declared=(9000, 9000)))
# Each side within the cap, the pixel count beyond it.
write("wide.png", png(1, 1, lambda x, y: (0, 0, 0, 255), declared=(5000, 4000)))
write("not_image.png", b"this is not an image")


def wav(name, channels, rate, width, frames):
    with wave.open(os.path.join(out, name), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        data = bytearray()
        for i in range(frames):
            for c in range(channels):
                # A ramp in -0.5..0.5 of full scale, channel c offset by a quarter.
                v = ((i + c * frames // 4) % frames) / frames - 0.5
                if width == 1:
                    data += bytes([int(128 + v * 128) & 0xFF])
                else:
                    data += int(v * (1 << (8 * width - 1))).to_bytes(width, "little", signed=True)
        w.writeframes(bytes(data))


wav("tone16.wav", 1, 8000, 2, 800)
wav("tone8s.wav", 2, 22050, 1, 441)
wav("tone24.wav", 1, 48000, 3, 480)
# 32-bit float: the wave module writes PCM only, so this one is packed by hand.
samples = [0.25, -0.5, 0.75, -1.0]
fmt = struct.pack("<HHIIHH", 3, 1, 16000, 16000 * 4, 4, 32)
data = struct.pack("<4f", *samples)
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
write("float.wav", b"RIFF" + struct.pack("<I", len(body)) + body)
write("broken.wav", b"RIFF\x10\x00\x00\x00WAVEfmt \xff\x00\x00\x00")

# The benchmark's files: 100 of 64 KiB each.
os.makedirs(os.path.join(out, "bench"), exist_ok=True)
for i in range(100):
    write("bench/%03d.bin" % i, bytes(((i + k) * 131) & 0xFF for k in range(65536)))

write("manifest.txt", b"ok\n")
