#!/usr/bin/env python3
"""Kills the real game at random moments and checks the player's store after each kill.

Each round starts, on one save folder, the headless game on a recorded input
script (tests/app/scripts/), a loop of `runner prefs set`, or both at once, and
kills them with SIGKILL at a random moment (sometimes after they have ended).
After every round the store must load (`runner prefs dump`), nothing may have
been set aside as unreadable, the saved progress must parse, and progress must
never go back: the level never drops, and the counter that `prefs set` wrote
never drops below the last value it reported written.

    scripts/kill-campaign.py [--rounds N] [--workers W] [--seed S] [--runner PATH]

Exit status 0 when every round left a sound store; 1 with the first faults.
"""

import argparse
import glob
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COUNTER = "Campaign.n"


class Worker:
    """One save folder and its own sequence of rounds."""

    def __init__(self, runner, scripts, folder, rng, durations):
        self.runner = runner
        self.scripts = scripts
        self.folder = folder
        self.rng = rng
        self.durations = durations
        self.level = 0  # the highest level seen in the store
        self.counter = 0  # the highest counter seen in the store
        self.committed = 0  # the highest counter `prefs set` reported written
        self.next_level = 1
        self.rounds = 0
        self.killed_mid_write = 0
        self.kills = 0
        self.faults = []

    def game(self, deadline):
        self.next_level += self.rng.randint(0, 2)
        script = self.rng.choice(self.scripts)
        args = [self.runner, "--headless", "--frames", str(self.rng.randint(200, 700)),
                "--input", script, "--level", str(self.next_level), "--save-dir", self.folder]
        return self.run_until(args, deadline)

    def prefs_loop(self, deadline):
        value = self.counter
        while time.monotonic() < deadline:
            value += 1
            args = [self.runner, "prefs", "set", COUNTER, str(value), "--save-dir", self.folder]
            status = self.run_until(args, deadline)
            if status == 0:
                self.committed = max(self.committed, value)
            elif status is None:
                return
            elif status != 1:  # 1: the folder was in use by the game, said clearly
                self.faults.append(f"prefs set exited with {status}")

    def run_until(self, args, deadline):
        """Runs a command until it ends or the deadline passes; None when killed."""
        proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        try:
            _, err = proc.communicate(timeout=max(0.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            proc.send_signal(signal.SIGKILL)
            proc.communicate()
            self.kills += 1
            return None
        if proc.returncode not in (0, 1):
            self.faults.append(f"{' '.join(args[1:3])} exited with {proc.returncode}: "
                               f"{err.decode(errors='replace')[-300:]}")
        return proc.returncode

    def round(self):
        kind = self.rng.choice(["game", "game", "prefs", "both"])
        span = self.durations[kind if kind != "both" else "game"]
        deadline = time.monotonic() + self.rng.uniform(0.0, span * 1.2)
        if kind == "both":
            loop = threading.Thread(target=self.prefs_loop, args=(deadline,))
            loop.start()
            self.game(deadline)
            loop.join()
        elif kind == "game":
            self.game(deadline)
        else:
            self.prefs_loop(deadline)
        self.rounds += 1
        self.check(kind)

    def check(self, kind):
        where = f"round {self.rounds} ({kind}) in {self.folder}"
        if glob.glob(os.path.join(self.folder, "prefs.json.tmp-*")):
            self.killed_mid_write += 1
        if glob.glob(os.path.join(self.folder, "prefs.json.unreadable-*")):
            self.faults.append(f"{where}: the store was set aside as unreadable")
            return
        path = os.path.join(self.folder, "prefs.json")
        if not os.path.exists(path):
            if self.level or self.counter:
                self.faults.append(f"{where}: the store is gone")
            return
        try:
            with open(path, "rb") as f:
                store = json.loads(f.read().decode("utf-8"))
        except (ValueError, UnicodeDecodeError) as e:
            self.faults.append(f"{where}: prefs.json does not parse: {e}")
            return
        dump = subprocess.run([self.runner, "prefs", "dump", "--save-dir", self.folder],
                              capture_output=True, timeout=60)
        if dump.returncode != 0 or json.loads(dump.stdout) != store:
            self.faults.append(f"{where}: prefs dump failed or differs: {dump.stderr[-300:]}")
        level = 0
        if "Data" in store:
            try:
                level = json.loads(store["Data"])["Game"]["Level"]["value"]
            except (ValueError, KeyError, TypeError) as e:
                self.faults.append(f"{where}: the saved progress does not parse: {e}")
        if level < self.level:
            self.faults.append(f"{where}: the level went back from {self.level} to {level}")
        counter = store.get(COUNTER, 0)
        if counter < max(self.counter, self.committed):
            self.faults.append(f"{where}: the counter went back to {counter} (had "
                               f"{self.counter}, {self.committed} reported written)")
        if any(k.endswith(".unreadable") or ".unreadable." in k for k in store):
            self.faults.append(f"{where}: a value was kept aside as unreadable")
        self.level = max(self.level, level)
        self.counter = max(self.counter, counter)


def timed(args):
    start = time.monotonic()
    subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)
    return time.monotonic() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rounds", type=int, default=10000)
    parser.add_argument("--workers", type=int, default=min(4, os.cpu_count() or 1))
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--runner", default=os.path.join(ROOT, "build/release/runner"))
    opts = parser.parse_args()
    if not os.access(opts.runner, os.X_OK):
        sys.exit(f"kill-campaign: no runner at {opts.runner} (build the release preset first)")
    scripts = sorted(glob.glob(os.path.join(ROOT, "tests/app/scripts/*.txt")))
    if not scripts:
        sys.exit("kill-campaign: no input scripts in tests/app/scripts/")
    seed = opts.seed if opts.seed is not None else random.randrange(1 << 30)

    base = tempfile.mkdtemp(prefix="kill-campaign-")
    try:
        # How long each kind of run takes when nobody kills it: the kills fall
        # anywhere within that, and a little after.
        probe = os.path.join(base, "probe")
        durations = {
            "game": max(timed([opts.runner, "--headless", "--frames", "700", "--input", s,
                               "--save-dir", probe]) for s in scripts),
            "prefs": 5 * timed([opts.runner, "prefs", "set", "probe", "1", "--save-dir", probe]),
        }
        workers = [Worker(opts.runner, scripts, os.path.join(base, f"save{i}"),
                          random.Random(seed * 1000 + i), durations)
                   for i in range(opts.workers)]
        shares = [opts.rounds // opts.workers + (i < opts.rounds % opts.workers)
                  for i in range(opts.workers)]

        def work(w, n):
            for _ in range(n):
                w.round()
                if w.faults:
                    return

        start = time.monotonic()
        threads = [threading.Thread(target=work, args=(w, n)) for w, n in zip(workers, shares)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        rounds = sum(w.rounds for w in workers)
        faults = [f for w in workers for f in w.faults]
        print(f"kill-campaign: seed {seed}, {rounds} rounds in {time.monotonic() - start:.0f} s "
              f"on {opts.workers} save folders; {sum(w.kills for w in workers)} kills, "
              f"{sum(w.killed_mid_write for w in workers)} of them in the middle of a write; "
              f"highest level {max(w.level for w in workers)}, highest counter "
              f"{max(w.counter for w in workers)}")
        if faults:
            print(f"kill-campaign: {len(faults)} broken stores or lost progress:")
            for f in faults[:20]:
                print("  " + f)
            print(f"kill-campaign: {rounds - len(faults)} passed, {len(faults)} failed")
            return 1
        print(f"kill-campaign: {rounds} passed, 0 failed")
        return 0
    finally:
        shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
