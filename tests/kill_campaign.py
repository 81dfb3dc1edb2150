#!/usr/bin/env python3
"""Kill campaign: SIGKILLs `curbside prefs set` and headless games at random moments and
checks after every kill that the saved game still opens, was never moved aside, and holds
every value that was committed before the kill (a write that was cut off may have landed or
not, nothing else). Run outside CI, after a build:

    tests/kill_campaign.py [--kills 1200] [--binary build/curbside]

Prints the number of kills and of lost or corrupted values; exits 1 when any was found.
"""
import argparse
import glob
import os
import random
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAY_SCRIPT = os.path.join(ROOT, "tests", "game", "level", "fixtures", "park_level1.txt")
GAME_KINDS = {"TotalCoins": "int", "TotalAllCoins": "int", "LevelNumber": "int", "TopSpeed": "float",
              "tutorialmode": "string", "Soundon": "string", "Quality": "int", "AppopenCount": "int"}


class Campaign:
    def __init__(self, binary, store):
        self.binary = binary
        self.store = store
        self.acceptable = {}  # key -> values it may hold (the committed one, or a cut-off write)
        self.kills = 0
        self.lost = 0
        self.corrupted = 0
        self.problems = []

    def prefs(self, *args):
        return subprocess.run([self.binary, "prefs", *args, "--prefs", self.store],
                              capture_output=True, text=True, timeout=60)

    def fail(self, kind, message):
        setattr(self, kind, getattr(self, kind) + 1)
        if len(self.problems) < 20:
            self.problems.append(message)

    def check(self, after):
        """Reads the whole store and compares it with what was committed."""
        if glob.glob(self.store + ".damaged*"):
            self.fail("corrupted", f"after {after}: the store was moved aside")
            for f in glob.glob(self.store + ".damaged*"):
                os.remove(f)
        listing = self.prefs("list")
        if listing.returncode != 0:
            self.fail("corrupted", f"after {after}: prefs list failed: {listing.stderr.strip()}")
            return
        stored = {}
        for line in listing.stdout.splitlines():
            parts = line.split("\t")
            if len(parts) != 3:
                self.fail("corrupted", f"after {after}: unreadable line {line!r}")
                continue
            stored[parts[0]] = (parts[1], parts[2])
        for key, values in self.acceptable.items():
            got = stored.get(key)
            if got is None:
                if None not in values:
                    self.fail("lost", f"after {after}: {key} is gone (expected one of {values})")
            elif got[0] != "int" or int(got[1]) not in values:
                self.fail("lost", f"after {after}: {key} = {got} (expected one of {values})")
            else:
                self.acceptable[key] = {int(got[1])}  # seen on disk: committed now
        for key, kind in GAME_KINDS.items():
            if key in stored and stored[key][0] != kind:
                self.fail("corrupted", f"after {after}: {key} has kind {stored[key][0]}")

    def kill_prefs_set(self, i):
        key = f"Campaign{i % 25}"
        value = i
        p = subprocess.Popen([self.binary, "prefs", "set", key, "int", str(value), "--prefs", self.store],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(random.uniform(0, 0.012))
        p.kill()
        rc = p.wait()
        if rc == 0:
            self.acceptable[key] = {value}
        else:
            self.kills += 1
            # Cut off: the old value (None: missing) or the new one.
            self.acceptable[key] = self.acceptable.get(key, {None}) | {value}
        self.check(f"prefs set kill {i}")

    def kill_game(self, i, script):
        game = subprocess.Popen([self.binary, "--headless", "--prefs", self.store, "--script", script],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A headless game parks level 1 in about 0.4 s, then idles on the result screen. The
        # prefs command writes beside it; what it commits must survive the kill.
        moment = random.uniform(0.0, 0.6)
        beside = random.uniform(0.0, moment)
        time.sleep(beside)
        key = f"Beside{i % 25}"
        if self.prefs("set", key, "int", str(i)).returncode == 0:
            self.acceptable[key] = {i}
        time.sleep(max(0.0, moment - beside))
        game.kill()
        rc = game.wait()
        if rc != 0:
            self.kills += 1
        self.check(f"game kill {i}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--kills", type=int, default=1200, help="SIGKILLs in all (two thirds of prefs set)")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "curbside"))
    ap.add_argument("--seed", type=int, default=None)
    args = ap.parse_args()
    seed = args.seed if args.seed is not None else int(time.time())
    random.seed(seed)
    with tempfile.TemporaryDirectory(prefix="curbside_kills_") as tmp:
        c = Campaign(args.binary, os.path.join(tmp, "prefs.sqlite3"))
        c.prefs("set", "Campaign0", "int", "0")
        c.acceptable["Campaign0"] = {0}
        set_kills = args.kills * 2 // 3
        i = 0
        while c.kills < set_kills:
            c.kill_prefs_set(i)
            i += 1
        script = os.path.join(tmp, "play.txt")
        with open(PLAY_SCRIPT) as src, open(script, "w") as dst:
            dst.write(src.read() + "\nframes 100000000\n")
        j = 0
        while c.kills < args.kills:
            c.kill_game(j, script)
            j += 1
        print(f"kill campaign (seed {seed}): {c.kills} SIGKILLs ({set_kills}+ of prefs set in {i} runs, "
              f"the rest of games in {j} runs); lost {c.lost}, corrupted {c.corrupted}")
        for p in c.problems:
            print("  " + p)
        return 1 if c.lost or c.corrupted else 0


if __name__ == "__main__":
    sys.exit(main())
