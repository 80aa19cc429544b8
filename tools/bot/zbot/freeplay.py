"""Free play: the farm, contracts, the market, the buildings and upgrades.

One turn looks at the screen once and then acts: a few clicks and a wait.
Field work is done in short batches whose timing the player knows (a hoe
stroke, a sowing, a reaping), so the screen is looked at again only when
the batch is over. Everything clicked is something the last look showed.
"""

from . import game as G
from .economy import Economy, goal_of
from .player import HARMLESS, Stuck

# Where a crop picture stands relative to its plot, by growth stage.
CROP_OFFSET = {
    "pshenica0.image": (0, 0), "pshenica1.image": (0, -4), "pshenica2.image": (0, -7),
    "pshenica3.image": (0, -28), "pshenica4.image": (0, -44), "pshenica6.image": (-19, -51),
}
CROP_STAGE = {"pshenica0.image": 0, "pshenica1.image": 1, "pshenica2.image": 2,
              "pshenica3.image": 3, "pshenica4.image": 4, "pshenica6.image": 5}
# Where the animation of a running plot action stands relative to its plot.
ACTION_OFFSET = {"TObrabotka": (-15, -31), "TSborka": (-15, -31), "TSemena": (-25, -45), "TUdob": (-25, -45)}
GROW_TICKS = 1500
STAGE_TICKS = 300

SEED_BAGS = ("TSemenaBig", "TSemenaSmall")

# What the bot buys, in this order. The mill is raised before the bakery and
# the pasta factory grow lines that need its finer flours; the warehouse comes
# last because contracts ask for amounts up to its capacity.
# Until the first building stands every contract asks for wheat alone; the
# first one waits until the money is there to raise the elevator and the mill
# soon after, so that contracts for flour do not meet slow lines for long.
PURCHASES = [
    (("upgrade", 2), 0), (("upgrade", 3), 0), (("upgrade", 2), 0), (("upgrade", 3), 0),
    (("upgrade", 4), 0),
    (("build", "elevator"), 2000), (("build", "mill"), 0), (("upgrade", 5), 0), (("upgrade", 6), 0),
    (("build", "bakery"), 0), (("build", "pasta"), 0), (("upgrade", 6), 0), (("upgrade", 5), 0),
    (("upgrade", 7), 0), (("upgrade", 8), 0), (("upgrade", 4), 0), (("upgrade", 7), 0), (("upgrade", 8), 0),
    (("upgrade", 1), 0), (("upgrade", 1), 0),
]
FARM_UPGRADES = {1, 2, 3, 4}

STALL_PILE = 3            # units a stall sells at the top price
BATCH_TICKS = 1200        # field work between two looks at the screen
MONEY_RESERVE = 250       # kept for seeds and deposits


class Plot:
    __slots__ = ("obj", "key", "crop", "action", "stage")

    def __init__(self, obj):
        self.obj = obj
        self.key = (int(round(obj.x)), int(round(obj.y)))
        self.crop = None
        self.action = None
        self.stage = None

    @property
    def state(self):
        if self.action is not None:
            return "busy"
        if self.crop is not None:
            return "ripe" if self.stage == 5 else "growing"
        return "tilled" if self.obj.image == "pole1.image" else "bare"


class Field:
    def __init__(self, v):
        self.plots = {}
        for o in v.all("TPole"):
            p = Plot(o)
            self.plots[p.key] = p
        for c in v.all("TPshenica"):
            off = CROP_OFFSET.get(c.image)
            if off is None:
                continue
            key = (int(round(c.x - off[0])), int(round(c.y - off[1])))
            p = self.plots.get(key)
            if p is not None:
                p.crop = c
                p.stage = CROP_STAGE[c.image]
        self.busy = False
        for cls, off in ACTION_OFFSET.items():
            for a in v.all(cls):
                self.busy = True
                p = self.plots.get((int(round(a.x - off[0])), int(round(a.y - off[1]))))
                if p is not None:
                    p.action = a

    def of(self, state):
        return [p for p in self.plots.values() if p.state == state]


