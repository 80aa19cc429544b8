#!/usr/bin/env python3
"""Monkey soak of the headless game: random players drive zelgara-sim.

Each episode starts the game in a fresh home folder (half of them inside a
game whose tutorial is over, so that every screen is in reach) and sends
random input:
clicks (mostly on objects and dialog controls the previous dump showed as
visible and clickable), drags, right clicks, double clicks, the wheel, keys
(Escape, Space, Enter, Alt+Enter, Tab, arrows, letters), typed text (hostile
names too), rendered frames and waits. After every few events it asks for
a dump and checks the invariants; at the end of an episode it checks that
the player can get back to the field or the menu, and that the home folder
holds nothing but the profile, settings and saved-game files. Everything sent is kept as a script, so a failure replays with
`zelgara-sim --seed N SCRIPT`; the failing script is minimised first.

Saved games: zelgara-sim checks every save the game makes (the minute's
autosave, leaving through the options, closing) and every game it
continues, value by value against the saved record. Inside a game whose
tutorial is over the monkey often saves and continues on purpose (`reload`:
through the options and ПРОДОЛЖИТЬ, or with the program closed and started
again), and now and then leaves and continues as a player does. Now and
then it kills the whole zelgara-sim process (SIGKILL, at a random moment,
often while a save is being written), starts a new one on the same home
folder, and checks that the player's save is sound (or its backup), that
ПРОДОЛЖИТЬ is offered and reaches the field without falling back on the
backup; then it plays on. A failure after a kill keeps the home folder as
the kill left it beside the script.

  monkey.py --sim PATH --seed N (--minutes M | --episodes K) [--out DIR]
            [--reload-every B] [--kill-every E] [--keep-going]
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
        "Left", "Right", "Up", "Down", "Home", "End", "shift+Home", "Delete", "F1"] + list("азбвxyqw1")
TEXT_PIECES = ["Вася", "../..", "a", "ЁЖЩ", "123", " ", "?", "/", "\\", "..", "вАСЯ", "Игрок"]
# The dialogs, by form name.
OPTIONS, SETTINGS, SELECT, ADD, CONFIRM = "frmOptions", "frmSettings", "frmSelect", "frmAdd", "frmConfirm"
# What the game says when a saved game cannot be continued, or only from its
# backup: nothing in a soak damages a file, so neither may ever show.
SAVE_TROUBLE = ("Не удалось прочитать сохранённую игру.", "Сохранение повреждено: игра продолжена с предыдущего.")
# The main menu's ПРОДОЛЖИТЬ (TMainMenuBtn kind 1).
CONTINUE = 1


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
    # StockTotal may pass SkladCapacity: the buildings deliver finished units
    # whatever room is left; only the scythe's unloading is bounded, and that
    # holds when ScytheLoad does (checked above).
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
    problems += dialog_problems(d, live)
    problems += save_problems(d, live)
    if problems:
        raise Failure("; ".join(problems))


def shown(dump, form):
    """Whether a dialog form is on the screen."""
    return any(f["name"] == form and f["Visible"] for f in dump.get("forms", []))


def dialog_problems(d, live):
    """The dialogs agree with the screens: each where it belongs, the world
    paused under the options, the menu hidden under the player dialogs and
    the settings, and a player greeted whenever the menu is shown."""
    problems = []
    screen, in_game = d["GameScreen"], d["InGame"]
    menu_shown = any(o["class"] == "TMainMenuBtn" and o["Visible"] for o in live)
    dialogs = [f["name"] for f in d.get("forms", []) if f["Visible"]]
    for f in d.get("forms", []):
        if f["Visible"] and not f["Modal"]:
            problems.append("%s shown without being modal" % f["name"])
    if shown(d, OPTIONS) and not (screen == 2 and d["Paused"] and in_game):
        problems.append("the options on screen %d (Paused %s)" % (screen, d["Paused"]))
    if shown(d, OPTIONS) and shown(d, SETTINGS):
        problems.append("the options and the settings at once")
    if shown(d, SETTINGS) and not ((screen == 2 and in_game) or (screen == 3 and not in_game)):
        problems.append("the settings on screen %d (InGame %s)" % (screen, in_game))
    if (shown(d, SELECT) or shown(d, ADD) or shown(d, CONFIRM)) and (screen != 3 or in_game):
        problems.append("a player dialog on screen %d (InGame %s)" % (screen, in_game))
    if screen == 2 and not (shown(d, OPTIONS) or shown(d, SETTINGS)):
        problems.append("a paused game with no dialog to leave it by")
    if screen == 3 and dialogs and menu_shown:
        problems.append("the main menu shown under %s" % ", ".join(dialogs))
    if screen == 3 and not dialogs and not d["FadeState"]:
        if not menu_shown:
            problems.append("the main menu with neither buttons nor a dialog")
        if not d["PlayerName"]:
            problems.append("the main menu greets nobody")
    return problems


def save_problems(d, live):
    """The player's saved game: never damaged (nor its backup), never a
    refused or half-read continue, and ПРОДОЛЖИТЬ offered whenever there is
    a save to continue."""
    problems = []
    for key in ("SaveFile", "SaveBackup"):
        if d.get(key, "none").startswith("damaged"):
            problems.append("%s %s" % (key, d[key]))
    for text in d["messages"]:
        if text in SAVE_TROUBLE:
            problems.append("the game says \"%s\"" % text)
    menu = [o for o in live if o["class"] == "TMainMenuBtn"]
    if d["GameScreen"] == 3 and not d["InGame"] and any(o["Visible"] for o in menu):
        has_save = "sound" in (d.get("SaveFile"), d.get("SaveBackup"))
        offered = any(o["Visible"] and o["Kind"] == CONTINUE for o in menu)
        if has_save and not offered:
            problems.append("a saved game but no ПРОДОЛЖИТЬ on the menu")
    return problems


def reload_ready(d):
    """Whether `reload` can run: a game whose tutorial is over, on a game
    screen with no dialog, or under its options."""
    if not d["InGame"] or d["TutorialStep"] < 19:
        return False
    forms = [f["name"] for f in d.get("forms", []) if f["Visible"]]
    if forms == [OPTIONS]:
        return True
    return d["GameScreen"] in GAME_SCREENS and not forms


def dialog_targets(dump):
    """Rectangles of the enabled controls of the dialogs on the screen; only
    the modal one's when one is modal (the rest cannot be reached)."""
    forms = [f for f in (dump.get("forms", []) if dump else []) if f["Visible"]]
    modal = [f for f in forms if f["Modal"]]
    out = []
    for f in (modal[-1:] if modal else forms):
        for c in f["controls"]:
            if c["Visible"] and c["Enabled"] and c["Width"] > 0 and c["Height"] > 0:
                l, t = f["Left"] + c["Left"], f["Top"] + c["Top"]
                out.append((l, t, l + c["Width"] - 1, t + c["Height"] - 1))
    return out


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
    rects = dialog_targets(dump)
    if rects and rng.random() < 0.85:
        l, t, r, b = rng.choice(rects)
        return rng.randint(l, r), rng.randint(t, b)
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

    def kill(self):
        """The whole process, at once (SIGKILL): no closing save."""
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        try:
            self.proc.stdin.close()
        except OSError:
            pass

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
    names = next((c["Lines"] for f in dump.get("forms", []) if f["name"] == SELECT
                  for c in f["controls"] if c["name"] == "lstNames"), [])
    if shown(dump, SETTINGS):
        return ["clickon form.frmSettings.btn_cancel"]
    if shown(dump, OPTIONS):
        return ["clickon form.frmOptions.btn_cont"]
    if shown(dump, CONFIRM):
        return ["clickon form.frmConfirm.btnNo"]
    if shown(dump, ADD):
        if dump["PlayerName"] or names:
            return ["clickon form.frmAdd.btnCancel"]
        return ["key End", "key shift+Home", "type Монки", "clickon form.frmAdd.btnOk"]
    if shown(dump, SELECT):
        if dump["PlayerName"]:
            return ["clickon form.frmSelect.btnCancel"]
        if names:  # a line chosen first: the middle of the list holds one
            return ["clickon form.frmSelect.lstNames", "clickon form.frmSelect.btnOk"]
        return ["clickon form.frmSelect.btnAdd"]
    if screen in (0, 1) or dump["FadeState"]:
        return ["tick 60"]
    if screen == 4:
        return ["key Space"]
    if screen == 6:
        return ["key Escape"]
    if screen in (8, 9):
        return ["click 300 719"]  # the field button of the bottom bar
    return None


