"""Where goods should go: the running deal first, then the production lines
that work towards the making rewards, and the rest to the market.

The warehouse is small at level 1 (18 units for all goods together) and
wheat from the scythe only goes in while it has room, so goods that no deal
and no line waits for are sold rather than kept.
"""

from . import game as G

# Making rewards the lines work towards (counted from the units the bot
# loads: a loaded unit is always made).
MAKE_GOALS = {"grain": 1000, "flour": 1000, "bakery": 800, "pasta": 800}
GOAL_REWARD = {"grain": 10, "flour": 11, "bakery": 12, "pasta": 13}

# Products from the last of a chain to its first.
# Output in stock at which a line stops working for a reward.
PILE_LIMIT = 6

DOWNSTREAM_FIRST = [G.BREAD, G.FLATBREAD, G.BUNS, G.MACARONI, G.SPAGHETTI, G.ZHAYMA,
                    G.FLOUR, G.VSORT, G.PSORT, G.PELMEN, G.ELITA, G.GRAIN, G.WHEAT]


def goal_of(product):
    if product in G.GRAIN_GOODS:
        return "grain"
    if product in G.FLOUR_GOODS:
        return "flour"
    if product in G.BAKERY_GOODS:
        return "bakery"
    return "pasta"


class LineModel:
    """The queue of each line as last seen, run forward by its known pace."""

    def __init__(self):
        self.seen = {}     # output product -> (queue, clock, ticks per unit)

    def update(self, product, queue, clock, ticks_per_unit):
        self.seen[product] = (queue, clock, ticks_per_unit)

    def queue(self, product, clock):
        if product not in self.seen:
            return 0
        q, at, tpu = self.seen[product]
        return max(0, q - (clock - at) // max(1, tpu))

    def dry_at(self, product):
        if product not in self.seen:
            return 0
        q, at, tpu = self.seen[product]
        return at + q * tpu


class Economy:
    def __init__(self, play):
        self.play = play
        self.lines = LineModel()
        # Products whose market stall runs low (seen at the last visit): a
        # few units at the top price sell one every five minutes.
        self.market_low = set()

    # What exists.
    def level(self, building):
        return self.play.buildings.get(building, 0)

    def active(self, line):
        return self.level(line.building) >= line.from_level

    def chain_active(self, product):
        while product != G.WHEAT:
            line = G.LINE_OF_PRODUCT[product]
            if not self.active(line):
                return False
            product = line.src
        return True

    def goal_open(self, product):
        # Until its reward window has shown, whatever the bot's own count says.
        return GOAL_REWARD[goal_of(product)] not in self.play.p.rewards

    # The deal.
    def deal_needs(self, stock, clock):
        """Units of each product the running deal still waits for, through
        its chain: the goods it asks for, then for what is neither in stock
        nor queued, the inputs."""
        need = [0] * 13
        deal = self.play.deal
        if deal is None:
            return need
        # The whole order must be in the warehouse at once: goods that are
        # all there still wait for the rest.
        for p, m in deal.missing.items():
            need[p] += max(m, deal.amount(p))
        for p in DOWNSTREAM_FIRST:
            if p == G.WHEAT or need[p] <= 0:
                continue
            short = need[p] - stock[p] - self.lines.queue(p, clock)
            if short > 0:
                need[G.LINE_OF_PRODUCT[p].src] += short
        return need

    # The lines.
    def pushing(self, line):
        """A line works towards a making reward, or feeds one that does."""
        if not self.active(line) or not self.chain_active(line.dst):
            return False
        if self.goal_open(line.dst) or line.dst in self.market_low:
            return True
        return any(self.pushing(other) for other in G.LINE_OF_PRODUCT.values()
                   if other.src == line.dst and other.dst != line.dst)

    def line_wants(self, line, stock, queue, deal_need):
        """Units the line would take now: (for the deal, in all)."""
        level = self.level(line.building)
        room = line.cap(level) - queue
        for_deal = 0
        if deal_need[line.dst] > 0:
            for_deal = max(0, deal_need[line.dst] - stock[line.dst] - queue)
        want = for_deal
        # A line works on for a reward while its output does not pile up in
        # the warehouse (goods the market takes do not pile up).
        if self.pushing(line) and (stock[line.dst] < PILE_LIMIT or line.dst in G.BAKERY_GOODS | G.PASTA_GOODS):
            want = room
        return max(0, min(for_deal, room)), max(0, min(max(want, for_deal), room))

    def reserve(self, stock, clock, tight=False):
        """Units of each product the warehouse keeps from the market: the
        deal's, and input for the lines that work towards a reward unless
        the warehouse is full (then only the deal's)."""
        need = self.deal_needs(stock, clock)
        res = [min(stock[p], need[p]) for p in range(13)]
        elevator = G.LINE_OF_PRODUCT[G.GRAIN]
        if self.active(elevator) and self.pushing(elevator):
            # Wheat waits for the elevator rather than go to the market.
            room = elevator.cap(self.level("elevator")) - self.lines.queue(G.GRAIN, clock)
            res[G.WHEAT] = min(stock[G.WHEAT], res[G.WHEAT] + max(0, room))
        if tight:
            return res
        for line in G.LINE_OF_PRODUCT.values():
            if self.active(line) and self.pushing(line) and line.src != G.WHEAT:
                # Input for one more load of the line.
                level = self.level(line.building)
                res[line.src] = min(stock[line.src], res[line.src] + line.cap(level))
        return res

    def sellable(self, stock, clock, tight=False):
        res = self.reserve(stock, clock, tight)
        return [max(0, stock[p] - res[p]) for p in range(13)]

    def wheat_wanted(self, stock, clock):
        """Wheat the warehouse should take in: for the deal and to feed the
        elevator."""
        need = self.deal_needs(stock, clock)[G.WHEAT]
        elevator = G.LINE_OF_PRODUCT[G.GRAIN]
        if self.active(elevator) and self.pushing(elevator):
            need += elevator.cap(self.level("elevator"))
        return max(0, need - stock[G.WHEAT])

    def plan_loads(self, lines_seen, stock, clock, record=True):
        """How many units to load into each line, given the queues just read
        (output product -> queue). Shared inputs go round-robin, the deal's
        lines first."""
        need = self.deal_needs(stock, clock)
        left = list(stock)
        # Keep the goods the deal itself asks for: they must all be in the
        # warehouse at once.
        if self.play.deal is not None:
            for p in self.play.deal.missing:
                left[p] = max(0, left[p] - max(self.play.deal.amount(p), self.play.deal.missing[p]))
        deal_wants, wants = {}, {}
        for product, queue in lines_seen.items():
            line = G.LINE_OF_PRODUCT[product]
            level = self.level(line.building)
            if record:
                self.lines.update(product, queue, clock, line.time(level) * 60 + 1)
            deal_wants[product], wants[product] = self.line_wants(line, stock, queue, need)
        loads = {p: 0 for p in wants}
        # What the deal needs first; then the lines that work towards the
        # making rewards share what is left, one unit at a time.
        for p in sorted(wants, key=DOWNSTREAM_FIRST.index):
            line = G.LINE_OF_PRODUCT[p]
            n = min(deal_wants[p], left[line.src])
            loads[p] += n
            left[line.src] -= n
        # Lines of the slowest reward first (pasta needs the mill's finer
        # flours, which the bakery's buns want too), then the other rewards,
        # then the lines that only feed them or the market.
        for rank in sorted({self.rank(G.LINE_OF_PRODUCT[p]) for p in wants}):
            order = [p for p in sorted(wants, key=DOWNSTREAM_FIRST.index)
                     if self.rank(G.LINE_OF_PRODUCT[p]) == rank]
            progress = True
            while progress:
                progress = False
                for p in order:
                    line = G.LINE_OF_PRODUCT[p]
                    if loads[p] < wants[p] and left[line.src] > 0:
                        loads[p] += 1
                        left[line.src] -= 1
                        progress = True
        return loads

    def rank(self, line):
        """0 for the pasta reward's lines and what feeds them, 1 for the
        other rewards', 2 for lines that only feed, 3 for the market's."""
        own = (0 if goal_of(line.dst) == "pasta" else 1) if self.goal_open(line.dst) else \
            (2 if line.dst not in self.market_low else 3)
        for other in G.LINE_OF_PRODUCT.values():
            if other.src == line.dst and self.active(other) and self.pushing(other):
                own = min(own, self.rank(other))
        return own

    def next_visit(self, stock, clock):
        """When a line that has work and input will run dry."""
        soon = None
        need = self.deal_needs(stock, clock)
        for product, line in G.LINE_OF_PRODUCT.items():
            if not self.active(line):
                continue
            if not (self.pushing(line) or need[product] > 0):
                continue
            t = self.lines.dry_at(product)
            soon = t if soon is None else min(soon, t)
        return soon
