#!/usr/bin/env python3
"""Assembles the preview client's package from content/Preview with the
client's own tools:

  make_package.py SOURCE CLIENT_PACKAGE LUAPACK CONTENTPACK OUT [DEV_SCENES]

  OUT/Ini.txt                  the start-up file, its catalogHash that of the packaged catalog
  OUT/Lua/                     the preview's scripts, scrambled (zq_luapack)
  OUT/Config/                  the client's tables and the preview's group list
  OUT/Settings/, OUT/StandIn/  the client's settings with the preview's own beside them
  OUT/Resources/               the loading screen's template and hints
  OUT/Content/                 the packaged catalog and bundles (zq_contentpack): SOURCE/Assets,
                               and the developers' test scenes DEV_SCENES as the folder DevScenes
  OUT/aa/catalog.json, OUT/catalog_<appVersion>.hash
                               the packaged catalog as the first run extracts it
  OUT/StreamingBundleNames.json, OUT/Bundles/<name>
                               the packaged bundles as the first run copies them
"""
import json, os, shutil, subprocess, sys

source, client, luapack, contentpack, out = sys.argv[1:6]
dev_scenes = sys.argv[6] if len(sys.argv) > 6 else None
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)


def copy_tree(src, dst):
    if os.path.isdir(src):
        shutil.copytree(src, dst, dirs_exist_ok=True)


subprocess.run([luapack, os.path.join(source, "Lua"), os.path.join(out, "Lua")], check=True,
               stdout=subprocess.DEVNULL)
for part in ("Config", "Settings", "StandIn"):
    copy_tree(os.path.join(client, part), os.path.join(out, part))
    copy_tree(os.path.join(source, part), os.path.join(out, part))
copy_tree(os.path.join(source, "Resources"), os.path.join(out, "Resources"))

content = os.path.join(out, "Content")
# The packer makes one bundle per top folder of one tree: the test scenes join
# the preview's own assets in a staged copy.
assets = os.path.join(out, ".assets")
copy_tree(os.path.join(source, "Assets"), assets)
if dev_scenes:
    copy_tree(dev_scenes, os.path.join(assets, "DevScenes"))
subprocess.run([contentpack, assets, content, "--id", "preview-base", "--version", "1"],
               check=True, stdout=subprocess.DEVNULL)
shutil.rmtree(assets)
catalog = json.load(open(os.path.join(content, "catalog.json"), encoding="utf-8"))
catalog_hash = open(os.path.join(content, "catalog.hash"), encoding="utf-8").read().strip()

ini = open(os.path.join(source, "Ini.txt"), encoding="utf-8").read().replace("@CATALOG_HASH@", catalog_hash)
app_version = json.loads(ini)["appVersion"]
open(os.path.join(out, "Ini.txt"), "w", encoding="utf-8").write(ini)

os.makedirs(os.path.join(out, "aa"))
shutil.copy(os.path.join(content, "catalog.json"), os.path.join(out, "aa", "catalog.json"))
shutil.copy(os.path.join(content, "catalog.hash"), os.path.join(out, "catalog_%s.hash" % app_version))

os.makedirs(os.path.join(out, "Bundles"))
names = []
for b in catalog["bundles"]:
    names.append(b["name"])
    shutil.copy(os.path.join(content, b["file"]), os.path.join(out, "Bundles", b["name"]))
json.dump(names, open(os.path.join(out, "StreamingBundleNames.json"), "w"))
