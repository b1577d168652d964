#!/usr/bin/env python3
"""The client's content update killed with SIGKILL at many points.

Runs zq_client as a child process against the local CDN (zq_serve_content
over the chain's tree, the bundles and archives throttled so that downloads
take a while) from a fresh persistent folder, and kills it with SIGKILL:
after the k-th line of the chain's output (stages, bars, unzip steps,
download steps), at evenly spread moments of a reference run, and at each
step of putting the new scripts and tables in place (the client holds
there when ZQ_HOLD_AT names the step: between the two archive steps,
between the swaps and the hash texts). After each kill it checks the folder
as the next start would find it, then starts the client for one frame (its
start completes a half-done update before the Lua host starts) and checks
that scripts and tables belong to one version, and then lets a further
start finish the chain. Passes when

  - at every kill the live "Lua" and "Config" folders are absent (the
    package's are used) or exactly the new ones, a stored hash text only
    sits beside its complete new folder (a half-replaced catalog pair, whose
    hash no longer matches, is refused by the next start and counted);
  - after the next start's first frame the scripts and the tables are both
    the package's or both the update's, each hash text names its folder,
    nothing is left half done, and the first Lua state ran the scripts there;
  - every later run completes the chain without the network event, its
    last Lua state runs the updated scripts, and afterwards the folders are
    exactly the new ones with their hash texts, and the start-up groups'
    bundles are all in the cache.

It prints the number of kill points, of distinct folder states seen at the
kills, and of recoveries.
"""
import concurrent.futures, hashlib, os, shutil, signal, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chain_run import LocalChain, parse_args, read, tree, UPDATED, STARTS  # noqa: E402

args = parse_args([("--points", int, 60), ("--jobs", int, 4)])

# The steps of putting the new scripts and tables in place, in order.
HOLD_POINTS = ("Lua staged", "commit marked", "hash texts removed", "Lua swapped", "Config swapped",
               "Lua.hash written", "Config.hash written")


def chain_line(line):
    return "start-up:" in line or "GC:" in line or "InitGame hand-over" in line


shutil.rmtree(args.work, ignore_errors=True)
rules = []
for c in ("a", "b"):
    rules += [f"/content/{c}/Lua.zip=bps=40000", f"/content/{c}/Config.zip=bps=80000"]
    rules += [f"/content/{c}/{b}=bps=1500000" for b in ("scenery", "maps", "music", "video")]
chain = LocalChain(args, args.work, rules)
try:
    refused_pairs = []

    def state_faults(persist):
        """What the next start would find wrong; and a fingerprint of the folder."""
        faults = []
        ab = os.path.join(persist, "AB_Android")
        for part in ("Lua", "Config"):
            live = os.path.join(ab, part)
            if os.path.isdir(live) and tree(live) != chain.new_trees[part]:
                faults.append(f"{part} is neither absent nor the complete new folder")
            hp = os.path.join(ab, part + ".hash")
            if os.path.exists(hp):
                if read(hp).decode().strip() != chain.remote_hash[part]:
                    faults.append(f"{part}.hash holds another text")
                if not os.path.isdir(live) or tree(live) != chain.new_trees[part]:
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
                        for d, _, fs in os.walk(persist) for f in fs if f != ".zq_client.lock")
        return faults, tuple(print_)

    def first_frame_faults(persist):
        """The next start's first frame: the half-done update completed before the host starts."""
        lines, _, _ = chain.run(persist, frames="1", stop_at=())
        faults, version = chain.pair_faults(persist)
        ran_updated = any(UPDATED in l for l in lines)
        if not any(STARTS in l for l in lines):
            faults.append("the first frame started no Lua state")
        elif ran_updated != (version["Lua"] == "update"):
            faults.append("the first Lua state ran other scripts than the folder holds")
        return [f + " (after the first frame)" for f in faults]

    # The reference run: how many chain lines, how long.
    ref = os.path.join(args.work, "reference")
    ref_lines, ref_seconds, _ = chain.run(ref)
    ref_faults = chain.recovery_faults(ref, ref_lines)
    if ref_faults:
        print("\n".join(ref_lines))
        sys.exit("kill test: the reference run failed: " + "; ".join(ref_faults))
    total_lines = sum(1 for l in ref_lines if chain_line(l))
    half = args.points // 2
    points = [("line", 1 + (k * (total_lines - 1)) // max(1, half - 1)) for k in range(half)]
    points += [("time", ref_seconds * (k + 0.5) / (args.points - half)) for k in range(args.points - half)]
    points += [("hold", step) for step in HOLD_POINTS]

    def one(i_point):
        i, (kind, at) = i_point
        persist = os.path.join(args.work, f"kill{i:03d}")
        seen = {"chain lines": 0, "held": False}

        def on_line(line, child):
            if kind == "line" and chain_line(line):
                seen["chain lines"] += 1
                if seen["chain lines"] >= at:
                    child.send_signal(signal.SIGKILL)
                    return True
            if kind == "hold" and line.endswith("zq_client: holding at " + at):
                seen["held"] = True
                child.send_signal(signal.SIGKILL)
                return True
            return False

        if kind == "time":
            killed_lines, _, _ = chain.run(persist, kill_after_seconds=at, stop_signal=signal.SIGKILL)
        else:
            env = {"ZQ_HOLD_AT": at} if kind == "hold" else {}
            killed_lines, _, _ = chain.run(persist, on_line=on_line, env=env, stop_signal=signal.SIGKILL)
        faults, fingerprint = state_faults(persist)
        if kind == "hold" and not seen["held"]:
            faults.append("the client never reached the step")
        faults += first_frame_faults(persist)
        lines, _, _ = chain.run(persist)
        faults += chain.recovery_faults(persist, lines)
        if not faults:
            shutil.rmtree(persist, ignore_errors=True)
        return i, kind, at, faults, fingerprint, killed_lines[-1] if killed_lines else ""

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(one, enumerate(points)))
    bad = [r for r in results if r[3]]
    for i, kind, at, faults, _, last in bad:
        where = f"{at:.3f}" if kind == "time" else str(at)
        print(f"kill point {i} ({kind} {where}), last line before the kill: {last}")
        for f in faults:
            print("   " + f)
    states = len({r[4] for r in results})
    print(f"kill test: {len(results)} SIGKILL points over a chain of {total_lines} lines and "
          f"{ref_seconds:.2f} s, {len(HOLD_POINTS)} of them inside the commit of scripts and tables, "
          f"{states} distinct folder states at the kill, "
          f"{len(results) - len(bad)} of {len(results)} recoveries complete on the new scripts and tables, "
          f"{len(refused_pairs)} of them from a half-replaced catalog pair the next start refused")
    sys.exit(1 if bad else 0)
finally:
    chain.close()