def home_reached(dump):
    """The field or the main menu, with no dialog in the way."""
    return dump["GameScreen"] in (3, 7) and not any(f["Visible"] for f in dump.get("forms", []))


def stray_files(home, killed=False):
    """Files of the home folder that are none of the game's own: the
    settings, the two profile files and saved games (with their backups) in
    the save folder. A process killed while it wrote a file may leave the
    temporary file it wrote to ("NAME.tmp"); nothing else.
    A name typed as a path would show up here."""
    stray = []
    for root, _, files in os.walk(home):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), home)
            if killed and name.endswith(".tmp") and os.path.dirname(rel) in ("", "save"):
                continue
            if rel in ("settings.opt", os.path.join("save", "players.lst"), os.path.join("save", "default")):
                continue
            if os.path.dirname(rel) == "save" and name.endswith((".sav", ".sav.bak")):
                continue
            stray.append(rel)
    return stray


def ticks_of(script):
    """Game ticks a script asks for (paused ticks included)."""
    n = 0
    for line in script:
        w = line.split()
        if w and w[0] in ("tick", "frame"):
            n += int(w[1]) if len(w) > 1 else 1
    return n


def leave_and_continue(dump, rng):
    """Leaving through the options to the main menu (which saves), and
    ПРОДОЛЖИТЬ, as a player does."""
    lines = [] if shown(dump, OPTIONS) else ["key Escape"]
    # A moment on the menu, or a while (the play time counts on there).
    wait = rng.randint(1, 40) if rng.random() < 0.7 else rng.randint(60, 3600)
    return lines + ["clickon form.frmOptions.btn_mainmenu", "tick %d" % wait,
                    "clickon TMainMenuBtn[%d]" % CONTINUE, "tick 250"]


