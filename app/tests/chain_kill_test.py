#!/usr/bin/env python3
"""The client's content update killed with SIGKILL at many points.

Runs zq_client as a child process against the local CDN (zq_serve_content
over the chain's tree, the bundles and archives throttled so that downloads
take a while) from a fresh persistent folder, and kills it with SIGKILL:
after the k-th line of the chain's output (stages, bars, unzip steps,
download steps) and at evenly spread moments of a reference run. After each
kill it checks the folder as the next start would find it, then starts the
client again on it and lets the chain finish. Passes when

  - at every kill the live "Lua" and "Config" folders are absent (the
    package's are used) or exactly the new ones, a stored hash text only
    sits beside its complete new folder (a half-replaced catalog pair, whose
    hash no longer matches, is refused by the next start and counted);
  - every second run completes the chain without the network event, its
    last Lua state runs the updated scripts, and afterwards the folders are
    exactly the new ones with their hash texts, and the start-up groups'
    bundles are all in the cache.

It prints the number of kill points, of distinct folder states seen at the
kills, and of recoveries.
"""
import argparse, concurrent.futures, hashlib, os, shutil, signal, subprocess, sys, threading, time

ap = argparse.ArgumentParser()
ap.add_argument("--client", required=True)
ap.add_argument("--cdn", required=True)
ap.add_argument("--chain", required=True)
ap.add_argument("--package", required=True)
ap.add_argument("--update", required=True)
ap.add_argument("--work", required=True)
ap.add_argument("--points", type=int, default=60)
ap.add_argument("--jobs", type=int, default=4)
args = ap.parse_args()

UPDATED = "Main.lua: the updated scripts run"
STARTS = "Main.lua: the scripts start"
DONE = "start-up: 1182"
FAILED = "start-up: 1161"
START_GROUPS = ("scenery", "maps", "music", "video")


def chain_line(line):
    return "start-up:" in line or "GC:" in line or "InitGame hand-over" in line


def tree(root):
    out = {}
    for d, _, files in os.walk(root):
        for f in files:
            p = os.path.join(d, f)
            with open(p, "rb") as fh:
                out[os.path.relpath(p, root)] = hashlib.sha256(fh.read()).hexdigest()
    return out


def read(p):
    with open(p, "rb") as f:
        return f.read()


shutil.rmtree(args.work, ignore_errors=True)
os.makedirs(args.work)
cdn_root = os.path.join(args.work, "cdn")
shutil.copytree(args.chain, cdn_root)
port_file = os.path.join(args.work, "cdn.port")
rules = []
for c in ("a", "b"):
    rules += ["--rule", f"/content/{c}/Lua.zip=bps=40000", "--rule", f"/content/{c}/Config.zip=bps=80000"]
    for b in START_GROUPS:
        rules += ["--rule", f"/content/{c}/{b}=bps=1500000"]
server = subprocess.Popen([args.cdn, "--root", cdn_root, "--port", "0", "--port-file", port_file,
                           "--threads", "32"] + rules, stdout=subprocess.DEVNULL)
