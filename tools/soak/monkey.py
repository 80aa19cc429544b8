#!/usr/bin/env python3
"""Monkey soak of the headless game: random players drive zelgara-sim.

Each episode starts the game in a fresh home folder and sends random input:
clicks (mostly on objects the previous dump showed as visible and
clickable), drags, right clicks, double clicks, the wheel, keys (Escape,
Space, Enter, Alt+Enter, letters), typed text, rendered frames and waits.
After every few events it asks for a dump and checks the invariants; at the
end of an episode it checks that the player can get back to the field or
the menu. Everything sent is kept as a script, so a failure replays with
`zelgara-sim --seed N SCRIPT`; the failing script is minimised first.

  monkey.py --sim PATH --seed N (--minutes M | --episodes K) [--out DIR]
  monkey.py --sim PATH --determinism --seed N   (replays a script twice)

Exit status: 0 when every invariant held, 1 on a failure (seed and script
printed), 2 on bad usage.
"""

import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1024, 768
# Screens: 0 logo, 1 loading, 2 options, 3 menu, 4 authors, 6 rewards
# gallery, 7 field, 8 market, 9 buildings.
GAME_SCREENS = {7, 8, 9}
# Objects of which at most one may exist at a time.
SINGLETONS = ["TLoading", "TQForm", "TQTimer", "TRewardWindow"]
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer",
                   "UndefinedBehaviorSanitizer")
KEYS = ["Escape"] * 2 + ["Space"] * 4 + ["Enter"] * 2 + ["alt+Enter", "Tab", "Backspace",
        "Left", "Up", "F1"] + list("азбвxyqw1")
TEXT_PIECES = ["Вася", "../..", "a", "ЁЖЩ", "123", " ", "?", "/"]


class Failure(Exception):
    pass


def check_dump(d, prev):  # noqa: ARG001 (prev kept for checks across dumps)
    """Raises Failure when a dump breaks an invariant."""
    problems = []
    if d["Money"] < 0:
        problems.append("Money %d below 0" % d["Money"])
    for i, v in enumerate(d["Stock"]):
        if v < 0:
            problems.append("Stock[%d] = %d below 0" % (i, v))
    if d["ScytheLoad"] < 0:
        problems.append("ScytheLoad %d below 0" % d["ScytheLoad"])
    if d["ScytheCapacity"] > 0 and d["ScytheLoad"] > d["ScytheCapacity"]:
        problems.append("ScytheLoad %d above ScytheCapacity %d" % (d["ScytheLoad"], d["ScytheCapacity"]))
    if d["SkladCapacity"] > 0 and d["StockTotal"] > d["SkladCapacity"]:
        problems.append("StockTotal %d above SkladCapacity %d" % (d["StockTotal"], d["SkladCapacity"]))
    if d["InGame"] and d["GameStage"] >= 1 and not 1 <= d["PoleLevel"] <= 3:
        problems.append("PoleLevel %d outside 1..3" % d["PoleLevel"])
    live = [o for o in d["objects"] if not o["Dead"]]
    for o in live:
        if "Level" in o and not 1 <= o["Level"] <= 3:
            problems.append("%s[%d].Level %d outside 1..3" % (o["class"], o["Kind"], o["Level"]))
    for cls in SINGLETONS:
        n = sum(1 for o in live if o["class"] == cls)
        if n > 1:
            problems.append("%d live %s" % (n, cls))
    if d["Paused"] and d["GameScreen"] != 2:
        problems.append("Paused on screen %d (only the options pause)" % d["GameScreen"])
    if d["GameScreen"] == 2 and d["InGame"] and d["PrevGameScreen"] not in GAME_SCREENS:
        problems.append("the options would return to screen %d" % d["PrevGameScreen"])
    if d["GameScreen"] in GAME_SCREENS | {1, 6} and not d["InGame"]:
        problems.append("screen %d without a game" % d["GameScreen"])
    if problems:
        raise Failure("; ".join(problems))


