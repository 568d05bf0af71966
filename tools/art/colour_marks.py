"""A shape for every colour of the colour puzzles and their clues, so a player who cannot tell
the colours apart reads the shapes: the tile, the button and the clue of one colour carry the same
mark. Drawn in paper white with the ink outline over the colour."""
import math

# colour -> shape, for the six tile colours and the last lock's four.
SHAPES = {
    "red": "circle", "orange": "triangle", "yellow": "star", "green": "square",
    "blue": "diamond", "purple": "cross",
}


def colour_mark(c, x, y, r, colour, fill="white", sw=2):
    """The mark of `colour` centred at (x, y), about 2r across; nothing for a colour without one."""
    shape = SHAPES.get(colour)
    if shape == "circle":
        c.circle(x, y, r * 0.8, fill, sw=sw)
    elif shape == "triangle":
        c.poly([(x, y - r), (x + r * 0.95, y + r * 0.7), (x - r * 0.95, y + r * 0.7)], fill, sw=sw)
    elif shape == "star":
        c.star(x, y, r, 5, 0.45, fill, sw=sw)
    elif shape == "square":
        c.crect(x, y, r * 1.5, r * 1.5, fill, sw=sw)
    elif shape == "diamond":
        c.poly([(x, y - r), (x + r * 0.8, y), (x, y + r), (x - r * 0.8, y)], fill, sw=sw)
    elif shape == "cross":
        t = r * 0.38
        c.poly([(x - t, y - r), (x + t, y - r), (x + t, y - t), (x + r, y - t), (x + r, y + t), (x + t, y + t),
                (x + t, y + r), (x - t, y + r), (x - t, y + t), (x - r, y + t), (x - r, y - t), (x - t, y - t)],
               fill, sw=sw)
