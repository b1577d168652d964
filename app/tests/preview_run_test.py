#!/usr/bin/env python3
"""zq_preview against the desktop tool (zq_preview_tool) on loopback, both as
processes: the loading screen asks for the packaged catalog version by itself,
a snippet's result reaches the scripts, "update 2" brings the changed Hello.lua,
and refused commands (wrong or no token, oversized, malformed) change nothing.

  preview_run_test.py --client ZQ_PREVIEW --tool ZQ_PREVIEW_TOOL --content content/PreviewTool --work DIR
"""
import argparse, os, shutil, subprocess, sys, time

p = argparse.ArgumentParser()
for a in ("--client", "--tool", "--content", "--work"):
    p.add_argument(a, required=True)
args = p.parse_args()
shutil.rmtree(args.work, ignore_errors=True)
os.makedirs(args.work)
w = lambda name: os.path.join(args.work, name)
token = "preview-run-test-token-0123"

script = """wait-client
wait-request /1/b.bundle
wait 1
lua return 5
update 2
wait-request /2/a1.bundle
wait 1
wrong-token update 1
no-token lua return 7
oversized
malformed
lua error("boom")
lua return 8
"""
open(w("script.txt"), "w").write(script)
tool = subprocess.Popen([args.tool, "--content", args.content, "--out", w("served"), "--port", "0",
                         "--port-file", w("tool.port"), "--token", token, "--client-port-file", w("client.port"),
                         "--script", w("script.txt")], stdout=open(w("tool.log"), "w"), stderr=subprocess.STDOUT)
try:
    for _ in range(400):
        if os.path.exists(w("tool.port")):
            break
        time.sleep(0.05)
    port = open(w("tool.port")).read().strip()
    out = subprocess.run([args.client, "--tool-port", port, "--pairing-token", token, "--listen", "127.0.0.1:0",
                          "--listen-port-file", w("client.port"), "--persistent", w("persistent"),
                          "--seconds", "60", "--status-every", "0", "--until", "PrefabSysBattleMain: notice 8"],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120).stdout
finally:
    tool.terminate()
    tool.wait(10)
tool_out = open(w("tool.log")).read()
print(out)
print(tool_out)


def at(text, line):
    i = text.find(line)
    if i < 0:
        sys.exit("missing: " + line)
    return i


order = [at(out, line) for line in (
    "PrefabSysUdpClient: listening for the desktop tool on udp 127.0.0.1:",
    "Hello.lua: version 1 of the delivered scripts runs",
    "PrefabSysBattleMain: notice 5",
    "Hello.lua: version 2 of the delivered scripts runs",
    "refused a command from 127.0.0.1:",
    "PrefabSysBattleMain: notice 8")]
if order != sorted(order):
    sys.exit("out of order: %s" % order)
for reason in ("wrong token", "no token", "longer than 61440 bytes", "not a JSON object"):
    at(out, ": " + reason)
at(out, "ZqPrefabSysMsgController: the Lua snippet failed:")
for line in ("notice 7", token):
    if line in out:
        sys.exit("refused command had an effect or the token was logged: " + line)
if out.count("Hello.lua: version 1") != 1:
    sys.exit("the wrong-token update ran")
# The first update came from the screen, before the tool sent anything.
if at(tool_out, "request GET /catalog_1.json") > at(tool_out, "sent lua return 5"):
    sys.exit("the first catalog was not asked for by the screen")
at(tool_out, "request GET /catalog_2.json")
print("preview run: ok")
