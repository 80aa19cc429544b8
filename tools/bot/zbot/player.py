"""The player's hands and eyes: look at the screen, click, wait; and what
the player remembers from one look to the next."""

from .game import REWARDS, clock_text
from .view import View

# Objects that a click passes through without any effect on the game: the
# click-point search may ignore them when it looks for a free spot.
HARMLESS = frozenset([
    "TPshenica", "TObrabotka", "TSborka", "TSemena", "TUdob", "TButterfly", "TBee", "TMouse",
    "TSuslik", "TCoin", "TGameMessage", "TLogo", "TSpriteEx", "TProgressBar", "TIndikator",
    "TProdName", "TProdList", "TProduction", "TForceForm",
])


class Stuck(RuntimeError):
    """The bot found no way on: the report says what it saw."""


class Player:
    def __init__(self, sim, log):
        self.sim = sim
        self.log = log
        self.view = None
        self.game_start = None        # sim ticks when the new game began
        self.rewards = {}             # n -> (game ticks, play seconds, bot clock) when first seen
        self.tracing = False
        self.looks = {}
        self.reloads = 0              # saves and continues checked on purpose

    # Eyes.
    def look(self, why="turn"):
        self.looks[why] = self.looks.get(why, 0) + 1
        self.view = View(self.sim.dump(), self.sim.ticks)
        return self.view

    @property
    def clock(self):
        """Ticks since the new game began, by the bot's own count."""
        return self.sim.ticks - (self.game_start or 0)

    # Hands.
    def click_at(self, x, y):
        self.sim.click(int(x), int(y))

    def click(self, obj, avoid=HARMLESS):
        x, y = self.view.free_point(obj, avoid)
        self.sim.click(x, y)

    def move_to(self, x, y):
        self.sim.move(int(x), int(y))

    def wait(self, ticks):
        self.sim.tick(max(0, int(ticks)))

    def drop_tool(self):
        # The right button puts back whatever is in the hand.
        self.sim.rclick(1000, 760)

    # Rewards come as windows over any screen; their OK area closes them all.
    def close_reward_windows(self, v):
        windows = v.all("TRewardWindow")
        if not windows:
            return False
        for w in windows:
            n = w.get("RewardIndex")
            if n and n not in self.rewards:
                self.rewards[n] = (v.game_ticks, v.play_seconds, self.clock)
                title, what = REWARDS.get(n, ("?", "?"))
                self.log("награда %2d «%s» (%s) — %d тиков, %s игры" % (
                    n, title, what, v.game_ticks, clock_text(v.play_seconds * 60)))
        w = windows[-1]
        a, b, c, d = w.hit
        self.click_at((a + c) // 2, (b + d) // 2)
        self.wait(1)
        return True

    def note(self, text):
        self.log(text)

    def trace(self, text):
        if self.tracing:
            self.log("  · " + text)