class Deal:
    """The running contract, as its window and the deal timer showed it."""

    def __init__(self, terms, clock):
        self.terms = terms
        self.accepted_at = clock
        self.missing = {terms["Product1"]: terms["Amount1"]}
        if terms["Amount2"]:
            self.missing[terms["Product2"]] = terms["Amount2"]
        self.seconds_left = terms["DealTime"]
        self.seen_at = clock

    def update(self, timer, clock):
        p1 = G.product_of_icon(timer.get("Icon1"))
        p2 = G.product_of_icon(timer.get("Icon2"))
        missing = {}
        if p1 is not None:
            missing[p1] = timer.get("Missing1", 0)
        if p2 is not None:
            missing[p2] = timer.get("Missing2", 0)
        if missing:
            self.missing = missing
        if timer.get("SecondsLeft", 0) > 0:
            self.seconds_left = timer["SecondsLeft"]
            self.seen_at = clock

    def update_from_icon(self, icon, stock, clock):
        # The icon counts the deal's time down; what is missing the player
        # works out from the terms and the stock.
        if icon.get("SecondsLeft", 0) > 0:
            self.seconds_left = icon["SecondsLeft"]
            self.seen_at = clock
        if self.terms["Amount1"]:
            self.missing = {p: max(0, n - stock[p]) for p, n in self.products()}

    def amount(self, product):
        return sum(n for p, n in self.products() if p == product)

    def products(self):
        return [(self.terms["Product1"], self.terms["Amount1"])] + (
            [(self.terms["Product2"], self.terms["Amount2"])] if self.terms["Amount2"] else [])


