#!/usr/bin/env python3
"""Configures the tiny project in cmake/tests/order with its libraries in
order (it must configure) and out of order (it must stop, naming the link)."""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# (declaration order, the message the configuration must stop with or None)
CASES = [
    ("zq_low;zq_mid;zq_top", None),
    ("zq_low;zq_top;zq_mid", "zq_top links zq_mid, which ZQ_MODULES declares later"),
    ("zq_mid;zq_low;zq_top", "zq_mid links zq_low, which ZQ_MODULES declares later"),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cmake", required=True)
    ap.add_argument("--helpers", required=True, help="the folder of Zq.cmake")
    ap.add_argument("--work", required=True)
    args = ap.parse_args()
    failures = []
    for i, (order, expected) in enumerate(CASES):
        build = os.path.join(args.work, f"case{i}")
        shutil.rmtree(build, ignore_errors=True)
        run = subprocess.run([args.cmake, "-S", os.path.join(HERE, "order"), "-B", build,
                              f"-DZQ_HELPERS={args.helpers}", f"-DZQ_ORDER={order}"],
                             capture_output=True, text=True)
        out = run.stdout + run.stderr
        if expected is None and run.returncode != 0:
            failures.append(f"{order}: in order, but the configuration failed:\n{out}")
        if expected is not None and (run.returncode == 0 or expected not in out):
            failures.append(f"{order}: expected the configuration to stop with \"{expected}\", "
                            f"got status {run.returncode}:\n{out}")
    for f in failures:
        print(f)
    if failures:
        return 1
    print(f"zq_order_check: {len(CASES)} declaration orders, each configured or refused as it should be")
    return 0


if __name__ == "__main__":
    sys.exit(main())
