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

# Products from the last of a chain to its first.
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
        g = goal_of(product)
        return self.play.made[g] < MAKE_GOALS[g]

    # The deal.
    def deal_needs(self, stock, clock):
        """Units of each product the running deal still waits for, through
        its chain: the goods it asks for, then for what is neither in stock
        nor queued, the inputs."""
        need = [0] * 13
        deal = self.play.deal
        if deal is None:
            return need
        # The whole order must be in the warehouse at once.
        for p, m in deal.missing.items():
            if m > 0:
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
        """Units the line would take now: for the deal, then to stay full
        while it pushes a goal."""
        level = self.level(line.building)
        cap = line.cap(level)
        want = 0
        if deal_need[line.dst] > 0:
            want = max(0, deal_need[line.dst] - stock[line.dst] - queue)
        if self.pushing(line):
            want = max(want, cap - queue)
        return max(0, min(want, cap - queue))

    def reserve(self, stock, clock):
        """Units of each product the warehouse keeps from the market."""
        need = self.deal_needs(stock, clock)
        res = [min(stock[p], need[p]) for p in range(13)]
        for line in G.LINE_OF_PRODUCT.values():
            if self.active(line) and self.pushing(line):
                # Input for one more load of the line.
                level = self.level(line.building)
                res[line.src] = min(stock[line.src], res[line.src] + line.cap(level))
        return res

    def sellable(self, stock, clock):
        res = self.reserve(stock, clock)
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
            for p, m in self.play.deal.missing.items():
                if m >= 0:
                    left[p] = max(0, left[p] - self.play.deal.amount(p))
        wants = {}
        for product, queue in lines_seen.items():
            line = G.LINE_OF_PRODUCT[product]
            level = self.level(line.building)
            if record:
                self.lines.update(product, queue, clock, line.time(level) * 60 + 1)
            wants[product] = self.line_wants(line, stock, queue, need)
        loads = {p: 0 for p in wants}
        order = sorted(wants, key=lambda p: (need[p] <= 0, DOWNSTREAM_FIRST.index(p)))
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
