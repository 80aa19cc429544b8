"""The stages of a game from the bot's side: the player's profile and a new
game from the main menu; the tutorial; free play (freeplay.py).

Each stage only clicks what the screen shows, so the lead can extend one
without touching the others (the add-player dialog, the tutorial's steps).
"""

from . import game as G
from .player import Stuck


class StartStage:
    """From a fresh home folder to the first tick of a new game on the field:
    the first run asks for a player's name, the player is chosen, and the
    main menu's play button starts a new game."""

    def __init__(self, player, name):
        self.p = player
        self.name = name

    def run(self):
        self.p.sim.start()
        for _ in range(600):
            v = self.p.look()
            if self.p.close_reward_windows(v):
                continue
            if self.dialog(v):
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

    def dialog(self, v):
        """The player dialogs of a first run: a name typed into the new
        player's box and confirmed, then that name chosen from the list."""
        for form in v.forms or []:
            if not form.get("Visible"):
                continue
            controls = [c for c in form.get("controls", []) if c.get("Visible", True)]

            def at(c):
                return form["Left"] + c["Left"] + c["Width"] // 2, form["Top"] + c["Top"] + c["Height"] // 2

            def button(*captions):
                return next((c for c in controls if c["class"] == "TAButton" and c.get("Text") in captions), None)

            edit = next((c for c in controls if c["class"] == "TAEditBox"), None)
            names = next((c for c in controls if c["class"] == "TAListBox"), None)
            if edit is not None and button("ОК", "OK") is not None:
                self.p.click_at(*at(edit))
                self.p.sim.key("End")
                self.p.sim.key("shift+Home")
                self.p.sim.type(self.name)
                self.p.click_at(*at(button("ОК", "OK")))
                self.p.wait(2)
                return True
            if names is not None and button("Выбрать") is not None:
                lines = names.get("Lines", [])
                if self.name in lines and names.get("ItemIndex") != lines.index(self.name):
                    # The list's lines are equally tall: the name's line.
                    row = names["Height"] // max(1, len(lines)) if len(lines) > 8 else 24
                    x, _ = at(names)
                    self.p.click_at(x, form["Top"] + names["Top"] + 4 + row * lines.index(self.name) + row // 2)
                    self.p.wait(1)
                    return True
                self.p.click_at(*at(button("Выбрать")))
                self.p.wait(2)
                return True
            raise Stuck("a dialog the bot does not know: %s" % form.get("name"))
        return False


class TutorialStage:
    """The guided first game: the hint bubble asks for one thing at a time.

    The bot plays on as in free play (its own farm and contract logic, no
    visits to other pages) and, in addition, clicks the bubble whenever it
    shows (a click moves on the hints that wait for one and only hides the
    others), and follows the one screen button the tutorial leaves visible:
    the rewards gallery and back, the buildings, the market. The farewell is
    the last bubble on the market page; when it is clicked away the frame's
    buttons come back and the stage ends."""

    def __init__(self, player, freeplay):
        self.p = player
        self.play = freeplay

    def active(self, v):
        return v.has("Ttutorial")

    def run(self, limit_ticks):
        while self.p.clock < limit_ticks:
            v = self.p.look()
            if self.p.close_reward_windows(v):
                continue
            screen = v.screen()
            bubble = v.first("Ttutorial")
            if screen == "market" and bubble is None and v.button(G.BTN_FIELD) is not None:
                self.p.note("обучение пройдено")
                return True
            if bubble is not None and bubble.clickable and screen in ("farm", "build", "market", "gallery"):
                self.p.click(bubble)
                self.p.wait(2)
                continue
            if screen == "gallery":
                ok = v.button(G.BTN_GALLERY_OK)
                if ok is not None:
                    self.p.click(ok)
                self.p.wait(2)
                continue
            if screen == "farm" and self.follow_buttons(v):
                continue
            if screen == "build":
                market = v.button(G.BTN_MARKET)
                if market is not None:
                    self.p.click(market)
                self.p.wait(30)
                continue
            if screen == "market":
                self.p.wait(30)
                continue
            self.play.turn()
        return False

    def follow_buttons(self, v):
        """On the field: the rewards button when the tutorial shows it, the
        buildings button when it is the only one."""
        rewards = v.button(G.BTN_REWARDS)
        if rewards is not None:
            self.p.click(rewards)
            self.p.wait(2)
            return True
        build = v.button(G.BTN_BUILDINGS)
        if build is not None and v.button(G.BTN_FIELD) is None and v.button(G.BTN_MARKET) is None:
            self.p.click(build)
            self.p.wait(2)
            return True
        return False
