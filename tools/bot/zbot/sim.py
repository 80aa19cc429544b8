"""The game process: zelgara-sim reading commands from a pipe.

Only input (clicks, moves, keys, typed text), waits (ticks) and `dump` are
sent; the bot never sets game state. Every line sent is kept, so a run can
be replayed with `zelgara-sim --seed N SCRIPT`.
"""

import json
import os
import subprocess
import tempfile


class SimError(RuntimeError):
    """The game process stopped or answered something unreadable."""


class Sim:
    def __init__(self, sim_path, home, seed, data=None, keep_script=True):
        args = [sim_path, "--home", home, "--seed", str(seed)]
        if data:
            args += ["--data", data]
        args.append("-")
        self._stderr = tempfile.TemporaryFile(mode="w+", encoding="utf-8")
        self._proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=self._stderr, encoding="utf-8", bufsize=1 << 16)
        self.script = [] if keep_script else None
        self.ticks = 0    # ticks sent since the process started
        self.dumps = 0

    def send(self, line):
        if self.script is not None:
            self.script.append(line)
        try:
            self._proc.stdin.write(line + "\n")
        except BrokenPipeError as e:
            raise SimError("zelgara-sim stopped: " + self.error_text()) from e

    # Input, as a player gives it.
    def player(self, name):
        self.send("player " + name)

    def start(self):
        self.send("start")

    def tick(self, n=1):
        n = int(n)
        if n > 0:
            self.send("tick %d" % n)
            self.ticks += n

    def click(self, x, y):
        self.send("click %d %d" % (x, y))

    def move(self, x, y):
        self.send("move %d %d" % (x, y))

    def rclick(self, x, y):
        self.send("rclick %d %d" % (x, y))

    def key(self, name):
        self.send("key " + name)

    def type(self, text):
        self.send("type " + text)

    def dump(self):
        """What is on the screen now, as the game describes it."""
        self.send("dump")
        try:
            self._proc.stdin.flush()
        except BrokenPipeError as e:
            raise SimError("zelgara-sim stopped: " + self.error_text()) from e
        line = self._proc.stdout.readline()
        if not line:
            raise SimError("zelgara-sim stopped: " + self.error_text())
        self.dumps += 1
        try:
            return json.loads(line)
        except ValueError as e:
            raise SimError("unreadable dump: " + line[:200]) from e

    def error_text(self):
        try:
            self._proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        self._stderr.seek(0)
        return self._stderr.read().strip() or "(no message, status %s)" % self._proc.returncode

    def close(self):
        try:
            self._proc.stdin.close()
        except (BrokenPipeError, OSError):
            pass
        try:
            self._proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()
        self._stderr.close()
        return self._proc.returncode

    def write_script(self, path):
        if self.script is None:
            return
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(self.script) + "\n")


def fresh_home(base=None):
    return tempfile.mkdtemp(prefix="zelgara-bot-", dir=base)


def find_sim(build_dir=None):
    """zelgara-sim of a build folder, or the one on the PATH."""
    if build_dir:
        path = os.path.join(build_dir, "zelgara-sim")
        if os.path.exists(path):
            return path
    return "zelgara-sim"
