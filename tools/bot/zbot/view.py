"""What the player sees: the screen as a dump shows it, and nothing more.

The dump of zelgara-sim carries the whole game state. A player sees much
less, and so does the bot: the objects that are on the screen (where they
are, their pictures, whether they are greyed out) and the few numbers the
screen writes on them (money in the top bar, stock in the stock list and
the market, queue counters on the production lines, the countdown and the
missing goods of a deal, the terms of the contract window, bag uses,
prices on upgrade and market buttons, the title of a reward window,
floating messages and the mouse cursor). Everything else — demand, hidden
timers, plot flags, counters — is dropped here, so the strategy cannot use
it even by accident.

The clock is the bot's own: it counts the ticks it asked for. The game's
own play time is kept apart (`game_ticks`, `play_seconds`) for the log
only.
"""

# The numbers and texts drawn on each kind of object, by class. Kind,
# position, size, visibility, picture and greying are common to all.
SHOWN_FIELDS = {
    "TQDogovor": ("SecondsLeft", "Accepted"),          # countdown, golden tint
    "TQTimer": ("SecondsLeft", "Missing1", "Missing2", "Icon1", "Icon2"),
    "TQForm": ("AcceptedMode",),                        # Accept/Wait or OK/Cancel
    "TRCell": ("StockShown", "OnSale", "Price"),
    "TbtnUpDown": ("Price",),
    "TIndIco": ("Count",),                              # "x N" of a line icon
    "TSemenaSmall": ("Uses", "InHand"),
    "TSemenaBig": ("Uses", "InHand"),
    "TUdobSmall": ("Uses", "InHand"),
    "TUdobBig": ("Uses", "InHand"),
    "TRewardWindow": ("RewardIndex",),                  # its title
    "TUpgrade": ("Price",),                             # the price under it
    "TBtnBuild": ("Price",),
    "TGameMessage": ("Text",),
    "TSklad": ("Level",),                               # its picture per level
    "TSbor": ("Level",),
    "TObrab": ("Level",),
    "TElevator": ("Level",),
    "TMelnica": ("Level",),
    "TPekarnya": ("Level",),
    "TMakaron": ("Level",),
    "Ttutorial": ("MirrorX", "FlipY"),                  # which way it points
}

# The terms the contract window writes.
CONTRACT_TERMS = ("Sender", "Price", "Product1", "Amount1", "Product2", "Amount2", "DealTime")


def _rect(text):
    try:
        a, b, c, d = (int(float(v)) for v in text.split(","))
    except (AttributeError, ValueError):
        return (0, 0, 0, 0)
    return (a, b, c, d)


class Obj:
    __slots__ = ("cls", "kind", "x", "y", "w", "h", "image", "locked", "hit", "shown", "order")

    def __init__(self, o, order):
        self.cls = o["class"]
        self.kind = o.get("Kind", 0)
        self.x = float(o.get("X", 0))
        self.y = float(o.get("Y", 0))
        self.w = int(o.get("Width", 0))
        self.h = int(o.get("Height", 0))
        self.image = o.get("ImageName", "")
        self.locked = bool(o.get("Locked", False))
        self.hit = _rect(o.get("HitRect", "0,0,0,0"))
        self.shown = {k: o[k] for k in SHOWN_FIELDS.get(self.cls, ()) if k in o}
        self.order = order

    def __getitem__(self, key):
        return self.shown[key]

    def get(self, key, default=None):
        return self.shown.get(key, default)

    @property
    def clickable(self):
        a, b, c, d = self.hit
        return c > a and d > b

    def centre(self):
        return (self.x + self.w / 2.0, self.y + self.h / 2.0)

    def __repr__(self):
        return "%s[%s]@(%d,%d)%s" % (self.cls, self.kind, self.x, self.y, self.shown or "")


class View:
    def __init__(self, dump, clock):
        self.clock = clock
        self.money = int(dump["Money"])
        self.stock = [int(v) for v in dump["Stock"]]
        self.cursor = int(dump.get("cursor", 1))
        self.messages = list(dump.get("messages", []))
        self.objects = []
        for i, o in enumerate(dump["objects"]):
            if o.get("Dead") or not o.get("Visible"):
                continue
            self.objects.append(Obj(o, i))
        self._by_class = {}
        for o in self.objects:
            self._by_class.setdefault(o.cls, []).append(o)
        # The contract window writes the terms of the contract it shows.
        self.contract = None
        form = self.first("TQForm")
        if form is not None:
            index = next(o for o in dump["objects"] if o["class"] == "TQForm" and not o["Dead"])["QuestIndex"]
            quest = dump["Quests"][index]
            if quest:
                self.contract = {k: quest[k] for k in CONTRACT_TERMS}
        # For the log only, never for decisions.
        self.game_ticks = int(dump.get("GameTicks", 0))
        self.play_seconds = int(dump.get("PlaySeconds", 0))
        self.forms = dump.get("forms")

    def all(self, cls, kind=None):
        objs = self._by_class.get(cls, [])
        if kind is None:
            return list(objs)
        return [o for o in objs if o.kind == kind]

    def first(self, cls, kind=None):
        objs = self.all(cls, kind)
        return objs[0] if objs else None

    def has(self, cls, kind=None):
        return self.first(cls, kind) is not None

    def button(self, kind):
        """A game button (the frame's buttons) when it is shown and clickable."""
        b = self.first("TGameBtn", kind)
        return b if b is not None and b.clickable else None

    @property
    def stock_total(self):
        return sum(self.stock)

    def screen(self):
        """Which screen the player looks at, told by what is on it."""
        if self.has("TRewardWindow"):
            return "reward"
        if self.has("TQForm"):
            return "contract"
        if self.has("TLoading"):
            return "loading"
        if self.has("TPole"):
            return "farm"
        if self.has("TRCell"):
            return "market"
        if self.has("TGameBtn", 6):
            return "build"
        if self.has("TGameBtn", 9):
            return "gallery"
        if any(o.kind in (2, 1) for o in self.all("TMainMenuBtn")):
            return "menu"
        return "unknown"

    def free_point(self, target, avoid=()):
        """A point inside `target`'s clickable area that no other clickable
        object covers (a click reaches every object under the cursor)."""
        a, b, c, d = target.hit if target.clickable else (
            int(target.x), int(target.y), int(target.x) + target.w, int(target.y) + target.h)
        others = [o.hit for o in self.objects if o is not target and o.clickable and o.cls not in avoid]

        def free(x, y):
            return not any(p <= x < r and q <= y < s for (p, q, r, s) in others)

        cx, cy = (a + c) // 2, (b + d) // 2
        if free(cx, cy):
            return cx, cy
        best = None
        steps = 8
        for i in range(1, steps):
            for j in range(1, steps):
                x = a + (c - a) * i // steps
                y = b + (d - b) * j // steps
                if free(x, y):
                    dist = (x - cx) ** 2 + (y - cy) ** 2
                    if best is None or dist < best[0]:
                        best = (dist, x, y)
        if best:
            return best[1], best[2]
        return cx, cy
