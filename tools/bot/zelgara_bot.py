#!/usr/bin/env python3
"""A headless player that plays Zelgara until every reward is earned.

It starts zelgara-sim in a fresh home folder, makes a player, starts a new
game from the main menu, plays the tutorial when the game has one, and then
farms, takes contracts, sells at the market, builds and upgrades until the
eighteen rewards are in (or until the game-time limit). It only clicks,
moves the mouse and waits; what it knows of the game is what the screen
shows (see zbot/view.py). The log gives the game time of each reward and
ends with a summary; the same seed plays the same game.

  zelgara_bot.py --sim build/release/zelgara-sim [--seed N] [--hours H]
                 [--rewards N] [--script FILE] [--quiet]

Exit status 0 when the goal was reached (all rewards, or the first N with
--rewards N), 1 when the time limit came first or the bot got stuck, 2 on
bad usage.
"""

import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zbot import game as G  # noqa: E402
from zbot.freeplay import FreePlay  # noqa: E402
from zbot.player import Player, Stuck  # noqa: E402
from zbot.sim import Sim, SimError, fresh_home  # noqa: E402
from zbot.stages import StartStage, TutorialStage  # noqa: E402


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sim", required=True, help="path of zelgara-sim")
    ap.add_argument("--data", help="the game's data folder (default: as zelgara-sim finds it)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--name", default="Бот")
    ap.add_argument("--hours", type=float, default=16.0, help="game-time limit")
    ap.add_argument("--rewards", type=int, default=18,
                    help="stop once this many rewards are earned (the first ones to come)")
    ap.add_argument("--script", help="write every command sent to the game here (replayable)")
    ap.add_argument("--home", help="the game's home folder (default: a fresh temporary one)")
    ap.add_argument("--picture", help="when the goal is reached, open the rewards gallery and save it here (PNG)")
    ap.add_argument("--quiet", action="store_true", help="only the rewards and the summary")
    ap.add_argument("--trace", action="store_true", help="log every look at the screen")
    ap.add_argument("--reload-every", type=float, default=0,
                    help="after the tutorial, save and continue the game every so many game minutes "
                         "(zelgara-sim's `reload`, which compares the continued game with the saved one)")
    args = ap.parse_args(argv)

    home = args.home or fresh_home()
    started = time.monotonic()
    lines = []

    def log(text, loud=False):
        clock = player.clock if player.game_start is not None else 0
        line = "[%9d t %s] %s" % (clock, G.clock_text(clock), text)
        lines.append(line)
        if loud or not args.quiet or text.startswith("награда"):
            print(line, flush=True)

    sim = Sim(args.sim, home, args.seed, args.data, keep_script=bool(args.script))
    player = Player(sim, log)
    player.tracing = args.trace
    play = None
    status = 1
    reason = ""
    try:
        StartStage(player, args.name).run()
        limit = int(args.hours * 3600 * 60)
        play = FreePlay(player, tutorial=True)
        tutorial = TutorialStage(player, play)
        if tutorial.active(player.look()):
            tutorial.run(limit)
        play.tutorial = False
        next_reload = player.clock + int(args.reload_every * 3600)
        while player.clock < limit and len(player.rewards) < args.rewards:
            play.turn()
            if args.reload_every and player.clock >= next_reload:
                v = player.look("reload")
                if v.screen() in ("farm", "market", "build") and not any(f["Visible"] for f in v.forms or []):
                    sim.send("reload")
                    player.reloads += 1
                    next_reload = player.clock + int(args.reload_every * 3600)
        if len(player.rewards) >= args.rewards:
            status = 0
            if args.picture:
                show_gallery(player, os.path.abspath(args.picture))
        else:
            reason = "game-time limit of %.1f h reached" % args.hours
    except Stuck as e:
        reason = "stuck: %s" % e
    except SimError as e:
        reason = "the game stopped: %s" % e
    finally:
        if args.script:
            sim.write_script(args.script)
        sim.close()
        if not args.home:
            shutil.rmtree(home, ignore_errors=True)

    summary(player, play, status, reason, time.monotonic() - started, args)
    return status


def show_gallery(player, path):
    """The rewards gallery as the player sees it at the end: every reward
    window closed, the gallery opened by its button, and the screen saved."""
    for _ in range(200):
        v = player.look("gallery")
        if player.close_reward_windows(v):
            continue
        if v.screen() == "gallery":
            player.wait(30)  # the icons settle
            player.sim.send("screenshot " + path)
            player.look("gallery shown")  # the picture is written before the answer
            player.note("галерея наград сохранена: " + path)
            return
        button = v.button(G.BTN_REWARDS)
        if button is not None:
            player.click(button)
        player.wait(10)
    raise Stuck("the rewards gallery did not open")


def summary(player, play, status, reason, seconds, args):
    print("== итог (seed %d) ==" % args.seed)
    for n in range(1, 19):
        title, what = G.REWARDS[n]
        got = player.rewards.get(n)
        when = "%9d тиков  %s" % (got[0], G.clock_text(got[1] * 60)) if got else "        — не получена"
        print("  %2d %-22s %-22s %s" % (n, title, what, when))
    if play is not None:
        print("  контракты: выполнено %d, сорвано %d, отложено %d; пшеницы собрано %d" % (
            play.contracts_done, play.contracts_failed, play.offers_declined, play.harvested))
        print("  предложений контрактов замечено %d" % play.offers_seen)
        print("  время по экранам: %s" % ", ".join("%s %s" % (k, G.clock_text(t)) for k, t in sorted(
            play.screen_time.items(), key=lambda kv: -kv[1])))
        print("  рынок: продано %d ед. примерно на %d золота" % (play.market_units, play.market_money))
        print("  загружено в линии: зерно %(grain)d, мука %(flour)d, хлеб %(bakery)d, макароны %(pasta)d" % play.made)
        if player.view is not None:
            print("  деньги %d, склад %s" % (player.view.money, player.view.stock))
    print("  снимки экрана: %s" % ", ".join("%s %d" % kv for kv in sorted(player.looks.items())))
    print("  время игры %s (%d тиков); прогон %.1f с, %d снимков экрана" % (
        G.clock_text(player.clock), player.clock, seconds, player.sim.dumps))
    if args.reload_every:
        print("  сохранено и продолжено (reload): %d раз" % player.reloads)
    if status == 0:
        print("  цель достигнута: %d наград" % len(player.rewards))
    else:
        print("  ЦЕЛЬ НЕ ДОСТИГНУТА: %s" % reason)


if __name__ == "__main__":
    sys.exit(main())