def targets(dump):
    """Rectangles of the visible, clickable objects of a dump."""
    out = []
    for o in dump["objects"] if dump else []:
        if o["Dead"] or not o["Visible"] or "HitRect" not in o:
            continue
        l, t, r, b = (int(v) for v in o["HitRect"].split(","))
        if r > l and b > t:
            out.append((max(l, 0), max(t, 0), min(r, SCREEN_W) - 1, min(b, SCREEN_H) - 1))
    return [rc for rc in out if rc[2] >= rc[0] and rc[3] >= rc[1]]


def point(rng, dump):
    rects = targets(dump)
    if rects and rng.random() < 0.75:
        l, t, r, b = rng.choice(rects)
        return rng.randint(l, r), rng.randint(t, b)
    return rng.randint(-5, SCREEN_W + 5), rng.randint(-5, SCREEN_H + 5)


def random_event(rng, dump):
    """One random input as script lines."""
    kind = rng.choices(["click", "move", "drag", "rclick", "dblclick", "wheel", "key", "tick", "frame", "type",
                        "twoclicks"],
                       weights=[30, 8, 6, 6, 4, 3, 12, 16, 2, 1, 2])[0]
    if kind == "click":
        return ["click %d %d" % point(rng, dump)]
    if kind == "twoclicks":  # two clicks that arrive before the next tick
        p = point(rng, dump)
        return ["click %d %d" % p, "click %d %d" % (p if rng.random() < 0.7 else point(rng, dump))]
    if kind == "move":
        return ["move %d %d" % point(rng, dump)]
    if kind == "drag":
        a, b = point(rng, dump), point(rng, dump)
        lines = ["move %d %d" % a, "down %d %d" % a]
        for _ in range(rng.randint(1, 4)):
            lines.append("move %d %d" % point(rng, dump))
            if rng.random() < 0.5:
                lines.append("tick %d" % rng.randint(1, 10))
        return lines + ["move %d %d" % b, "up %d %d" % b]
    if kind == "rclick":
        return ["rclick %d %d" % point(rng, dump)]
    if kind == "dblclick":
        return ["dblclick %d %d" % point(rng, dump)]
    if kind == "wheel":
        x, y = point(rng, dump)
        return ["wheel %d %d %d" % (x, y, rng.choice([-3, -1, 1, 2]))]
    if kind == "key":
        return ["key %s" % rng.choice(KEYS)]
    if kind == "frame":
        return ["frame %d" % rng.randint(1, 2)]
    if kind == "type":
        return ["type %s" % "".join(rng.choice(TEXT_PIECES) for _ in range(rng.randint(1, 3)))]
    # Waits: mostly short, sometimes seconds, now and then a long one.
    r = rng.random()
    n = rng.randint(1, 30) if r < 0.7 else rng.randint(30, 300) if r < 0.97 else rng.randint(600, 3600)
    return ["tick %d" % n]


