"""The client's start-up chain against a local CDN, for the process tests.

LocalChain starts zq_serve_content over a copy of the chain's tree (the
addresses in it pointed at the server), assembles the package as the run
command does, and runs zq_client on a persistent folder, its stderr read
line by line so that a test can act on a line (kill the client there).
"""
import argparse, hashlib, os, shutil, signal, subprocess, threading, time

UPDATED = "Main.lua: the updated scripts run"
STARTS = "Main.lua: the scripts start"
DONE = "start-up: 1182"
FAILED = "start-up: 1161"
START_GROUPS = ("scenery", "maps", "music", "video")


def read(p):
    with open(p, "rb") as f:
        return f.read()


def tree(root):
    out = {}
    for d, _, files in os.walk(root):
        for f in files:
            p = os.path.join(d, f)
            out[os.path.relpath(p, root)] = hashlib.sha256(read(p)).hexdigest()
    return out


def parse_args(extra=()):
    """The paths every process test gets from CMake; extra: (flag, type, default) rows."""
    ap = argparse.ArgumentParser()
    for flag in ("--client", "--cdn", "--chain", "--package", "--update", "--work"):
        ap.add_argument(flag, required=True)
    for flag, kind, default in extra:
        ap.add_argument(flag, type=kind, default=default)
    return ap.parse_args()


class LocalChain:
    def __init__(self, args, work, rules=(), allow_http=True):
        """args: the paths the test got (client, cdn, chain, package, update)."""
        self.args = args
        self.work = work
        os.makedirs(work, exist_ok=True)
        self.cdn_root = os.path.join(work, "cdn")
        shutil.copytree(args.chain, self.cdn_root)
        port_file = os.path.join(work, "cdn.port")
        rule_args = []
        for r in rules:
            rule_args += ["--rule", r]
        self.server = subprocess.Popen([args.cdn, "--root", self.cdn_root, "--port", "0", "--port-file", port_file,
                                        "--threads", "32"] + rule_args, stdout=subprocess.DEVNULL)
        for _ in range(500):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.02)
        self.address = "http://127.0.0.1:" + open(port_file).read().strip()
        for d, _, files in os.walk(self.cdn_root):
            for f in files:
                p = os.path.join(d, f)
                data = read(p)
                if b"@CDN@" in data:
                    with open(p, "wb") as fh:
                        fh.write(data.replace(b"@CDN@", self.address.encode()))
        # The package as the run command assembles it for the chain.
        self.package = os.path.join(work, "package")
        shutil.copytree(args.package, self.package)
        shutil.copy(os.path.join(self.cdn_root, "package", "IniDomestic.txt"), self.package)
        for sub in ("Resources", "Settings", "aa"):
            os.makedirs(os.path.join(self.package, sub), exist_ok=True)
        shutil.copy(os.path.join(self.cdn_root, "package", "Resources", "LoadingText.json"),
                    os.path.join(self.package, "Resources"))
        with open(os.path.join(self.package, "Settings", "update_settings.json"), "w") as f:
            f.write('{"allowHttpContent": %s}' % ("true" if allow_http else "false"))
        shutil.copy(os.path.join(self.package, "Content", "catalog.json"), os.path.join(self.package, "aa"))
        shutil.copy(os.path.join(self.package, "Content", "catalog.hash"),
                    os.path.join(self.package, "catalog_1.2.0.hash"))
        self.new_trees = {part: tree(os.path.join(args.update, "packed", part)) for part in ("Lua", "Config")}
        self.remote_hash = {part: read(os.path.join(args.update, part + ".hash")).decode().strip()
                            for part in ("Lua", "Config")}
        self.env = {k: v for k, v in os.environ.items() if k not in ("ZQ_GAME_SERVER", "ZQ_CHAT_SERVER", "ZQ_HOLD_AT")}

    def close(self):
        self.server.terminate()
        self.server.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def spawn(self, persist, extra=(), env=None, cwd=None, frames="100000000"):
        e = dict(self.env)
        e.update(env or {})
        return subprocess.Popen([self.args.client, "--package", self.package, "--persistent", persist,
                                 "--fixed-step", "0.1", "--frames", frames, "--status-every", "0"] + list(extra),
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=e, text=True,
                                errors="replace", cwd=cwd)

    def run(self, persist, on_line=None, kill_after_seconds=None, limit=30.0, stop_at=(DONE, FAILED),
            stop_signal=signal.SIGTERM, **spawn_args):
        """Runs the client. on_line(line, child) may signal it (returning True: nothing more to do); a
        stop_at line sends stop_signal; kill_after_seconds sends SIGKILL then. Returns (lines, seconds,
        exit status)."""
        child = self.spawn(persist, **spawn_args)
        lines = []
        started = time.monotonic()
        done = threading.Event()

        def reader():
            for line in child.stderr:
                if "UpdateBeat" in line:
                    continue
                line = line.rstrip("\n")
                lines.append(line)
                if done.is_set():
                    continue
                if on_line and on_line(line, child):
                    done.set()
                elif any(s in line for s in stop_at):
                    done.set()
                    child.send_signal(stop_signal)

        t = threading.Thread(target=reader)
        t.start()
        if kill_after_seconds is not None and not done.wait(kill_after_seconds):
            done.set()
            if child.poll() is None:
                child.send_signal(signal.SIGKILL)
        try:
            child.wait(timeout=max(1.0, limit - (time.monotonic() - started)))
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
        t.join()
        return lines, time.monotonic() - started, child.returncode

    def pair_faults(self, persist):
        """The scripts and the tables of one version (both the package's or both the update's), each
        hash text beside its own folder, nothing of an update left half done."""
        faults = []
        ab = os.path.join(persist, "AB_Android")
        version = {}
        for part in ("Lua", "Config"):
            live = os.path.join(ab, part)
            if not os.path.isdir(live):
                version[part] = "package"
            elif tree(live) == self.new_trees[part]:
                version[part] = "update"
            else:
                version[part] = "neither"
                faults.append(f"{part} is neither absent nor the complete new folder")
            hp = os.path.join(ab, part + ".hash")
            if os.path.exists(hp) and (version[part] != "update" or read(hp).decode().strip() != self.remote_hash[part]):
                faults.append(f"{part}.hash does not name the {part} folder beside it")
        if version["Lua"] != version["Config"]:
            faults.append(f"scripts of the {version['Lua']} run on tables of the {version['Config']}")
        for left in ("Update.commit", "Lua.staging", "Config.staging", "Lua.old", "Config.old"):
            if os.path.exists(os.path.join(ab, left)):
                faults.append(f"{left} is left")
        return faults, version

    def recovery_faults(self, persist, lines):
        """What a run that completed the chain must leave and have shown."""
        faults = []
        text = "\n".join(lines)
        if DONE not in text:
            faults.append("the run did not complete the chain")
        if FAILED in text:
            faults.append("the run raised the network event")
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
            if not os.path.isdir(os.path.join(ab, part)) or tree(os.path.join(ab, part)) != self.new_trees[part]:
                faults.append(f"afterwards {part} is not exactly the new folder")
            hp = os.path.join(ab, part + ".hash")
            if not os.path.exists(hp) or read(hp).decode().strip() != self.remote_hash[part]:
                faults.append(f"afterwards {part}.hash is not the remote text")
        bundles = os.listdir(os.path.join(persist, "content", "bundles")) \
            if os.path.isdir(os.path.join(persist, "content", "bundles")) else []
        for b in START_GROUPS:
            if not any(n.startswith(b + "_") for n in bundles):
                faults.append(f"afterwards bundle {b} is not in the cache")
        return faults