try:
    for _ in range(200):
        if os.path.exists(port_file) and open(port_file).read().strip():
            break
        time.sleep(0.02)
    address = "http://127.0.0.1:" + open(port_file).read().strip()
    for d, _, files in os.walk(cdn_root):
        for f in files:
            p = os.path.join(d, f)
            data = read(p)
            if b"@CDN@" in data:
                with open(p, "wb") as fh:
                    fh.write(data.replace(b"@CDN@", address.encode()))

    # The package as the run command assembles it for the chain.
    pkg = os.path.join(args.work, "package")
    shutil.copytree(args.package, pkg)
    shutil.copy(os.path.join(cdn_root, "package", "IniDomestic.txt"), pkg)
    os.makedirs(os.path.join(pkg, "Resources"), exist_ok=True)
    os.makedirs(os.path.join(pkg, "Settings"), exist_ok=True)
    os.makedirs(os.path.join(pkg, "aa"), exist_ok=True)
    shutil.copy(os.path.join(cdn_root, "package", "Resources", "LoadingText.json"), os.path.join(pkg, "Resources"))
    with open(os.path.join(pkg, "Settings", "update_settings.json"), "w") as f:
        f.write('{"allowHttpContent": true}')
    shutil.copy(os.path.join(pkg, "Content", "catalog.json"), os.path.join(pkg, "aa"))
    shutil.copy(os.path.join(pkg, "Content", "catalog.hash"), os.path.join(pkg, "catalog_1.2.0.hash"))

    new_trees = {part: tree(os.path.join(args.update, "packed", part)) for part in ("Lua", "Config")}
    remote_hash = {part: read(os.path.join(args.update, part + ".hash")).decode().strip() for part in ("Lua", "Config")}
    env = {k: v for k, v in os.environ.items() if k not in ("ZQ_GAME_SERVER", "ZQ_CHAT_SERVER")}

    def spawn(persist):
        return subprocess.Popen([args.client, "--package", pkg, "--persistent", persist, "--fixed-step", "0.1",
                                 "--frames", "100000000", "--status-every", "0"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True,
                                errors="replace")

    def run(persist, kill_after_line=None, kill_after_seconds=None, limit=30.0):
        """Runs the client; SIGKILL at the trigger, else SIGTERM once the chain is through."""
        child = spawn(persist)
        lines, killed = [], threading.Event()
        started = time.monotonic()

        def reader():
            n = 0
            for line in child.stderr:
                if "UpdateBeat" in line:
                    continue
                lines.append(line.rstrip("\n"))
                if chain_line(line):
                    n += 1
                    if kill_after_line is not None and n >= kill_after_line and not killed.is_set():
                        killed.set()
                        child.send_signal(signal.SIGKILL)
                if DONE in line or FAILED in line:
                    if kill_after_line is None and kill_after_seconds is None:
                        child.send_signal(signal.SIGTERM)
                    elif not killed.is_set():
                        killed.set()
                        child.send_signal(signal.SIGKILL)

        t = threading.Thread(target=reader)
        t.start()
        if kill_after_seconds is not None:
            time.sleep(kill_after_seconds)
            if not killed.is_set():
                killed.set()
                child.send_signal(signal.SIGKILL)
        try:
            child.wait(timeout=max(1.0, limit - (time.monotonic() - started)))
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
        t.join()
        return lines, time.monotonic() - started

    refused_pairs = []

    def state_faults(persist):
        """What the next start would find wrong; and a fingerprint of the folder."""
        faults = []
        ab = os.path.join(persist, "AB_Android")
        for part in ("Lua", "Config"):
            live = os.path.join(ab, part)
            if os.path.isdir(live) and tree(live) != new_trees[part]:
                faults.append(f"{part} is neither absent nor the complete new folder")
            hp = os.path.join(ab, part + ".hash")
            if os.path.exists(hp):
                if read(hp).decode().strip() != remote_hash[part]:
                    faults.append(f"{part}.hash holds another text")
                if not os.path.isdir(live) or tree(live) != new_trees[part]:
                    faults.append(f"{part}.hash is stored without its complete folder")
        if os.path.exists(os.path.join(ab, "IniDomestic.txt")):
            cat = os.path.join(persist, "content", "catalogs")
            pair = [os.path.join(cat, "main" + e) for e in (".json", ".hash")]
            # The catalog and its hash are two files; a kill between their renames leaves a pair
            # whose hash does not match, which the next start refuses (it falls back to the
            # packaged catalog and updates again). That is safe; the recovery run must show it.
            if not all(os.path.exists(p) for p in pair) or \
                    hashlib.sha256(read(pair[0])).hexdigest() != read(pair[1]).decode().strip():
                refused_pairs.append(persist)
        print_ = sorted((os.path.relpath(os.path.join(d, f), persist), os.path.getsize(os.path.join(d, f)))
                        for d, _, fs in os.walk(persist) for f in fs)
        return faults, tuple(print_)

    def recovery_faults(persist, lines):
        faults = []
        text = "\n".join(lines)
        if DONE not in text:
            faults.append("the second run did not complete the chain")
        if FAILED in text:
            faults.append("the second run raised the network event")
        starts = [i for i, l in enumerate(lines) if STARTS in l]
        if not starts or not any(UPDATED in l for l in lines[starts[-1]:]):
            faults.append("the last Lua state does not run the updated scripts")
        for l in lines:
            # The stop signal that ends the run interrupts the scripts' frame on purpose.
            if "the client is stopping" in l:
                continue
            if l.startswith("[error]") and ("lua" in l.lower() or "script" in l.lower()):
                faults.append("script error: " + l)
        ab = os.path.join(persist, "AB_Android")
        for part in ("Lua", "Config"):
            if not os.path.isdir(os.path.join(ab, part)) or tree(os.path.join(ab, part)) != new_trees[part]:
                faults.append(f"after the second run {part} is not exactly the new folder")
            hp = os.path.join(ab, part + ".hash")
            if not os.path.exists(hp) or read(hp).decode().strip() != remote_hash[part]:
                faults.append(f"after the second run {part}.hash is not the remote text")
        bundles = os.listdir(os.path.join(persist, "content", "bundles")) \
            if os.path.isdir(os.path.join(persist, "content", "bundles")) else []
        for b in START_GROUPS:
            if not any(n.startswith(b + "_") for n in bundles):
                faults.append(f"after the second run bundle {b} is not in the cache")
        return faults

    # The reference run: how many chain lines, how long.
    ref = os.path.join(args.work, "reference")
    ref_lines, ref_seconds = run(ref)
    ref_faults = recovery_faults(ref, ref_lines)
    if ref_faults:
        print("\n".join(ref_lines))
        sys.exit("kill test: the reference run failed: " + "; ".join(ref_faults))
    total_lines = sum(1 for l in ref_lines if chain_line(l))
    half = args.points // 2
    points = [("line", 1 + (k * (total_lines - 1)) // max(1, half - 1)) for k in range(half)]
    points += [("time", ref_seconds * (k + 0.5) / (args.points - half)) for k in range(args.points - half)]

    def one(i_point):
        i, (kind, at) = i_point
        persist = os.path.join(args.work, f"kill{i:03d}")
        if kind == "line":
            killed_lines, _ = run(persist, kill_after_line=at)
        else:
            killed_lines, _ = run(persist, kill_after_seconds=at)
        faults, fingerprint = state_faults(persist)
        lines, _ = run(persist)
        faults += recovery_faults(persist, lines)
        if not faults:
            shutil.rmtree(persist, ignore_errors=True)
        return i, kind, at, faults, fingerprint, killed_lines[-1] if killed_lines else ""

    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(one, enumerate(points)))
    bad = [r for r in results if r[3]]
    for i, kind, at, faults, _, last in bad:
        print(f"kill point {i} ({kind} {at:.3f}), last line before the kill: {last}")
        for f in faults:
            print("   " + f)
    states = len({r[4] for r in results})
    print(f"kill test: {len(results)} SIGKILL points over a chain of {total_lines} lines and "
          f"{ref_seconds:.2f} s, {states} distinct folder states at the kill, "
          f"{len(results) - len(bad)} of {len(results)} recoveries complete on the new scripts and tables, "
          f"{len(refused_pairs)} of them from a half-replaced catalog pair the next start refused")
    sys.exit(1 if bad else 0)
finally:
    server.terminate()
    server.wait()