class FreePlay:
    def __init__(self, player, tutorial=False):
        self.p = player
        self.tutorial = tutorial
        self.levels = {"sklad": 1, "obrab": 1, "sbor": 1, "pole": 1}
        self.buildings = {}               # key -> level
        self.scythe_load = 0
        self.sown = {}                    # plot key -> bot clock at sowing
        self.deal = None
        self.contracts_done = 0
        self.contracts_failed = 0
        self.offers_declined = 0
        self.harvested = 0
        self.made = {"grain": 0, "flour": 0, "bakery": 0, "pasta": 0}
        self.purchase_index = 0
        self.next_market = 0
        self.next_build = 0
        self.pending = None               # the visit a screen button was pressed for
        self.unknown_turns = 0
        self.eco = Economy(self)
        self.stalls = {}                  # product -> (units on sale, price) as left
        self.market_units = 0
        self.slot_seen = {}
        self.tight_at_visit = False
        self.visits = {}                  # building -> visits, to read its panel now and then
        self.offers_seen = 0
        self.market_selling = False       # some stall had goods at the last visit
        self.screen_time = {}             # game ticks spent looking at each screen
        self.last_look = None
        self.market_money = 0
        self.waited = set()               # offer slots let go with Wait
        self.opened_slot = None
        self.next_status = 0

    # ------------------------------------------------------------------
    # The turn.
    def turn(self):
        """One look and what follows it; the game always moves on by at
        least a tick."""
        ticks = self.p.sim.ticks
        self.turn_inner()
        if self.p.sim.ticks == ticks:
            self.p.wait(5)

    def turn_inner(self):
        v = self.p.look()
        if self.p.close_reward_windows(v):
            return
        self.track_deal(v)
        screen = v.screen()
        if self.last_look is not None:
            prev_screen, prev_clock = self.last_look
            self.screen_time[prev_screen] = self.screen_time.get(prev_screen, 0) + self.p.clock - prev_clock
        self.last_look = (screen, self.p.clock)
        self.p.looks["turn:" + screen] = self.p.looks.get("turn:" + screen, 0) + 1
        self.p.trace("%s деньги %d склад %s коса %d сделка %s" % (
            screen, v.money, v.stock, self.scythe_load,
            self.deal.missing if self.deal else None))
        if screen != "unknown":
            self.unknown_turns = 0
        if screen == "contract":
            self.contract_window(v)
        elif screen == "farm":
            self.farm(v)
        elif screen == "market":
            self.market(v)
        elif screen == "build":
            self.build(v)
        elif screen == "gallery":
            ok = v.button(G.BTN_GALLERY_OK)
            if ok:
                self.p.click(ok)
            self.p.wait(2)
        elif screen == "loading":
            self.p.wait(30)
        else:
            self.unknown_turns += 1
            if self.unknown_turns > 50:
                raise Stuck("no known screen: %s" % [o.cls for o in v.objects][:40])
            self.p.wait(10)

    # ------------------------------------------------------------------
    # Things seen on any game screen.
    def track_deal(self, v):
        """The running deal shows as the timer in the top bar and as the
        golden contract icon on the field (a reward window hides the one,
        leaving the field hides the other)."""
        timer = v.first("TQTimer")
        golden = [o for o in v.all("TQDogovor") if o.get("Accepted")]
        if timer is not None or golden:
            if self.deal is None:
                # A deal the bot did not see accepted (it cannot happen in a
                # game the bot plays from the start, but reading it is cheap).
                self.deal = Deal({"Product1": 0, "Amount1": 0, "Product2": 0, "Amount2": 0,
                                  "DealTime": 0, "Price": 0}, self.p.clock)
            if timer is not None:
                self.deal.update(timer, self.p.clock)
            else:
                self.deal.update_from_icon(golden[0], v.stock, self.p.clock)
            return
        if self.deal is None or v.screen() != "farm":
            return
        elapsed = (self.p.clock - self.deal.seen_at) // 60
        if "Задание провалено!" in v.messages or self.deal.seconds_left - elapsed < 0:
            self.contracts_failed += 1
            self.p.note("контракт сорван (%s)" % self.deal_text(self.deal.terms))
        else:
            self.contracts_done += 1
            self.p.trace("контракт выполнен за %d с: %s" % (
                (self.p.clock - self.deal.accepted_at) // 60, self.deal_text(self.deal.terms)))
        self.deal = None

    @staticmethod
    def deal_text(t):
        s = "%s x%d" % (G.NAMES[t["Product1"]], t["Amount1"])
        if t["Amount2"]:
            s += " + %s x%d" % (G.NAMES[t["Product2"]], t["Amount2"])
        return s + ", %d золота" % t["Price"]

    # ------------------------------------------------------------------
    # Contracts.
    def contract_window(self, v):
        form = v.first("TQForm")
        ok = v.first("TQok")
        cancel = v.first("TQcancel")
        if ok is None or cancel is None:
            self.p.wait(1)
            return
        terms = v.contract
        if form.get("AcceptedMode") and terms is not None and self.deal is not None \
                and not self.deal.terms["Amount1"]:
            # The running deal's window: now the bot knows its terms.
            self.deal.terms = terms
        if form.get("AcceptedMode") or terms is None:
            self.p.click(ok, HARMLESS | {"TQForm"})
            self.p.wait(1)
            return
        deposit = int(terms["Price"] * 20 // 100 + (1 if terms["Price"] * 20 % 100 >= 50 else 0))
        why = None
        if self.deal is not None or v.has("TQTimer"):
            why = "идёт другая сделка"
        elif v.money < deposit:
            why = "не хватает на залог"
        elif not self.can_make(terms):
            why = "нечем сделать"
        if why is None and "Недостаточно денег!" not in v.messages:
            self.p.click(ok, HARMLESS | {"TQForm"})
            self.p.wait(1)
            after = self.p.look("accept")
            # Accepted: the window closed and the deposit left the purse (a
            # reward window may hide the deal timer for the moment).
            golden = any(o.get("Accepted") for o in after.all("TQDogovor"))
            if not after.has("TQForm") and (after.has("TQTimer") or golden or after.money <= v.money - deposit):
                self.deal = Deal(terms, self.p.clock)
                timer = after.first("TQTimer")
                if timer is not None:
                    self.deal.update(timer, self.p.clock)
                self.p.trace("контракт принят: %s" % self.deal_text(terms))
                if any(p != G.WHEAT for p, _ in self.deal.products()):
                    self.next_build = 0
                return
            if not after.has("TQForm"):
                return
            why = "; ".join(after.messages) or "не принят"
            v = after
            cancel = v.first("TQcancel") or cancel
        self.offers_declined += 1
        self.p.note("контракт отложен (%s): %s" % (why, self.deal_text(terms)))
        # Wait lets the offer go within a minute; the bot does not open it again.
        self.waited.add(self.opened_slot)
        self.p.click(cancel, HARMLESS | {"TQForm"})
        self.p.wait(1)

    def can_make(self, terms):
        for p, n in ((terms["Product1"], terms["Amount1"]), (terms["Product2"], terms["Amount2"])):
            if n and not self.producible(p):
                return False
        return True

    def producible(self, product):
        if product == G.WHEAT:
            return True
        line = G.LINE_OF_PRODUCT[product]
        if self.buildings.get(line.building, 0) < line.from_level:
            return False
        return self.producible(line.src)

    def count_offers(self, v):
        for o in v.all("TQDogovor"):
            if o.get("Accepted"):
                continue
            x, left = int(o.x), o.get("SecondsLeft", 0)
            prev = self.slot_seen.get(x)
            if prev is None or left > prev:
                self.offers_seen += 1
            self.slot_seen[x] = left

    def offer_to_open(self, v):
        if self.deal is not None or v.has("TQTimer"):
            return None
        offers = [o for o in v.all("TQDogovor") if not o.get("Accepted") and o.clickable
                  and not (int(o.x) in self.waited and o.get("SecondsLeft", 0) <= 60)]
        if not offers:
            return None
        return min(offers, key=lambda o: o.get("SecondsLeft", 999))

    # ------------------------------------------------------------------
    # The farm.
    def read_farm(self, v):
        for cls, key in (("TSklad", "sklad"), ("TObrab", "obrab"), ("TSbor", "sbor")):
            o = v.first(cls)
            if o is not None and o.get("Level"):
                self.levels[key] = o["Level"]
        n = len(v.all("TPole"))
        self.levels["pole"] = 1 if n <= 9 else 2 if n <= 25 else 3
        # The cursor shows the scythe's load while the scythe is in hand.
        if 10 <= v.cursor <= 48:
            self.scythe_load = v.cursor - self.levels["sbor"] * 10

    def farm(self, v):
        self.read_farm(v)
        self.count_offers(v)
        if self.p.clock >= self.next_status:
            self.next_status = self.p.clock + 10 * 3600
            self.p.note("деньги %d, склад %s, коса %d, контракты %d/%d, пшеница %d, линии %s, здания %s" % (
                v.money, v.stock, self.scythe_load, self.contracts_done, self.contracts_failed,
                self.harvested, self.made, self.buildings))
        field = Field(v)
        # Nothing at the shop but what was opened for.
        shop = v.first("TShopMenu", 1)
        if shop is not None:
            self.shop(v)
            return
        if self.deal is not None and not self.deal.terms["Amount1"] and self.reveal_buttons(v):
            return      # its window tells the terms of the running deal
        offer = self.offer_to_open(v)
        if offer is not None:
            self.opened_slot = int(offer.x)
            self.p.click(offer)
            self.p.wait(1)
            return
        if not self.tutorial:
            target = self.visit_due(v)
            if target == "build" and self.build_purchase_due(v) and self.go("build", v):
                return
            if target == "market" and self.go("market", v):
                return
        if not self.buy_farm_upgrade(v) and self.want_seeds(v, field):
            self.buy_seeds(v)
        if field.busy:
            self.p.wait(2)     # a plot action is still running
        elif not self.field_batch(v, field):
            # Nothing to do in the field: wait for the next crop or visit.
            self.p.wait(self.idle_ticks(field))
        # The lines are served on the way, without a look at their page.
        if not self.tutorial and self.visit_due(v) == "build":
            self.serve_lines_blind(v)

    def idle_ticks(self, field):
        now = self.p.clock
        soon = [now + 600]
        for p in field.of("growing"):
            t = self.sown.get(p.key)
            soon.append(t + GROW_TICKS + 2 if t is not None else now + STAGE_TICKS)
        soon += [t for t in (self.next_market, self.next_build) if t > now]
        return max(1, min(soon) - now)

    def seed_uses(self, v):
        return sum(o.get("Uses", 0) for cls in SEED_BAGS for o in v.all(cls))

    def want_seeds(self, v, field):
        uses = self.seed_uses(v)
        need = len(field.of("tilled")) + len(field.of("bare"))
        if uses >= max(3, min(need, 15)):
            return False
        if len(v.all("TSemenaBig")) + len(v.all("TSemenaSmall")) >= 3:
            return False
        return v.money >= G.SEED_SMALL[2]

    def buy_seeds(self, v):
        """Open the seed shop and take a bag: the shop shows its four bags at
        the same places every time; one purchase closes it."""
        btn = v.button(G.BTN_SHOP)
        if btn is None:
            return
        self.p.click(btn)
        self.p.wait(1)
        x, y, w, h = G.SEED_BIG_ITEM if v.money >= G.SEED_BIG[2] + 60 else G.SEED_SMALL_ITEM
        self.p.click_at(x + w // 2, y + h // 2)
        self.p.wait(1)

    def shop(self, v):
        big_cls, _, big_price, _ = G.SEED_BIG
        small_cls, _, small_price, _ = G.SEED_SMALL
        item = None
        if v.money >= big_price + 60:
            item = v.first(big_cls)
        if item is None and v.money >= small_price:
            item = v.first(small_cls)
        if item is None or not item.clickable:
            btn = v.button(G.BTN_SHOP)
            if item is None and btn is not None:
                self.p.click(btn)      # nothing to buy: close the shop
            self.p.wait(1)
            return
        self.p.click(item)
        self.p.wait(1)

    def buy_farm_upgrade(self, v):
        want = self.next_purchase()
        if want is None or want[0] != "upgrade" or want[1] not in FARM_UPGRADES:
            return False
        btn = v.first("TUpgrade", want[1])
        if btn is None or not btn.clickable:
            return False
        price = btn.get("Price", 10 ** 9)
        if v.money < price + MONEY_RESERVE:
            return False
        self.p.click(btn)
        self.p.wait(1)
        self.bought(want, price)
        return True

    def next_purchase(self):
        if self.purchase_index >= len(PURCHASES):
            return None
        want, gate = PURCHASES[self.purchase_index]
        if want == ("upgrade", 1) and 8 not in self.p.rewards:
            return None
        if self.p.view is not None and self.p.view.money < gate:
            return None
        return want

    def bought(self, want, price):
        self.purchase_index += 1
        name = G.UPGRADE_NAMES.get(want[1], want[1]) if want[0] == "upgrade" else want[1]
        self.p.note("куплено: %s %s за %d" % ("улучшение" if want[0] == "upgrade" else "здание", name, price))

    # The field: batches of hoe strokes, sowings and reapings.
    def field_batch(self, v, field):
        now = self.p.clock
        till_t = G.TILL_TIME[self.levels["obrab"]] * 60 + 2
        reap_t = G.HARVEST_TIME[self.levels["sbor"]] * 60 + 2
        cap = G.SCYTHE_CAP[self.levels["sbor"]]
        budget = BATCH_TICKS
        if self.deal is not None and self.buildings and self.wants_build_visit(v):
            # A deal waits for the lines: be back at the buildings in time.
            budget = max(120, min(budget, self.next_build - now))
        spent = 0
        acted = False
        room = G.SKLAD_CAP[self.levels["sklad"]] - v.stock_total
        wheat_want = self.eco.wheat_wanted(v.stock, now)
        ripe = field.of("ripe")
        tilled = field.of("tilled")
        bare = field.of("bare")
        scythe = v.first("TSbor")
        hoe = v.first("TObrab")
        sklad = v.first("TSklad")
        if scythe is None or not scythe.clickable:
            return False

        def unload():
            nonlocal room, wheat_want
            if sklad is None or not sklad.clickable or room <= 0 or self.scythe_load <= 0:
                return
            self.p.click(scythe)
            self.p.click(sklad)
            moved = min(room, self.scythe_load)
            self.scythe_load -= moved
            room -= moved
            wheat_want -= moved

        # The scythe unloads what the warehouse should take, and makes room
        # for more when it is full and wheat stands ripe.
        if self.scythe_load > 0 and (wheat_want > 0 or (self.scythe_load >= cap and ripe)):
            unload()
        if ripe and self.scythe_load < cap:
            self.p.click(scythe)
            for plot in ripe:
                if spent >= budget or self.scythe_load >= cap:
                    break
                self.p.click(plot.obj)
                self.p.wait(reap_t)
                spent += reap_t
                self.scythe_load += 1
                self.harvested += 1
                self.sown.pop(plot.key, None)
                acted = True
            if self.scythe_load > 0 and (wheat_want > 0 or self.scythe_load >= cap):
                unload()
        # Sow the tilled plots.
        bags = [b for cls in SEED_BAGS for b in v.all(cls) if b.get("Uses", 0) > 0]
        if tilled and bags and spent < budget:
            for bag in bags:
                uses = bag.get("Uses", 0)
                if not tilled or spent >= budget:
                    break
                self.p.click(bag)
                while uses > 0 and tilled and spent < budget:
                    plot = tilled.pop(0)
                    self.p.click(plot.obj)
                    self.p.wait(G.SOW_TICKS)
                    spent += G.SOW_TICKS
                    self.sown[plot.key] = self.p.clock - G.SOW_TICKS
                    uses -= 1
                    acted = True
                self.p.drop_tool()
        # Till the bare plots.
        if bare and hoe is not None and hoe.clickable and spent < budget:
            self.p.click(hoe)
            for plot in bare:
                if spent >= budget:
                    break
                self.p.click(plot.obj)
                self.p.wait(till_t)
                spent += till_t
                acted = True
        if not acted and self.scythe_load > 0 and wheat_want > 0 and room > 0:
            unload()
            acted = True
        # Hold the scythe for the next look: the cursor shows what it carries.
        self.p.click(scythe)
        if acted:
            self.p.wait(1)
        return acted

    # ------------------------------------------------------------------
    # Visits to the market and the buildings.
    def visit_due(self, v):
        now = self.p.clock
        if self.wants_build_visit(v) and now >= self.next_build:
            return "build"
        if self.wants_market_visit(v) and now >= self.next_market:
            return "market"
        return None

    def build_purchase_due(self, v):
        want = self.next_purchase()
        if want is None:
            return False
        if want[0] == "build":
            return v.money >= G.BUILDING[want[1]].price + MONEY_RESERVE
        return want[1] not in FARM_UPGRADES and v.money >= self.upgrade_price_guess(want[1]) + MONEY_RESERVE

    def go(self, target, v):
        self.tight_at_visit = self.tight(v)
        kind = G.BTN_BUILDINGS if target == "build" else G.BTN_MARKET
        btn = v.button(kind)
        if btn is None:
            return self.reveal_buttons(v)
        self.pending = target
        self.p.click(btn)
        self.p.wait(2)
        return True

    def serve_lines_blind(self, v):
        """To the buildings page, load the lines, back to the field; the
        buttons were on the screen at the last look (a reward window that
        opens meanwhile hides everything, so the clicks then fall on
        nothing)."""
        build = v.button(G.BTN_BUILDINGS)
        field = v.button(G.BTN_FIELD)
        if build is None or field is None:
            self.reveal_buttons(v)
            return
        self.p.click(build)
        self.p.wait(2)
        if not self.load_lines(v.stock):
            return
        self.p.click(field)
        self.p.wait(2)

    def reveal_buttons(self, v):
        """Closing a contract window brings back the frame's buttons: the
        running deal's icon opens a window whose OK only closes it."""
        golden = [o for o in v.all("TQDogovor") if o.get("Accepted") and o.clickable]
        if golden:
            self.p.click(golden[0])
            self.p.wait(1)
            return True
        return False

    def back_to_farm(self, v):
        btn = v.button(G.BTN_FIELD)
        if btn is None:
            raise Stuck("no way back to the field from the %s screen" % v.screen())
        self.p.click(btn)
        self.p.wait(2)

    # The market ------------------------------------------------------------
    def tight(self, v):
        """The warehouse is full while the scythe waits to unload."""
        cap = G.SKLAD_CAP[self.levels["sklad"]]
        return v.stock_total >= cap - min(self.scythe_load, 3)

    def wants_market_visit(self, v):
        sell = self.eco.sellable(v.stock, self.p.clock, self.tight(v))
        total = sum(sell)
        if total == 0:
            return self.market_selling and self.p.clock >= self.next_market + 60 * 60
        return self.tight(v) or total >= 4 or (self.market_selling and self.p.clock >= self.next_market)

    def market(self, v):
        if self.pending != "market":
            self.pending = None
            self.back_to_farm(v)
            return
        sell = self.eco.sellable(v.stock, self.p.clock, self.tight_at_visit)
        spinners = {(int(o.x), int(o.y)): o for o in v.all("TbtnUpDown")}
        moods = {(int(o.x), int(o.y)): o.image for o in v.all("TSpriteEx") if o.image.startswith("cost_")}
        selling = False
        for cell in sorted(v.all("TRCell"), key=lambda c: c.kind):
            product = cell.kind - 1
            if cell.locked:
                continue
            # What sold since the last visit, at the price left then.
            last = self.stalls.get(product)
            if last is not None:
                sold = max(0, last[0] - cell.get("OnSale", 0))
                self.market_units += sold
                self.market_money += sold * last[1]
            put = min(sell[product], cell.get("StockShown", 0))
            x, y = int(cell.x), int(cell.y)
            n = put
            while n >= 10:
                self.p.click_at(x + 158, y + 25)
                n -= 10
            for _ in range(n):
                self.p.click_at(x + 118, y + 25)
            on_sale = cell.get("OnSale", 0) + put
            if on_sale <= 1:
                self.eco.market_low.add(product)
            else:
                self.eco.market_low.discard(product)
            self.stalls[product] = (on_sale, 0)
            if on_sale <= 0:
                continue
            selling = True
            spinner = spinners.get((x + 290, y))
            if spinner is None:
                continue
            price = spinner.get("Price", 1)
            mood = moods.get((x + 400, y), "cost_good.image")
            target = self.price_for(product, on_sale, price, mood)
            self.set_price(spinner, price, target)
            self.stalls[product] = (on_sale, target)
            self.p.trace("прилавок %s: %d шт., цена %d (%s) -> %d" % (
                G.NAMES[product], on_sale, price, mood[5:-6], target))
        self.market_selling = selling
        self.next_market = self.p.clock + 30 * 60
        self.pending = None
        self.back_to_farm(v)

    def price_for(self, product, on_sale, price, mood):
        """A few units wait at the top price, which is always above demand:
        one sells every five minutes. A bigger pile follows the demand the
        price mood shows: in the normal band (a sale every 20-50 s) while
        the pile is moderate, below the demand (a sale every few seconds)
        while it is big."""
        if on_sale <= STALL_PILE:
            return 98
        if price >= 98 or price <= 1:
            return 20
        fast = on_sale > 15
        if mood == "cost_good.image":
            return min(97, max(price + 1, price * (4 if fast else 3) // (3 if fast else 2)))
        if mood == "cost_bad.image":
            return max(2, price * 3 // 5)
        # Normal band: the price is at or above demand.
        return max(2, price * 4 // 5) if fast else price + 1

    def set_price(self, spinner, price, target):
        x, y = int(spinner.x), int(spinner.y)
        target = max(1, min(98, target))
        for _ in range(max(0, target - price)):
            self.p.click_at(x + 11, y + 12)
        for _ in range(max(0, price - target)):
            self.p.click_at(x + 11, y + 38)

    # The buildings ---------------------------------------------------------
    def wants_build_visit(self, v):
        want = self.next_purchase()
        if want is not None and want[0] == "build" and v.money >= G.BUILDING[want[1]].price + MONEY_RESERVE:
            return True
        if want is not None and want[0] == "upgrade" and want[1] not in FARM_UPGRADES:
            if v.money >= self.upgrade_price_guess(want[1]) + MONEY_RESERVE:
                return True
        if not self.buildings:
            return False
        now = self.p.clock
        need = self.eco.deal_needs(v.stock, now)
        for product, line in G.LINE_OF_PRODUCT.items():
            if not self.eco.active(line) or v.stock[line.src] <= 0:
                continue
            if need[product] <= 0 and not self.eco.pushing(line):
                continue
            if self.eco.lines.queue(product, now) <= 1:
                return True
        return False

    def upgrade_price_guess(self, kind):
        """The price the building's upgrade button showed (the buildings
        page is not in view from the field)."""
        b = next(b for b in G.BUILDINGS if b.upgrade_kind == kind)
        level = self.buildings.get(b.key)
        if level is None or level >= 3:
            return 10 ** 9
        return b.upgrade_prices[level - 1]

    def build(self, v):
        if self.pending != "build":
            self.pending = None
            self.back_to_farm(v)
            return
        self.read_buildings(v)
        menu = v.first("TShopMenu", 2)
        want = self.next_purchase()
        if menu is not None:
            if want is not None and want[0] == "build":
                b = G.BUILDING[want[1]]
                btn = v.first("TBtnBuild", b.build_kind)
                if btn is not None and btn.clickable and v.money >= b.price:
                    self.p.click(btn, HARMLESS | {"TShopMenu"})
                    self.p.wait(2)
                    self.buildings[b.key] = 1
                    self.bought(want, b.price)
                    return
            # Leaving the menu's background closes it.
            self.p.move_to(300, 700)
            self.p.wait(1)
            return
        if want is not None and want[0] == "build" and v.money >= G.BUILDING[want[1]].price + MONEY_RESERVE:
            shop = v.button(G.BTN_BUILDSHOP)
            if shop is not None:
                self.p.click(shop)
                self.p.wait(1)
                return
        if want is not None and want[0] == "upgrade" and want[1] not in FARM_UPGRADES:
            btn = v.first("TUpgrade", want[1])
            if btn is not None and btn.clickable and v.money >= btn.get("Price", 10 ** 9) + MONEY_RESERVE:
                price = btn.get("Price")
                self.p.click(btn)
                self.p.wait(2)
                self.bought(want, price)
                self.read_buildings(self.p.look("upgrade"))
                return
        self.load_lines(v.stock)
        self.pending = None
        self.back_to_farm(v)

    def read_buildings(self, v):
        for b in G.BUILDINGS:
            o = v.first(b.cls)
            if o is not None:
                self.buildings[b.key] = o.get("Level", 1)

    def load_lines(self, stock):
        """Point at each building to show its lines and load what is wanted.
        The queues are run forward from the last time they were read; every
        few visits a building's panel is read again. One plan shares the
        goods among all lines, so that the deal's chain comes first across
        buildings. False when a reward window came up meanwhile."""
        stock = list(stock)
        now = self.p.clock
        active = [ln for b in G.BUILDINGS for ln in b.lines
                  if self.buildings.get(b.key, 0) >= ln.from_level]
        queues = {ln.dst: self.eco.lines.queue(ln.dst, now) for ln in active}
        loads = self.eco.plan_loads(queues, stock, now, record=False)
        for b in G.BUILDINGS:
            level = self.buildings.get(b.key)
            lines = [ln for ln in active if ln.building == b.key]
            if not lines or not any(loads[ln.dst] for ln in lines):
                continue
            x0, y0, x1, y1 = b.rect
            self.p.move_to((x0 + x1) // 2, y0 + 8)
            self.p.wait(1)
            self.visits[b.key] = self.visits.get(b.key, 0) + 1
            if self.visits[b.key] % 4 == 1 or any(ln.dst not in self.eco.lines.seen for ln in lines):
                hv = self.p.look("lines")
                if hv.screen() != "build":
                    return False
                icons = {o.kind: o for o in hv.all("TIndIco")}
                for ln in lines:
                    out = icons.get(100 + ln.dst)
                    if out is not None:
                        queues[ln.dst] = out.get("Count", 0)
                        loads[ln.dst] = min(loads[ln.dst], ln.cap(level) - queues[ln.dst])
            self.p.trace("линии %s: очереди %s, загрузка %s" % (
                b.key, {ln.dst: queues[ln.dst] for ln in lines}, {ln.dst: loads[ln.dst] for ln in lines}))
            for line in lines:
                n = max(0, loads[line.dst])
                x, y = G.load_button(line)
                for _ in range(n):
                    self.p.click_at(x, y)
                stock[line.src] -= n
                self.made[goal_of(line.dst)] += n
                self.eco.lines.update(line.dst, queues[line.dst] + n, self.p.clock, line.time(level) * 60 + 1)
        self.p.move_to(512, 700)
        soon = self.eco.next_visit(stock, self.p.clock)
        rush = self.deal is not None and any(p != G.WHEAT and n > 0 for p, n in self.deal.missing.items())
        gap = 5 * 60 if rush else 30 * 60
        self.next_build = max(self.p.clock + gap, soon if soon else self.p.clock + 1800)
        return True