class Episode:
    """One player's play: one zelgara-sim process after another on the same
    home folder, a new one after each kill. `script` is what the current
    process was sent (with `sim_seed`), and `home_at_start` a copy of the
    home folder as that process found it (None for the first process, which
    starts from an empty one)."""

    def __init__(self, args, seed, stats=None, screens=None):
        self.args, self.seed = args, seed
        self.rng = random.Random(seed)
        self.stats = stats if stats is not None else {}
        self.screens = screens
        self.home = tempfile.mkdtemp(prefix="zelgara-soak-")
        self.session = 0
        self.sim_seed = seed
        self.script = []
        self.home_at_start = None
        self.killed = False
        self.sim = None
        self.dump = self.prev = None
        self.ticks = 0

    def count(self, key, n=1):
        self.stats[key] = self.stats.get(key, 0) + n

    def ask(self, lines):
        """Sends the lines and a dump, and checks the dump."""
        self.sim.send(lines)
        self.script.extend(lines)
        d = self.sim.dump()
        self.script.append("dump")
        check_dump(d, self.prev)
        self.prev = self.dump = d
        if self.screens is not None:
            self.screens[d["GameScreen"]] = self.screens.get(d["GameScreen"], 0) + 1
            for f in d.get("forms", []):
                if f["Visible"]:
                    self.screens[f["name"]] = self.screens.get(f["name"], 0) + 1
        return d

    def start(self, lines):
        self.sim = Sim(self.args.sim, self.sim_seed, self.home, self.args.data)
        self.script = []
        self.dump = self.prev = None
        return self.ask(lines)

    def end_session(self):
        if self.dump:
            self.count("saves checked", self.dump.get("SavesChecked", 0))
            self.count("continues checked", self.dump.get("ContinuesChecked", 0))
        self.ticks += ticks_of(self.script)

    def run(self, events):
        """Plays `events` random events; returns (events, ticks). Raises Failure."""
        rng, args = self.rng, self.args
        opening = ["player Монки", "start"]
        if rng.random() < 0.5:
            # Half the players are past their first game: straight into a game
            # whose tutorial is over, where every screen button is shown (a new
            # game's tutorial hides most of them, and a monkey never finishes it).
            # Their play time is anywhere in the first hour, so that the
            # hour's reward comes within an episode's reach.
            opening += ["click 500 460", "tick 200", "set TutorialStep 19",
                        "set PlaySeconds %d" % rng.randint(0, 3599), "tick 2"]
        self.start(opening)
        sent = 0
        while sent < events:
            d = self.dump
            if args.kill_every and rng.random() < 2.5 / args.kill_every:
                self.kill_and_restart()
                sent += 1
                continue
            if reload_ready(d) and rng.random() < 1.0 / max(args.reload_every, 1):
                # Saved and continued on purpose, compared value by value:
                # half of the time in the moment of the last input, half once
                # the game has caught up with it.
                restart = rng.random() < 0.25
                wait = ["tick %d" % rng.randint(1, 5)] if rng.random() < 0.5 else []
                self.ask(wait + ["reload restart" if restart else "reload"])
                self.count("reload checks (program restarted)" if restart else "reload checks")
                sent += 1
                continue
            if reload_ready(d) and rng.random() < 0.02:
                d = self.ask(leave_and_continue(d, rng))
                if d["GameScreen"] != 7 or not d["InGame"]:
                    raise Failure("leaving and ПРОДОЛЖИТЬ ended on screen %d" % d["GameScreen"])
                self.count("leave and continue")
                sent += 1
                continue
            batch = []
            for _ in range(rng.randint(1, 4)):
                # Now and then a purposeful step back (Space out of the
                # authors, Escape out of the gallery), so the monkey sees
                # every screen instead of lingering on one.
                back = recovery(d) if rng.random() < 0.08 else None
                batch += back or random_event(rng, d)
                sent += 1
            self.ask(batch)
        d = self.dump
        for _ in range(12):
            if home_reached(d):
                break
            d = self.ask(recovery(d) or ["key Escape"])
        if not home_reached(d):
            raise Failure("stuck: no way back from screen %d (Paused %s, PrevGameScreen %d, dialogs %s)" %
                          (d["GameScreen"], d["Paused"], d["PrevGameScreen"],
                           [f["name"] for f in d.get("forms", []) if f["Visible"]]))
        self.sim.close()
        self.end_session()
        stray = stray_files(self.home, self.killed)
        if stray:
            raise Failure("files the game should never make: %s" % ", ".join(sorted(stray)[:10]))
        return sent, self.ticks

    def kill_and_restart(self):
        """Kills the process at a random moment, often while it writes the
        save; starts a new one on the same home folder and continues the
        player's game."""
        rng, d = self.rng, self.dump
        player, had_save = d["PlayerName"], d.get("SaveFile") == "sound"
        if reload_ready(d) and rng.random() < 0.6:
            # Two saves (the leaving save and the backup it makes) and a continue.
            batch = [rng.choice(["reload", "reload", "reload restart"])]
        else:
            batch = []
            for _ in range(rng.randint(1, 3)):
                batch += random_event(rng, d)
            if rng.random() < 0.5:
                batch.append("tick %d" % rng.randint(600, 3600))  # across the minute's autosave
        self.sim.send(batch)
        self.script.extend(batch)
        # Mostly within a few milliseconds: the saves come first in what was
        # sent (a `reload` saves as it leaves), and each takes about one.
        time.sleep(rng.random() ** 3 * self.args.kill_window)
        if self.sim.proc.poll() is not None:
            # It ended by itself before the kill: a check failed, or worse.
            self.sim.died()
        self.sim.kill()
        text = self.sim.error_text()
        if any(m in text for m in SANITIZER_MARKS + ("zelgara-sim: ",)):
            raise Failure("zelgara-sim reported before it was killed:\n%s" % text[-4000:])
        self.count("kills")
        if any(name.endswith(".tmp") for _, _, files in os.walk(self.home) for name in files):
            self.count("kills during a write")  # it left the file it was writing
        self.end_session()
        self.killed = True
        # The home folder as the kill left it, for a failure to replay from.
        snapshot = tempfile.mkdtemp(prefix="zelgara-killed-")
        shutil.rmtree(snapshot)
        shutil.copytree(self.home, snapshot, symlinks=True)
        if self.home_at_start:
            shutil.rmtree(self.home_at_start, ignore_errors=True)
        self.home_at_start = snapshot
        self.session += 1
        self.sim_seed = self.seed + self.session
        d = self.start(["start"])  # the damaged-save checks of every dump apply
        if had_save and d["PlayerName"] == player and d.get("SaveFile") == "none":
            raise Failure("the saved game is gone after the process was killed")
        for _ in range(12):
            if home_reached(d) and d["GameScreen"] == 3:
                break
            d = self.ask(recovery(d) or ["tick 10"])
        if not (home_reached(d) and d["GameScreen"] == 3):
            raise Failure("no main menu after a restart (screen %d)" % d["GameScreen"])
        menu = [o for o in d["objects"] if o["class"] == "TMainMenuBtn" and not o["Dead"]]
        if any(o["Visible"] and o["Kind"] == CONTINUE for o in menu):
            d = self.ask(["clickon TMainMenuBtn[%d]" % CONTINUE, "tick 250"])
            if d["GameScreen"] != 7 or not d["InGame"]:
                raise Failure("ПРОДОЛЖИТЬ after a kill did not reach the field (screen %d)" % d["GameScreen"])
            self.count("continues after a kill")
        self.count("restarts")

    def cleanup(self):
        if self.sim and self.sim.proc.poll() is None:
            self.sim.kill()
        shutil.rmtree(self.home, ignore_errors=True)
        if self.home_at_start:
            shutil.rmtree(self.home_at_start, ignore_errors=True)


