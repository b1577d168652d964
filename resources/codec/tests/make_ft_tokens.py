#!/usr/bin/env python3
"""Makes text tokens with an independent DES (python3-cryptography), for the
token tests (tests/fixtures/ft_tokens.txt) and the FtDecode fuzz seed corpus
(fuzz/ft_corpus/). Run by hand from this folder's parent; the outputs are
checked in, so the tests do not need python3-cryptography.

The key and markers are the tests' own, not the build's.
"""
import base64
import os
import warnings

warnings.filterwarnings("ignore")
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes  # noqa: E402

KEY = b"k3yT3st!"
PREFIX = "[test["
SUFFIX = "]end-of-test-text]"
HERE = os.path.dirname(os.path.abspath(__file__))


def token(text):
    plain = (PREFIX + text + SUFFIX).encode("utf-8")
    plain += b"0" * (8 - len(plain) % 8)  # 1 to 8 bytes, a whole block when aligned
    enc = Cipher(algorithms.TripleDES(KEY), modes.ECB()).encryptor()  # an 8-byte key is single DES
    return base64.b64encode(enc.update(plain) + enc.finalize()).decode()


texts = ["", "a", "hello", "0123456789", '{"uid":12345,"name":"tester"}', "héllo ✓ 😀", "x" * 300, "ends in zeros 000"]
with open(os.path.join(HERE, "fixtures", "ft_tokens.txt"), "w", encoding="utf-8") as f:
    f.write("# text<TAB>token, made by make_ft_tokens.py with key k3yT3st! and markers [test[ ]end-of-test-text]\n")
    for t in texts:
        f.write(t + "\t" + token(t) + "\n")

corpus = os.path.join(HERE, "..", "fuzz", "ft_corpus")
os.makedirs(corpus, exist_ok=True)
for i, t in enumerate(texts):
    with open(os.path.join(corpus, "token%02d" % i), "w") as f:
        f.write(token(t))
for name, data in [("not_base64", "@@@@"), ("short_group", "QUJ"), ("not_blocks", "QUJD"), ("empty", "")]:
    with open(os.path.join(corpus, name), "w") as f:
        f.write(data)
