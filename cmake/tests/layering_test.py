#!/usr/bin/env python3
"""The layering check against planted includes: a copy of the tracked sources
passes as it is, and fails, naming the rule, with each planted include."""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import layering  # noqa: E402

# (file that gets the include, the include line, what the report must say)
CASES = [
    ("core/json/fast_json.h", '#include "core/events/zq_event_mgr.h"', "outside its DEPS closure"),
    ("platform/content/template_component_readers.h", '#include "core/common/zq_singleton.h"',
     "a header above platform/"),
    ("resources/assets/zq_res_mgr.cpp", '#include "platform/testing/temp_dir.h"', "a tools/ or test header"),
    ("app/game_scene.cpp", '#include "tools/contentpack/content_packer.h"', "a tools/ or test header"),
    ("ui/zq_ui_mgr.cpp", "#include <lua.hpp>", "Lua or binding header"),
    ("ui/zq_ui_mgr.cpp", '#include "platform/lua/lua_bind.h"', "Lua or binding header"),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--libraries", required=True)
    ap.add_argument("--source", required=True)
    args = ap.parse_args()
    libs = layering.read_libraries(args.libraries)
    work = tempfile.mkdtemp(prefix="zq_layering_")
    failures = []
    try:
        for rel in layering.tracked_files(args.source):
            dst = os.path.join(work, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copyfile(os.path.join(args.source, rel), dst)
        clean = layering.check(work, libs)
        if clean:
            failures.append("the unchanged copy fails: " + "; ".join(clean))
        for rel, line, expected in CASES:
            path = os.path.join(work, rel)
            if not os.path.isfile(path):
                failures.append(f"{rel}: the case's file is missing")
                continue
            with open(path, encoding="utf-8") as f:
                original = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(line + "\n" + original)
            found = layering.check(work, libs)
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
            hits = [p for p in found if p.startswith(rel + ":1:") and expected in p]
            if not hits:
                failures.append(f"{rel} with {line}: expected \"{expected}\", got {found or 'nothing'}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print(f)
    if failures:
        return 1
    print(f"zq_layering_catches_planted_includes: the copy passes and all {len(CASES)} planted includes fail")
    return 0


if __name__ == "__main__":
    sys.exit(main())
