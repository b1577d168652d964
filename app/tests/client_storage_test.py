#!/usr/bin/env python3
"""The client's persistent folder and the content address's failures, as a
user meets them: zq_client as a child process against the local CDN.

  - two clients on one folder: the second says so in one line and exits 1,
    the first finishes the chain on the new scripts and tables;
  - a relative --persistent, run twice from the same directory: both runs
    complete the chain, the second finds its stored start-up file;
  - a fresh persistent folder the client cannot write (a read-only tmpfs
    where the test may mount one, else its update folder's name taken by a
    file): the chain ends with the network event and one line naming the
    folder, instead of hanging;
  - a 404 or 500 on the catalog, its hash or the address map's bundle
    ("others"): the network event, and one line naming the file and the status.
"""
import os, shutil, signal, subprocess, sys, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chain_run import LocalChain, parse_args, DONE, FAILED  # noqa: E402

args = parse_args()

shutil.rmtree(args.work, ignore_errors=True)
os.makedirs(args.work)
failures = []


def check(what, ok, lines=()):
    if not ok:
        failures.append(what)
        print("FAILED: " + what)
        for l in lines[-40:]:
            print("    " + l)


def has(lines, *parts):
    return any(all(p in l for p in parts) for l in lines)


# Two clients on one folder; the first holds the folder from its first line on.
with LocalChain(args, os.path.join(args.work, "shared"),
                [f"/content/{c}/Lua.zip=bps=200000" for c in ("a", "b")]) as chain:
    folder = os.path.join(args.work, "shared", "persist")
    second = {}

    def start_second(line, child):
        if "zq_client: package" in line and "lines" not in second:
            out = subprocess.run([args.client, "--package", chain.package, "--persistent", folder, "--frames", "5",
                                  "--fixed-step", "0.1"], capture_output=True, text=True, env=chain.env, timeout=30)
            second["status"] = out.returncode
            second["lines"] = (out.stdout + out.stderr).splitlines()
        return False

    first_lines, _, _ = chain.run(folder, on_line=start_second, limit=60)
    check("the second client on a folder exits 1", second.get("status") == 1, second.get("lines", []))
    check("the second client says so in one line",
          sum(1 for l in second.get("lines", []) if "another client is running on the persistent folder" in l) == 1,
          second.get("lines", []))
    check("the second client touches nothing: no Lua state", not has(second.get("lines", []), "Main.lua"),
          second.get("lines", []))
    faults = chain.recovery_faults(folder, first_lines)
    check("the first client finishes the chain: " + "; ".join(faults), not faults, first_lines)
    # A client that ended gives the folder back, also when it was killed.
    killed = chain.spawn(folder)
    time.sleep(1.0)
    killed.send_signal(signal.SIGKILL)
    killed.wait()
    again, _, _ = chain.run(folder, limit=60)
    check("after a killed client the folder is free again", has(again, DONE) and not has(again, "another client"),
          again)

# A relative --persistent, twice from the same directory.
with LocalChain(args, os.path.join(args.work, "relative")) as chain:
    cwd = os.path.join(args.work, "relative", "caller")
    os.makedirs(cwd)
    first, _, _ = chain.run("rel/data", cwd=cwd, limit=60)
    second_run, _, _ = chain.run("rel/data", cwd=cwd, limit=60)
    absolute = os.path.join(cwd, "rel", "data")
    check("a relative --persistent: the first run completes", has(first, DONE) and not has(first, FAILED), first)
    check("a relative --persistent: the first run names the absolute folder",
          has(first, "persistent storage " + absolute), first)
    check("a relative --persistent: the second run completes on its stored start-up file",
          has(second_run, DONE) and not has(second_run, FAILED) and has(second_run, "InitGame hand-over: AddressableInitCor"),
          second_run)
    check("a relative --persistent: the stored start-up file is read",
          not has(second_run, "the persistent start-up file could not be read"), second_run)

# A fresh persistent folder the client cannot write.
with LocalChain(args, os.path.join(args.work, "readonly")) as chain:
    folder = os.path.join(args.work, "readonly", "persist")
    os.makedirs(folder)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=1m", "zq_test_tmpfs", folder],
                             capture_output=True).returncode == 0
    if not mounted:
        with open(os.path.join(folder, "AB_Android"), "w") as f:
            f.write("a file where the update folder goes")
    try:
        lines, seconds, _ = chain.run(folder, limit=30)
    finally:
        if mounted:
            subprocess.run(["umount", "-l", folder])
    check("a folder that cannot be written gives the network event", has(lines, FAILED), lines)
    check("and one line naming the persistent folder",
          sum(1 for l in lines if "the persistent folder cannot be written" in l) == 1, lines)
    check("and no update of any kind", not has(lines, "GC:Lua Update") and not has(lines, DONE), lines)

# A 404 or 500 on the catalog, its hash or the address map's bundle.
for path, status, names in (("catalog_42.json", 404, ("catalog_42.json", "404")),
                            ("catalog_42.hash", 500, ("catalog_42.hash", "500")),
                            ("others", 404, ("others", "404"))):
    with LocalChain(args, os.path.join(args.work, "status_" + path),
                    [f"/content/{c}/{path}=status={status}" for c in ("a", "b")]) as chain:
        folder = os.path.join(args.work, "status_" + path, "persist")
        lines, _, _ = chain.run(folder, limit=60)
        check(f"{status} on {path}: the network event", has(lines, FAILED), lines)
        check(f"{status} on {path}: one line names the file and the status",
              sum(1 for l in lines if l.startswith("[error]") and all(n in l for n in names)) == 1, lines)

print(f"client storage test: {len(failures)} failures")
sys.exit(1 if failures else 0)
