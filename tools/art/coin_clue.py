#!/usr/bin/env python3
"""Checks that every picture drawing the coin box's clue draws its answer: the coins each one draws,
read from left to right, big or small by their drawn size, are the presses of kTika1 in
src/puzzles/sequences.cpp (button 1 the big coin, as the box's own buttons are drawn). A row of
coins all of one size, or one coin too few, fails with the picture and both orders named; so does
a new picture with a row of coins that tells another order.
tools/art/coin_clue.py (ctest runs it; standard library only)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import gen_common as G  # noqa: E402
from svgkit import Canvas  # noqa: E402
import things as T  # noqa: E402
import views_room  # noqa: E402
import views_garden  # noqa: E402,F401
import looks  # noqa: E402

# Every view and look that draws a row of coins (more than the box's own two buttons) is read as
# the coin box's clue, but for these, which show coins that are no clue (all of one size).
NOT_CLUES = {"SENRYOPASSOPEN": "lock 7's money chest: old coins, all alike"}
# Where the player reads the coins, which must stay among them: the round shelf opened (its
# close-up, its look in the garden and over the door close-up) and the coins' own close-up.
CLUES = {"MARUTANAOPEN", "ZENI", "look RoundShelfOpen", "look RoundShelfOpen_Door"}


def drawn_coins(draw):
    """[(x, radius, gold)] of every coin draw(c) draws, in the picture's own units."""
    coins = []
    real = T.coin

    def record(c, r=30, big=True):
        tx, _, ts = c.tf[-1]
        coins.append((tx, ts * r, big))
        real(c, r, big)
    T.coin = record
    try:
        draw(Canvas())
    finally:
        T.coin = real
    return sorted(coins)


def reading(coins):
    """The presses a player reads off the row: 1 for a big coin, 2 for a small one; None when the
    sizes do not tell big from small at a glance (all alike, or less than a third apart)."""
    radii = [r for _, r, _ in coins]
    if not radii or max(radii) < 1.3 * min(radii):
        return None
    mid = (max(radii) + min(radii)) / 2
    return [1 if r > mid else 2 for r in radii]


def faults(pictures, answer):
    out = []
    for name, draw in pictures:
        coins = drawn_coins(draw)
        got = reading(coins)
        if got != answer:
            out.append("%s: the coins read %s (%d drawn), the coin box wants %s" % (
                name, got if got else "no big/small order", len(coins), answer))
        elif any(big != (press == 1) for (_, _, big), press in zip(coins, got)):
            out.append("%s: a coin's colour says the other size" % name)
    return out


def self_test():
    """A row of four coins of one size (what the shelf once drew) and a short row both fail."""
    def row(sizes):
        def draw(c):
            for i, r in enumerate(sizes):
                with c.at(100 + i * 40, 100):
                    T.coin(c, r, r > 15)
        return draw
    answer = [1, 2, 2, 1, 1, 1]
    assert faults([("same", row([18] * 4))], answer), "four alike passed"
    assert faults([("short", row([18, 10, 10, 18, 18]))], answer), "five of six passed"
    assert not faults([("right", row([18, 10, 10, 18, 18, 18]))], answer), "the answer failed"


def main():
    self_test()
    answer = G.solution("kTika1", "puzzles/sequences.cpp")
    every = sorted(views_room.VIEWS.items())
    every += [("look " + n, lk.draw) for n, lk in sorted(looks.LOOKS.items())]
    pictures = [(n, d) for n, d in every if n not in NOT_CLUES and len(drawn_coins(d)) > 2]
    bad = faults(pictures, answer)
    bad += ["%s draws no row of coins" % n for n in sorted(CLUES - {n for n, _ in pictures})]
    if bad:
        raise SystemExit("coin_clue: " + "\n  ".join(bad))
    print("coin_clue: %d pictures draw the coin box's %d presses" % (len(pictures), len(answer)))


if __name__ == "__main__":
    main()