class Sim:
    """One zelgara-sim process fed line by line."""

    def __init__(self, sim, seed, home, data=None):
        cmd = [sim, "--home", home, "--seed", str(seed)]
        if data:
            cmd += ["--data", data]
        cmd.append("-")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        self.stderr = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr,
                                     env=env, text=True, encoding="utf-8", errors="replace", bufsize=1)

    def send(self, lines):
        try:
            self.proc.stdin.write("".join(line + "\n" for line in lines))
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            self.died()

    def dump(self):
        self.send(["dump"])
        line = self.proc.stdout.readline()
        if not line:
            self.died()
        try:
            return json.loads(line)
        except ValueError:
            raise Failure("not a dump: %r" % line[:200])

    def error_text(self):
        self.stderr.seek(0)
        return self.stderr.read().decode("utf-8", "replace")

    def died(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        code = self.proc.wait()
        raise Failure("zelgara-sim ended with status %s:\n%s" % (code, self.error_text()[-4000:]))

    def close(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        code = self.proc.wait()
        text = self.error_text()
        if code != 0 or any(m in text for m in SANITIZER_MARKS):
            raise Failure("zelgara-sim ended with status %s:\n%s" % (code, text[-4000:]))


def recovery(dump):
    """The next step a player takes to get back to the field or the menu."""
    screen = dump["GameScreen"]
    if screen in (0, 1) or dump["FadeState"]:
        return ["tick 60"]
    if screen == 4:
        return ["key Space"]
    if screen == 6:
        return ["key Escape"]
    if screen in (8, 9):
        return ["click 300 719"]  # the field button of the bottom bar
    return None


def dialog_not_built(dump):
    """The options or the settings dialog is open: neither has its own
    controls yet, so nothing the player does leads anywhere from here and
    the episode ends early (the way back is then checked as usual)."""
    if dump["GameScreen"] == 2 and dump["Paused"]:
        return True
    menu_shown = any(o["class"] == "TMainMenuBtn" and o["Visible"] and not o["Dead"] for o in dump["objects"])
    return dump["GameScreen"] == 3 and not menu_shown


def home_reached(dump):
    s = dump["GameScreen"]
    # The options have no way out of their own yet: an open options screen
    # that will return to a game screen counts as reachable.
    return s in (3, 7) or (s == 2 and dump["Paused"] and dump["PrevGameScreen"] in GAME_SCREENS)


def ticks_of(script):
    """Game ticks a script asks for (paused ticks included)."""
    n = 0
    for line in script:
        w = line.split()
        if w and w[0] in ("tick", "frame"):
            n += int(w[1]) if len(w) > 1 else 1
    return n


def episode(args, seed, events, script_out, screens=None):
    """Runs one episode; returns (events, ticks). Raises Failure."""
    rng = random.Random(seed)
    home = tempfile.mkdtemp(prefix="zelgara-soak-")
    script = ["player Монки", "start"]
    script_out[:] = script
    sim = Sim(args.sim, seed, home, args.data)
    try:
        sim.send(script)
        dump = sim.dump()
        script_out.append("dump")
        check_dump(dump, None)
        prev = dump
        sent = 0
        while sent < events:
            batch = []
            for _ in range(rng.randint(1, 4)):
                # Now and then a purposeful step back (Space out of the
                # authors, Escape out of the gallery), so the monkey sees
                # every screen instead of lingering on one.
                back = recovery(dump) if rng.random() < 0.08 else None
                batch += back or random_event(rng, dump)
                sent += 1
            sim.send(batch)
            script_out.extend(batch)
            dump = sim.dump()
            script_out.append("dump")
            check_dump(dump, prev)
            prev = dump
            if screens is not None:
                screens[dump["GameScreen"]] = screens.get(dump["GameScreen"], 0) + 1
            if dialog_not_built(dump):
                break
        for _ in range(12):
            if home_reached(dump):
                break
            step = recovery(dump) or ["key Escape"]
            sim.send(step)
            script_out.extend(step)
            dump = sim.dump()
            script_out.append("dump")
            check_dump(dump, prev)
            prev = dump
        if not home_reached(dump):
            raise Failure("stuck: no way back from screen %d (Paused %s, PrevGameScreen %d)" %
                          (dump["GameScreen"], dump["Paused"], dump["PrevGameScreen"]))
        sim.close()
        return sent, ticks_of(script_out)
    finally:
        if sim.proc.poll() is None:
            sim.proc.kill()
            sim.proc.wait()
        shutil.rmtree(home, ignore_errors=True)


def replay(args, seed, script):
    """Runs a whole script at once; returns the failure text or None, and the dumps."""
    home = tempfile.mkdtemp(prefix="zelgara-replay-")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    cmd = [args.sim, "--home", home, "--seed", str(seed)] + (["--data", args.data] if args.data else []) + ["-"]
    try:
        p = subprocess.run(cmd, input="\n".join(script) + "\n", capture_output=True, env=env, text=True,
                           encoding="utf-8", errors="replace", timeout=600)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    dumps = [line for line in p.stdout.splitlines() if line.startswith("{")]
    if p.returncode != 0 or any(m in p.stderr for m in SANITIZER_MARKS):
        return "crash (status %d): %s" % (p.returncode, p.stderr.strip()[-300:]), dumps
    prev = None
    for text in dumps:
        d = json.loads(text)
        try:
            check_dump(d, prev)
        except Failure as f:
            return str(f), dumps
        prev = d
    return None, dumps


def failure_class(text):
    """What two failures must share to count as the same."""
    if text is None:
        return None
    if text.startswith("crash"):
        return "crash"
    return text.split(";")[0].split(" ")[0] + text.split(";")[0].split(" ")[-1]


def minimise(args, seed, script, budget_seconds):
    """Shortens a failing script (delta debugging over its event lines)."""
    want = failure_class(replay(args, seed, script)[0])
    if want is None:
        return script  # the failure depends on what cannot replay (the way back was interactive)
    head, body = script[:2], [line for line in script[2:] if line != "dump"]
    deadline = time.time() + budget_seconds
    chunk = max(1, len(body) // 2)
    while chunk >= 1 and time.time() < deadline:
        i, shrunk = 0, False
        while i < len(body) and time.time() < deadline:
            candidate = body[:i] + body[i + chunk:]
            trial = head + [x for line in candidate for x in (line, "dump")]
            if failure_class(replay(args, seed, trial)[0]) == want:
                body, shrunk = candidate, True
            else:
                i += chunk
        if not shrunk:
            chunk //= 2
    return head + [x for line in body for x in (line, "dump")]


def soak(args):
    deadline = time.time() + args.minutes * 60 if args.minutes else None
    total_events = total_ticks = episodes = 0
    master = random.Random(args.seed)
    screens = {}
    while True:
        if deadline and time.time() >= deadline:
            break
        if args.episodes and episodes >= args.episodes:
            break
        seed = master.randrange(1, 2**31)
        events = master.randint(args.events // 2, args.events)
        script = []
        try:
            n, ticks = episode(args, seed, events, script, screens)
        except Failure as f:
            print("FAILURE in episode %d (soak seed %d, episode seed %d): %s" % (episodes + 1, args.seed, seed, f))
            os.makedirs(args.out, exist_ok=True)
            full = os.path.join(args.out, "soak-%d-%d.sim" % (args.seed, seed))
            with open(full, "w", encoding="utf-8") as fh:
                fh.write("\n".join(script) + "\n")
            small = minimise(args, seed, script, args.minimise_seconds)
            path = os.path.join(args.out, "soak-%d-%d-min.sim" % (args.seed, seed))
            with open(path, "w", encoding="utf-8") as fh:
                fh.write("\n".join(small) + "\n")
            print("replay: %s --seed %d %s   (%d lines; full script %s)" % (args.sim, seed, path, len(small), full))
            print("minimised script:\n" + "\n".join(line for line in small if line != "dump")[:6000])
            return 1
        episodes += 1
        total_events += n
        total_ticks += ticks
        if args.verbose:
            print("episode %d: seed %d, %d events, %d ticks" % (episodes, seed, n, ticks), flush=True)
    print("soak seed %d: %d episodes, %d events, %d ticks, every invariant held" %
          (args.seed, episodes, total_events, total_ticks))
    print("dumps by screen: " + ", ".join("%d: %d" % kv for kv in sorted(screens.items())))
    return 0


def determinism(args):
    """The same seed and script give identical dumps."""
    script = []
    episode(args, args.seed, args.events, script)
    _, first = replay(args, args.seed, script)
    _, second = replay(args, args.seed, script)
    if not first or first != second:
        for i, (a, b) in enumerate(zip(first, second)):
            if a != b:
                da, db = json.loads(a), json.loads(b)
                keys = [k for k in da if da.get(k) != db.get(k)]
                print("dump %d differs in: %s" % (i + 1, ", ".join(keys[:20])))
                break
        else:
            print("the runs gave %d and %d dumps" % (len(first), len(second)))
        return 1
    print("%d dumps identical over two runs of %d lines" % (len(first), len(script)))
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sim", required=True)
    ap.add_argument("--data")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--minutes", type=float, default=0)
    ap.add_argument("--episodes", type=int, default=0)
    ap.add_argument("--events", type=int, default=400, help="most events of an episode")
    ap.add_argument("--out", default="soak-failures")
    ap.add_argument("--minimise-seconds", type=float, default=120)
    ap.add_argument("--determinism", action="store_true")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()
    if not os.access(args.sim, os.X_OK):
        print("monkey.py: cannot run %s" % args.sim, file=sys.stderr)
        return 2
    if args.determinism:
        return determinism(args)
    if not args.minutes and not args.episodes:
        print("monkey.py: give --minutes or --episodes", file=sys.stderr)
        return 2
    return soak(args)


if __name__ == "__main__":
    sys.exit(main())
