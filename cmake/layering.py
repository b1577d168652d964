#!/usr/bin/env python3
"""Checks the includes of the tracked sources against the layer map.

Reads the library list the configuration writes (build/libraries.txt: one
"name|folder|deps|sources" a line, deps and sources space-separated) and
every tracked C++ file, and reports:

- an include of a header outside the including library's DEPS closure;
- under platform/, an include of a header above platform/;
- in a product file, an include of a tools/, */testing/ or */tests/ header;
- a Lua or binding header (Lua's own, platform/lua's) outside a lua/ folder
  and outside the libraries that declare zq_lua themselves (the Lua hosts).

Test programs (tests/, fuzz/, bench/), test support (testing/) and tools/
are not product files; they may include anything a rule above allows them.
Exits 1 with one line per violation, 0 when there is none.
"""
import argparse
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
LUA_C_HEADERS = {"lua.hpp", "lua.h", "lauxlib.h", "lualib.h", "luajit.h", "luaconf.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Library:
    def __init__(self, name, folder, deps, sources):
        self.name = name
        self.folder = folder
        self.deps = deps
        self.sources = sources


def read_libraries(path):
    libs = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            parts = line.split("|")
            if len(parts) != 4:
                raise SystemExit(f"{path}:{number}: not name|folder|deps|sources: {line}")
            name, folder, deps, sources = parts
            libs[name] = Library(name, folder, deps.split(), set(sources.split()))
    return libs


def git_top(root):
    try:
        out = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"], check=True,
                             capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    return os.path.realpath(out.decode("utf-8").strip())


def tracked_files(root):
    if git_top(root) == os.path.realpath(root):
        out = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True, capture_output=True).stdout
        names = [n for n in out.decode("utf-8").split("\0") if n]
    else:
        # Not a checkout (a copied tree): every file below the root but the build folders.
        names = []
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames[:] = [d for d in dirnames if not d.startswith(".") and not d.startswith("build")]
            for fn in filenames:
                names.append(os.path.relpath(os.path.join(dirpath, fn), root))
    return sorted(n.replace(os.sep, "/") for n in names if n.endswith(SOURCE_SUFFIXES))


def closure(libs, name, memo):
    if name in memo:
        return memo[name]
    memo[name] = set()  # a cycle cannot arise (the configuration refuses it), but stays finite
    seen = {name}
    for dep in libs[name].deps:
        if dep in libs:
            seen |= closure(libs, dep, memo)
    memo[name] = seen
    return seen


def components(path):
    return path.split("/")


def is_test_file(path):
    parts = components(path)
    return parts[0] == "bench" or "tests" in parts[:-1] or "fuzz" in parts[:-1]


def is_product(path):
    parts = components(path)
    return not (is_test_file(path) or parts[0] == "tools" or "testing" in parts[:-1])


def in_lua_folder(path):
    return "lua" in components(path)[:-1]


class Layers:
    def __init__(self, libs):
        self.libs = libs
        self.by_folder = {}
        for lib in libs.values():
            self.by_folder.setdefault(lib.folder, []).append(lib)
        self.source_owner = {}
        for lib in libs.values():
            for src in lib.sources:
                self.source_owner[src] = lib
        self.memo = {}

    def folder_of(self, path):
        """The longest library folder holding path, or None."""
        d = os.path.dirname(path)
        while True:
            if d in self.by_folder:
                return d
            if not d:
                return None
            d = os.path.dirname(d)

    def owners(self, path):
        """The libraries a header (or source) belongs to."""
        if path in self.source_owner:
            return {self.source_owner[path].name}
        folder = self.folder_of(path)
        if folder is None:
            return set()
        in_folder = self.by_folder[folder]
        stem = os.path.splitext(path)[0]
        paired = {lib.name for lib in in_folder for src in lib.sources if os.path.splitext(src)[0] == stem}
        return paired or {lib.name for lib in in_folder}

    def reach(self, names):
        out = set()
        for n in names:
            out |= closure(self.libs, n, self.memo)
        return out


def resolve(include, quoted, including, root, tops):
    """The repository path an include names, or None for an outside header."""
    if not quoted:
        return None
    first = include.split("/", 1)[0]
    if "/" in include and first in tops:
        return include
    beside = os.path.normpath(os.path.join(os.path.dirname(including), include)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    return None


def check(root, libs):
    layers = Layers(libs)
    files = tracked_files(root)
    tops = {components(f)[0] for f in files if "/" in f}
    problems = []
    for path in files:
        owners = layers.owners(path) if not is_test_file(path) else set()
        reach = layers.reach(owners)
        product = is_product(path)
        declares_lua = any("zq_lua" in libs[o].deps for o in owners)
        try:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
        except OSError as e:
            problems.append(f"{path}: cannot be read: {e}")
            continue
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quoted, include = m.group(1) == '"', m.group(2).strip()
            where = f"{path}:{number}"
            target = resolve(include, quoted, path, root, tops)
            lua_header = include in LUA_C_HEADERS or (target or "").startswith("platform/lua/")
            if lua_header and product and not in_lua_folder(path) and not declares_lua:
                problems.append(f"{where}: includes the Lua or binding header {include} outside a lua/ face "
                                "(or declare zq_lua in the library, as the Lua hosts do)")
            if target is None:
                continue
            if product and path.startswith("platform/") and not target.startswith("platform/"):
                problems.append(f"{where}: platform/ includes {target}, a header above platform/")
            target_parts = components(target)
            if product and (target_parts[0] == "tools" or "testing" in target_parts[:-1]
                            or "tests" in target_parts[:-1]):
                problems.append(f"{where}: a product file includes {target}, a tools/ or test header")
            if owners:
                wanted = layers.owners(target)
                if wanted and not (wanted & reach):
                    problems.append(f"{where}: {'/'.join(sorted(owners))} includes {target} of "
                                    f"{'/'.join(sorted(wanted))}, outside its DEPS closure")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--libraries", required=True, help="build/libraries.txt")
    ap.add_argument("--source", required=True, help="the repository's root")
    args = ap.parse_args()
    libs = read_libraries(args.libraries)
    if not libs:
        print(f"{args.libraries} lists no library", file=sys.stderr)
        return 1
    problems = check(args.source, libs)
    for p in problems:
        print(p)
    if problems:
        print(f"zq_layering: {len(problems)} include(s) break the layer map", file=sys.stderr)
        return 1
    print(f"zq_layering: {len(libs)} libraries, their includes follow the layer map")
    return 0


if __name__ == "__main__":
    sys.exit(main())