def replay(args, seed, script, home_template=None):
    """Runs a whole script at once, in a copy of `home_template` when given
    (the home folder a kill left), else in an empty home folder; returns the
    failure text or None, and the dumps."""
    home = tempfile.mkdtemp(prefix="zelgara-replay-")
    if home_template:
        shutil.rmtree(home)
        shutil.copytree(home_template, home, symlinks=True)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    cmd = [args.sim, "--home", home, "--seed", str(seed)] + (["--data", args.data] if args.data else []) + ["-"]
    try:
        p = subprocess.run(cmd, input="\n".join(script) + "\n", capture_output=True, env=env, text=True,
                           encoding="utf-8", errors="replace", timeout=600)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    dumps = [line for line in p.stdout.splitlines() if line.startswith("{")]
    if any(m in p.stderr for m in SANITIZER_MARKS) or p.returncode not in (0, 1):
        return "crash (status %d): %s" % (p.returncode, p.stderr.strip()[-300:]), dumps
    prev = None
    for text in dumps:
        d = json.loads(text)
        try:
            check_dump(d, prev)
        except Failure as f:
            return str(f), dumps
        prev = d
    if p.returncode == 1:
        # A check of the game's own (a save or a continue) or a failed `reload`.
        return "check: %s" % p.stderr.strip().splitlines()[-1], dumps
    return None, dumps


