"""The stages of a game from the bot's side: the player's profile and a new
game from the main menu; the tutorial; free play (freeplay.py).

Each stage only clicks what the screen shows, so the lead can extend one
without touching the others (the add-player dialog, the tutorial's steps).
"""

from . import game as G
from .player import HARMLESS, Stuck


class StartStage:
    """From a fresh home folder to the first tick of a new game on the field."""

    def __init__(self, player, name):
        self.p = player
        self.name = name

    def run(self):
        sim = self.p.sim
        # Until the player dialogs are in the game, the profile is made by the
        # scenario tool, as a scenario starts with `player NAME`.
        sim.player(self.name)
        sim.start()
        for _ in range(600):
            v = self.p.look()
            if self.p.close_reward_windows(v):
                continue
            if self.first_run_dialog(v):
                continue
            play = v.first("TMainMenuBtn", 2)
            if play is not None and play.clickable:
                self.p.click(play)
                self.p.wait(1)
                break
            self.p.wait(10)
        else:
            raise Stuck("the main menu never showed its play button")
        for _ in range(600):
            v = self.p.look()
            if v.screen() == "farm":
                self.p.game_start = self.p.sim.ticks - v.game_ticks
                self.p.note("новая игра: игрок %s, поле %d участков" % (self.name, len(v.all("TPole"))))
                return v
            self.p.wait(60)
        raise Stuck("the new game never reached the field")

    def first_run_dialog(self, v):
        """The add-player dialog of a first run (an edit box and OK): type
        the name and confirm. Dumps that describe no dialogs skip this."""
        forms = v.forms or []
        for form in forms:
            if not form.get("Visible"):
                continue
            controls = form.get("controls", [])
            edit = next((c for c in controls if "Edit" in c.get("class", "") and c.get("Visible", True)), None)
            ok = next((c for c in controls if c.get("Text", "").strip().upper() in ("OK", "ОК")
                       and c.get("Visible", True)), None)
            if edit is None or ok is None:
                continue
            self.p.click_at(edit["X"] + edit["Width"] // 2, edit["Y"] + edit["Height"] // 2)
            for _ in range(len(edit.get("Text", "")) + 1):
                self.p.sim.key("Backspace")
            self.p.sim.type(self.name)
            self.p.click_at(ok["X"] + ok["Width"] // 2, ok["Y"] + ok["Height"] // 2)
            self.p.wait(2)
            return True
        return False


class TutorialStage:
    """The guided first game: the hint bubble asks for one thing at a time.

    The bot plays on as in free play (its own farm, contract and screen
    logic) and, in addition, clicks the bubble whenever it shows (a click
    moves the hints that wait for one and only hides the others), and follows
    the one screen button the tutorial leaves visible. The stage ends when the
    hint is gone."""

    def __init__(self, player, freeplay):
        self.p = player
        self.play = freeplay
        self.last_bubble = None

    def active(self, v):
        return v.has("Ttutorial") or any(o.cls == "Ttutorial" for o in v.objects)

    def run(self, limit_ticks):
        while self.p.clock < limit_ticks:
            v = self.p.look()
            if not v.has("Ttutorial"):
                # A hidden bubble is still there; a gone one leaves the
                # screen buttons to the player (the tutorial ended).
                if self.tutorial_gone(v):
                    self.p.note("обучение пройдено")
                    return True
            if self.p.close_reward_windows(v):
                continue
            bubble = v.first("Ttutorial")
            if bubble is not None and bubble.clickable:
                key = (int(bubble.x), int(bubble.y), bubble.get("Text"))
                self.p.click(bubble, HARMLESS)
                self.p.wait(2)
                self.last_bubble = key
                continue
            if self.follow_buttons(v):
                continue
            if v.screen() in ("market", "build"):
                # The tutorial shows these pages to the player; the bubble
                # leads on, and the field button (when it is back) returns.
                field = v.button(G.BTN_FIELD)
                if field is not None:
                    self.p.click(field)
                self.p.wait(30)
                continue
            self.play.turn()
        return False

    def tutorial_gone(self, v):
        # Step 19 shows the frame's buttons and the hint dies with it.
        return v.screen() in ("farm", "market", "build") and v.button(G.BTN_REWARDS) is not None \
            and v.button(G.BTN_FIELD) is not None

    def follow_buttons(self, v):
        screen = v.screen()
        rewards = v.button(G.BTN_REWARDS)
        if rewards is not None and screen == "farm":
            self.p.click(rewards)
            self.p.wait(2)
            return True
        if screen == "gallery":
            ok = v.button(G.BTN_GALLERY_OK)
            if ok is not None:
                self.p.click(ok)
                self.p.wait(2)
                return True
        build = v.button(G.BTN_BUILDINGS)
        market = v.button(G.BTN_MARKET)
        field = v.button(G.BTN_FIELD)
        if field is None and build is not None and market is None and screen == "farm" \
                and not v.has("TQForm"):
            self.play.pending = "build"
            self.p.click(build)
            self.p.wait(2)
            return True
        if field is None and market is not None and build is None and screen in ("farm", "build"):
            self.play.pending = "market"
            self.p.click(market)
            self.p.wait(2)
            return True
        return False
