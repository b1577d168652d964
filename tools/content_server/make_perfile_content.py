#!/usr/bin/env python3
"""Writes the older per-file update server's tree, with python3's hashlib
rather than the client's code.

  <out>/perfile/          the server: "filelist.txt" (a version, then folder
                          prefixes, "#" between), per folder "md5.txt"
                          (name@flag@md5@size entries, "#" between) and the files
  <out>/perfile_missing/  the same, with one listed file the server does not have
  <out>/package/          the application package's copies of the lists, as an
                          older release shipped them: "same.lua" as on the server,
                          "case.lua" with its MD5 text in upper case, "old.lua"
                          with another MD5

The server's lists also carry an entry with flag 1 ("flagged.lua"), one that
climbs out of its folder ("../evil.txt") and one of three fields.
"""
import hashlib, os, sys

out = sys.argv[1]


def write(rel, data):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def md5(data):
    return hashlib.md5(data).hexdigest()


files = {
    "Lua/main.lua": b"print('main, new')\n",
    "Lua/same.lua": b"print('unchanged')\n",
    "Lua/case.lua": b"print('same bytes, other case')\n",
    "Lua/old.lua": b"print('old, replaced')\n",
    "Lua/flagged.lua": b"print('never fetched')\n",
    "Config/table.bin": bytes(range(256)) * 4,
    "Config/sub dir/a b.txt": b"a name to escape\n",
}


def entries(folder, names, extra=""):
    rows = []
    for name in names:
        data = files[folder + name]
        flag = 1 if name == "flagged.lua" else 0
        rows.append(f"{name}@{flag}@{md5(data)}@{len(data)}")
    return "#".join(rows) + extra + "#"


def server(root, missing=False):
    write(f"{root}/filelist.txt", "3#Lua/#Config/")
    lua = ["main.lua", "same.lua", "case.lua", "old.lua", "flagged.lua"]
    extra = "#gone.lua@0@" + "0" * 32 + "@5" if missing else ""
    write(f"{root}/Lua/md5.txt", entries("Lua/", lua, extra))
    # A climbing name and a malformed entry are reported and skipped.
    write(f"{root}/Config/md5.txt",
          entries("Config/", ["table.bin", "sub dir/a b.txt"]) + f"../evil.txt@0@{md5(b'evil')}@4#broken@0@abc#")
    for rel, data in files.items():
        write(f"{root}/{rel}", data)
    write(f"{root}/evil.txt", b"evil")


server("perfile")
server("perfile_missing", missing=True)

write("package/filelist.txt", "2#Lua/#Config/")
same, case, old = (files["Lua/" + n] for n in ("same.lua", "case.lua", "old.lua"))
write("package/Lua/md5.txt", "#".join([
    f"same.lua@0@{md5(same)}@{len(same)}",
    f"case.lua@0@{md5(case).upper()}@{len(case)}",
    f"old.lua@0@{md5(b'an older text')}@13",
]) + "#")
write("package/Config/md5.txt", "")
write("manifest.txt", "perfile\nperfile_missing\npackage\n")