def failure_class(text):
    """What two failures must share to count as the same."""
    if text is None:
        return None
    if text.startswith("crash"):
        return "crash"
    if text.startswith("check: "):
        # "zelgara-sim: line N: WHAT: the values": what failed, not where.
        words = text.split(": ", 3)
        return " ".join(words[2].split()[:8]) if len(words) > 2 else text
    return text.split(";")[0].split(" ")[0] + text.split(";")[0].split(" ")[-1]


def minimise(args, seed, script, budget_seconds, home_template=None):
    """Shortens a failing script (delta debugging over its event lines)."""
    want = failure_class(replay(args, seed, script, home_template)[0])
    if want is None:
        return script  # the failure depends on what cannot replay (the way back was interactive)
    start = script.index("dump") if "dump" in script else 2  # the episode's opening, kept whole
    head, body = script[:start], [line for line in script[start:] if line != "dump"]
    deadline = time.time() + budget_seconds
    chunk = max(1, len(body) // 2)
    while chunk >= 1 and time.time() < deadline:
        i, shrunk = 0, False
        while i < len(body) and time.time() < deadline:
            candidate = body[:i] + body[i + chunk:]
            trial = head + [x for line in candidate for x in (line, "dump")]
            if failure_class(replay(args, seed, trial, home_template)[0]) == want:
                body, shrunk = candidate, True
            else:
                i += chunk
        if not shrunk:
            chunk //= 2
    return head + [x for line in body for x in (line, "dump")]


def report_failure(args, number, ep, failure):
    """Prints a failure with what replays it, kept in args.out."""
    print("FAILURE in episode %d (soak seed %d, episode seed %d, process %d): %s" %
          (number, args.seed, ep.seed, ep.session + 1, failure), flush=True)
    os.makedirs(args.out, exist_ok=True)
    name = "soak-%d-%d" % (args.seed, ep.seed) + ("-p%d" % (ep.session + 1) if ep.session else "")
    full = os.path.join(args.out, name + ".sim")
    with open(full, "w", encoding="utf-8") as fh:
        fh.write("\n".join(ep.script) + "\n")
    home_note, template = "", None
    if ep.home_at_start:
        # A process after a kill: it replays from the home folder the kill left.
        template = os.path.join(args.out, name + "-home")
        shutil.rmtree(template, ignore_errors=True)
        shutil.copytree(ep.home_at_start, template, symlinks=True)
        home_note = "in a copy of %s: cp -a %s H && " % (template, template)
    small = minimise(args, ep.sim_seed, ep.script, args.minimise_seconds, template)
    path = os.path.join(args.out, name + "-min.sim")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write("\n".join(small) + "\n")
    print("replay: %s%s %s--seed %d %s   (%d lines; full script %s)" %
          (home_note, args.sim, "--home H " if template else "", ep.sim_seed, path, len(small), full))
    print("minimised script:\n" + "\n".join(line for line in small if line != "dump")[:6000], flush=True)


STAT_ORDER = ["reload checks", "reload checks (program restarted)", "leave and continue", "saves checked",
              "continues checked", "kills", "kills during a write", "restarts", "continues after a kill"]


def soak(args):
    deadline = time.time() + args.minutes * 60 if args.minutes else None
    total_events = total_ticks = episodes = failures = 0
    master = random.Random(args.seed)
    screens, stats = {}, {}
    started = time.time()
    while True:
        if deadline and time.time() >= deadline:
            break
        if args.episodes and episodes + failures >= args.episodes:
            break
        seed = master.randrange(1, 2**31)
        events = master.randint(args.events // 2, args.events)
        ep = Episode(args, seed, stats, screens)
        try:
            n, ticks = ep.run(events)
        except Failure as f:
            failures += 1
            report_failure(args, episodes + failures, ep, f)
            if not args.keep_going:
                return 1
            continue
        finally:
            ep.cleanup()
        episodes += 1
        total_events += n
        total_ticks += ticks
        if args.verbose:
            print("episode %d: seed %d, %d events, %d ticks, %d processes" %
                  (episodes, seed, n, ticks, ep.session + 1), flush=True)
    print("soak seed %d: %d episodes, %d events, %d ticks in %.1f minutes; %s" %
          (args.seed, episodes, total_events, total_ticks, (time.time() - started) / 60,
           "%d failures" % failures if failures else "every invariant held"))
    print("saved games: " + ", ".join("%s %d" % (k, stats.get(k, 0)) for k in STAT_ORDER))
    print("dumps by screen: " + ", ".join("%d: %d" % kv for kv in sorted(
        (k, v) for k, v in screens.items() if isinstance(k, int))))
    print("dumps by dialog: " + ", ".join("%s: %d" % kv for kv in sorted(
        (k, v) for k, v in screens.items() if isinstance(k, str))))
    return 1 if failures else 0


def determinism(args):
    """The same seed and script give identical dumps (no kills: a kill's
    moment is the one thing that does not replay)."""
    args.kill_every = 0
    ep = Episode(args, args.seed)
    try:
        ep.run(args.events)
    finally:
        ep.cleanup()
    script = ep.script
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
    ap.add_argument("--reload-every", type=int, default=12,
                    help="inside a game, one `reload` check in about this many steps")
    ap.add_argument("--kill-every", type=int, default=600,
                    help="one kill of the process in about this many events (0: none)")
    ap.add_argument("--kill-window", type=float, default=0.3,
                    help="most seconds between the last command sent and the kill")
    ap.add_argument("--keep-going", action="store_true", help="report every failure, not only the first")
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
