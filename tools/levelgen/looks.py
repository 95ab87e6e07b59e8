"""How each level looks: its palette (ground, roads, plazas, house walls and roofs, trees, sky)
and its town style (suburb, harbour, old town, industrial), which gives the houses and trees
their shapes and the land around the town its scenery.

A level's description names both: "look": {"style": "harbour", "palette": "cove"}. Everything
here is paint and scenery over the layout that levelgen.py has planned: it moves nothing, cuts
nothing out of the navigation mesh (the style templates keep the plain ones' obstacle boxes and
names) and draws from a random stream of its own, never the level's, so the layout, the baked
meshes and the saves stay what they are.

levelgen.py calls read() while reading a description, dress() on each scene's roots,
templates() for the kit, and tint_map() on the HUD for the world map's entries.
"""

import random

import kit
import scenery
import worldmap
from kit import BOX, CONE, CYLINDER, PLANE, SPHERE, comp, node, rgb, round3

STYLES = ("suburb", "harbour", "oldtown", "industrial")


def paint(colour, **extra):
    """An inline material: a palette colour needs no entry in materials.json."""
    return {"color": colour, **extra}


# Each palette: grass (the town's ground), park, meadow (beyond the fence), yard (the ground
# between a block's houses), plaza, road, crossing, bodies and roofs (picked by the houses in
# the order of the description's own lists), crowns (the two tree colours), trunk, fence rail
# and base, sky, map (its entry's colour on the world map) and, for harbours, water.
PALETTES = {
    # day, suburbs
    "maple": dict(grass=rgb(0.47, 0.78, 0.36), park=rgb(0.38, 0.72, 0.32), meadow=rgb(0.56, 0.8, 0.42),
                  yard=rgb(0.52, 0.82, 0.4), plaza=rgb(0.86, 0.83, 0.76), road=rgb(0.42, 0.44, 0.47),
                  bodies=[rgb(0.98, 0.93, 0.8), rgb(1.0, 0.84, 0.4), rgb(0.55, 0.75, 0.95), rgb(0.98, 0.66, 0.7),
                          rgb(0.62, 0.9, 0.78), rgb(1.0, 0.66, 0.42)],
                  roofs=[rgb(0.86, 0.27, 0.22), rgb(0.23, 0.4, 0.78), rgb(0.55, 0.33, 0.22)],
                  crowns=[rgb(0.88, 0.36, 0.18), rgb(0.96, 0.58, 0.2)], map=rgb(0.93, 0.42, 0.2)),
    "pebble": dict(grass=rgb(0.58, 0.8, 0.5), park=rgb(0.47, 0.74, 0.42), meadow=rgb(0.64, 0.82, 0.55),
                   yard=rgb(0.74, 0.72, 0.66), plaza=rgb(0.74, 0.73, 0.7), road=rgb(0.52, 0.53, 0.56),
                   bodies=[rgb(0.97, 0.96, 0.93), rgb(0.91, 0.84, 0.68), rgb(0.72, 0.8, 0.88), rgb(0.74, 0.82, 0.68)],
                   roofs=[rgb(0.33, 0.37, 0.44), rgb(0.24, 0.26, 0.31)],
                   crowns=[rgb(0.3, 0.6, 0.32), rgb(0.5, 0.72, 0.36)], map=rgb(0.45, 0.5, 0.62)),
    "sunny": dict(grass=rgb(0.66, 0.8, 0.3), park=rgb(0.58, 0.76, 0.26), meadow=rgb(0.76, 0.82, 0.36),
                  yard=rgb(0.8, 0.76, 0.5), plaza=rgb(0.95, 0.86, 0.66), road=rgb(0.5, 0.46, 0.44),
                  bodies=[rgb(1.0, 0.87, 0.36), rgb(1.0, 0.7, 0.4), rgb(1.0, 0.82, 0.66), rgb(0.99, 0.94, 0.78)],
                  roofs=[rgb(0.82, 0.42, 0.22), rgb(0.7, 0.3, 0.16)],
                  crowns=[rgb(0.45, 0.7, 0.2), rgb(0.68, 0.8, 0.26)], map=rgb(1.0, 0.76, 0.16)),
    "willow": dict(grass=rgb(0.33, 0.64, 0.3), park=rgb(0.28, 0.58, 0.27), meadow=rgb(0.4, 0.66, 0.34),
                   yard=rgb(0.38, 0.7, 0.36), plaza=rgb(0.8, 0.82, 0.74), road=rgb(0.4, 0.43, 0.44),
                   bodies=[rgb(0.66, 0.9, 0.8), rgb(0.98, 0.94, 0.84), rgb(0.68, 0.82, 0.95), rgb(0.85, 0.92, 0.7)],
                   roofs=[rgb(0.24, 0.5, 0.32), rgb(0.4, 0.44, 0.48)],
                   crowns=[rgb(0.56, 0.76, 0.34), rgb(0.42, 0.66, 0.3)], map=rgb(0.3, 0.68, 0.4)),
    "clover": dict(grass=rgb(0.3, 0.76, 0.32), park=rgb(0.26, 0.7, 0.3), meadow=rgb(0.4, 0.8, 0.38),
                   yard=rgb(0.44, 0.82, 0.42), plaza=rgb(0.92, 0.86, 0.88), road=rgb(0.44, 0.42, 0.48),
                   bodies=[rgb(0.98, 0.72, 0.78), rgb(0.98, 0.97, 0.96), rgb(0.82, 0.72, 0.92), rgb(1.0, 0.84, 0.72),
                           rgb(0.75, 0.9, 0.9)],
                   roofs=[rgb(0.76, 0.34, 0.46), rgb(0.46, 0.3, 0.56), rgb(0.36, 0.3, 0.4)],
                   crowns=[rgb(0.26, 0.64, 0.26), rgb(0.96, 0.66, 0.8)], map=rgb(0.9, 0.45, 0.62)),
    "autumn": dict(grass=rgb(0.6, 0.66, 0.34), park=rgb(0.55, 0.6, 0.3), meadow=rgb(0.72, 0.66, 0.38),
                   yard=rgb(0.66, 0.58, 0.36), plaza=rgb(0.82, 0.74, 0.62), road=rgb(0.42, 0.4, 0.4),
                   bodies=[rgb(0.96, 0.9, 0.76), rgb(0.72, 0.52, 0.36), rgb(0.88, 0.72, 0.32), rgb(0.8, 0.6, 0.5),
                           rgb(0.94, 0.8, 0.6), rgb(0.65, 0.7, 0.55)],
                   roofs=[rgb(0.45, 0.28, 0.18), rgb(0.62, 0.22, 0.16), rgb(0.3, 0.28, 0.26)],
                   crowns=[rgb(0.93, 0.5, 0.14), rgb(0.72, 0.28, 0.14)], map=rgb(0.85, 0.45, 0.15)),
    "meadow": dict(grass=rgb(0.56, 0.84, 0.3), park=rgb(0.5, 0.8, 0.26), meadow=rgb(0.86, 0.84, 0.34),
                   yard=rgb(0.62, 0.86, 0.36), plaza=rgb(0.9, 0.9, 0.8), road=rgb(0.46, 0.48, 0.5),
                   bodies=[rgb(0.98, 0.98, 0.95), rgb(1.0, 0.9, 0.45), rgb(0.62, 0.82, 1.0), rgb(1.0, 0.76, 0.6),
                           rgb(0.8, 0.94, 0.7), rgb(0.98, 0.8, 0.86)],
                   roofs=[rgb(0.85, 0.24, 0.2), rgb(0.2, 0.55, 0.75), rgb(0.5, 0.36, 0.3)],
                   crowns=[rgb(0.34, 0.7, 0.24), rgb(0.56, 0.8, 0.3)], map=rgb(0.6, 0.82, 0.2)),
    "orchard": dict(grass=rgb(0.5, 0.76, 0.36), park=rgb(0.44, 0.7, 0.32), meadow=rgb(0.6, 0.78, 0.4),
                    yard=rgb(0.58, 0.74, 0.44), plaza=rgb(0.9, 0.84, 0.74), road=rgb(0.46, 0.42, 0.4),
                    bodies=[rgb(0.98, 0.94, 0.84), rgb(0.9, 0.42, 0.36), rgb(0.78, 0.9, 0.66), rgb(1.0, 0.86, 0.6),
                            rgb(0.96, 0.76, 0.68), rgb(0.86, 0.8, 0.94)],
                    roofs=[rgb(0.7, 0.22, 0.2), rgb(0.5, 0.34, 0.24), rgb(0.32, 0.45, 0.3)],
                    crowns=[rgb(0.36, 0.66, 0.26), rgb(0.5, 0.74, 0.3)], map=rgb(0.86, 0.28, 0.26)),
    # day, harbours
    "cove": dict(grass=rgb(0.78, 0.8, 0.56), park=rgb(0.62, 0.76, 0.44), meadow=rgb(0.88, 0.84, 0.64),
                 yard=rgb(0.9, 0.85, 0.68), plaza=rgb(0.74, 0.6, 0.42), road=rgb(0.58, 0.58, 0.6),
                 bodies=[rgb(0.98, 0.98, 0.96), rgb(0.6, 0.8, 0.96), rgb(0.5, 0.86, 0.82), rgb(1.0, 0.94, 0.66)],
                 roofs=[rgb(0.2, 0.32, 0.58), rgb(0.1, 0.52, 0.56)],
                 crowns=[rgb(0.3, 0.68, 0.3), rgb(0.46, 0.76, 0.34)], map=rgb(0.16, 0.66, 0.8),
                 water=rgb(0.2, 0.58, 0.84)),
    "brick": dict(grass=rgb(0.56, 0.7, 0.44), park=rgb(0.46, 0.64, 0.38), meadow=rgb(0.62, 0.72, 0.5),
                  yard=rgb(0.6, 0.52, 0.46), plaza=rgb(0.66, 0.48, 0.4), road=rgb(0.36, 0.36, 0.4),
                  bodies=[rgb(0.74, 0.33, 0.26), rgb(0.56, 0.26, 0.21), rgb(0.86, 0.66, 0.36), rgb(0.95, 0.93, 0.88)],
                  roofs=[rgb(0.18, 0.2, 0.25), rgb(0.42, 0.44, 0.48)],
                  crowns=[rgb(0.28, 0.56, 0.3), rgb(0.42, 0.64, 0.32)], map=rgb(0.72, 0.3, 0.24),
                  water=rgb(0.14, 0.38, 0.62)),
    "seagull": dict(grass=rgb(0.7, 0.78, 0.62), park=rgb(0.58, 0.72, 0.52), meadow=rgb(0.82, 0.84, 0.74),
                    yard=rgb(0.84, 0.84, 0.8), plaza=rgb(0.86, 0.86, 0.84), road=rgb(0.5, 0.52, 0.56),
                    bodies=[rgb(0.98, 0.98, 0.98), rgb(0.82, 0.84, 0.87), rgb(0.42, 0.72, 0.72), rgb(0.7, 0.84, 0.94)],
                    roofs=[rgb(0.82, 0.26, 0.22), rgb(0.36, 0.4, 0.46), rgb(0.2, 0.5, 0.52)],
                    crowns=[rgb(0.34, 0.62, 0.38), rgb(0.5, 0.7, 0.42)], map=rgb(0.5, 0.78, 0.82),
                    water=rgb(0.16, 0.6, 0.7)),
    "harbour": dict(grass=rgb(0.6, 0.72, 0.5), park=rgb(0.48, 0.66, 0.42), meadow=rgb(0.7, 0.74, 0.58),
                    yard=rgb(0.72, 0.68, 0.6), plaza=rgb(0.62, 0.5, 0.38), road=rgb(0.34, 0.36, 0.42),
                    bodies=[rgb(0.97, 0.97, 0.95), rgb(0.22, 0.32, 0.52), rgb(0.84, 0.26, 0.26), rgb(0.66, 0.8, 0.94),
                            rgb(0.95, 0.85, 0.55), rgb(0.5, 0.6, 0.66)],
                    roofs=[rgb(0.94, 0.94, 0.92), rgb(0.18, 0.24, 0.4), rgb(0.6, 0.18, 0.18)],
                    crowns=[rgb(0.28, 0.6, 0.34), rgb(0.44, 0.68, 0.36)], map=rgb(0.22, 0.36, 0.66),
                    water=rgb(0.12, 0.36, 0.62)),
    # day, old towns
    "tulip": dict(grass=rgb(0.45, 0.72, 0.36), park=rgb(0.4, 0.68, 0.32), meadow=rgb(0.5, 0.74, 0.4),
                  yard=rgb(0.66, 0.5, 0.44), plaza=rgb(0.68, 0.46, 0.4), road=rgb(0.5, 0.44, 0.42),
                  bodies=[rgb(0.86, 0.3, 0.26), rgb(0.96, 0.56, 0.22), rgb(1.0, 0.84, 0.36), rgb(0.3, 0.6, 0.6),
                          rgb(0.7, 0.36, 0.28), rgb(0.96, 0.92, 0.84)],
                  roofs=[rgb(0.26, 0.2, 0.2), rgb(0.6, 0.32, 0.2), rgb(0.36, 0.3, 0.3)],
                  crowns=[rgb(0.3, 0.62, 0.28), rgb(0.46, 0.7, 0.3)], map=rgb(0.95, 0.32, 0.3)),
    "bakers": dict(grass=rgb(0.52, 0.72, 0.42), park=rgb(0.46, 0.68, 0.38), meadow=rgb(0.8, 0.74, 0.48),
                   yard=rgb(0.76, 0.66, 0.52), plaza=rgb(0.86, 0.76, 0.6), road=rgb(0.52, 0.46, 0.42),
                   bodies=[rgb(0.97, 0.91, 0.76), rgb(0.86, 0.66, 0.42), rgb(0.99, 0.86, 0.56), rgb(0.54, 0.34, 0.24),
                           rgb(0.94, 0.78, 0.66), rgb(0.8, 0.74, 0.6)],
                   roofs=[rgb(0.5, 0.3, 0.2), rgb(0.74, 0.4, 0.24), rgb(0.32, 0.22, 0.18)],
                   crowns=[rgb(0.36, 0.62, 0.3), rgb(0.6, 0.7, 0.32)], map=rgb(0.78, 0.56, 0.3)),
    "granite": dict(grass=rgb(0.5, 0.62, 0.46), park=rgb(0.42, 0.56, 0.4), meadow=rgb(0.56, 0.64, 0.5),
                    yard=rgb(0.56, 0.56, 0.58), plaza=rgb(0.6, 0.6, 0.62), road=rgb(0.38, 0.38, 0.42),
                    bodies=[rgb(0.72, 0.72, 0.74), rgb(0.64, 0.62, 0.6), rgb(0.82, 0.77, 0.67), rgb(0.56, 0.6, 0.68),
                            rgb(0.9, 0.88, 0.84), rgb(0.66, 0.58, 0.52)],
                    roofs=[rgb(0.3, 0.33, 0.38), rgb(0.2, 0.22, 0.26), rgb(0.44, 0.36, 0.34)],
                    crowns=[rgb(0.24, 0.46, 0.3), rgb(0.36, 0.54, 0.34)], map=rgb(0.52, 0.56, 0.62)),
    # day, industry
    "rust": dict(grass=rgb(0.56, 0.6, 0.4), park=rgb(0.5, 0.56, 0.36), meadow=rgb(0.64, 0.6, 0.44),
                 yard=rgb(0.6, 0.58, 0.54), plaza=rgb(0.66, 0.66, 0.64), road=rgb(0.3, 0.3, 0.33),
                 bodies=[rgb(0.62, 0.36, 0.23), rgb(0.52, 0.42, 0.34), rgb(0.62, 0.62, 0.64), rgb(0.36, 0.46, 0.56)],
                 roofs=[rgb(0.5, 0.52, 0.56), rgb(0.56, 0.3, 0.2)],
                 crowns=[rgb(0.38, 0.5, 0.26), rgb(0.5, 0.56, 0.3)], map=rgb(0.66, 0.36, 0.22)),
    "copper": dict(grass=rgb(0.5, 0.64, 0.44), park=rgb(0.44, 0.6, 0.4), meadow=rgb(0.56, 0.66, 0.48),
                   yard=rgb(0.62, 0.6, 0.56), plaza=rgb(0.7, 0.66, 0.6), road=rgb(0.34, 0.34, 0.37),
                   bodies=[rgb(0.76, 0.46, 0.26), rgb(0.62, 0.32, 0.24), rgb(0.78, 0.7, 0.56), rgb(0.5, 0.5, 0.54),
                           rgb(0.86, 0.82, 0.74), rgb(0.46, 0.56, 0.5)],
                   roofs=[rgb(0.36, 0.66, 0.56), rgb(0.7, 0.42, 0.24), rgb(0.28, 0.46, 0.42)],
                   crowns=[rgb(0.3, 0.54, 0.32), rgb(0.46, 0.62, 0.34)], map=rgb(0.36, 0.66, 0.56)),
    "windy": dict(grass=rgb(0.66, 0.78, 0.5), park=rgb(0.58, 0.72, 0.44), meadow=rgb(0.76, 0.8, 0.58),
                  yard=rgb(0.72, 0.74, 0.72), plaza=rgb(0.82, 0.84, 0.84), road=rgb(0.44, 0.46, 0.5),
                  bodies=[rgb(0.95, 0.96, 0.97), rgb(0.7, 0.74, 0.8), rgb(0.84, 0.86, 0.8), rgb(0.6, 0.68, 0.76),
                          rgb(0.9, 0.88, 0.82), rgb(0.76, 0.8, 0.72)],
                  roofs=[rgb(0.36, 0.44, 0.56), rgb(0.56, 0.6, 0.66), rgb(0.26, 0.3, 0.36)],
                  crowns=[rgb(0.4, 0.6, 0.36), rgb(0.56, 0.7, 0.4)], map=rgb(0.6, 0.72, 0.86)),
    # nights
    "lantern": dict(grass=rgb(0.23, 0.35, 0.27), park=rgb(0.2, 0.32, 0.24), meadow=rgb(0.19, 0.27, 0.23),
                    yard=rgb(0.35, 0.3, 0.3), plaza=rgb(0.49, 0.42, 0.41), road=rgb(0.3, 0.27, 0.3),
                    bodies=[rgb(0.81, 0.65, 0.54), rgb(0.74, 0.54, 0.49), rgb(0.65, 0.59, 0.7), rgb(0.84, 0.73, 0.57)],
                    roofs=[rgb(0.43, 0.26, 0.22), rgb(0.32, 0.31, 0.41)],
                    crowns=[rgb(0.22, 0.41, 0.27), rgb(0.3, 0.49, 0.3)], sky=rgb(0.12, 0.08, 0.18),
                    map=rgb(0.9, 0.62, 0.26)),
    "moonlit": dict(grass=rgb(0.19, 0.28, 0.41), park=rgb(0.16, 0.27, 0.38), meadow=rgb(0.16, 0.23, 0.35),
                    yard=rgb(0.27, 0.3, 0.41), plaza=rgb(0.43, 0.46, 0.59), road=rgb(0.23, 0.26, 0.36),
                    bodies=[rgb(0.62, 0.7, 0.92), rgb(0.76, 0.76, 0.94), rgb(0.54, 0.59, 0.81), rgb(0.84, 0.86, 1.0)],
                    roofs=[rgb(0.27, 0.3, 0.49), rgb(0.41, 0.35, 0.54)],
                    crowns=[rgb(0.16, 0.35, 0.41), rgb(0.24, 0.43, 0.49)], sky=rgb(0.05, 0.08, 0.2),
                    map=rgb(0.36, 0.44, 0.8)),
    "starry": dict(grass=rgb(0.23, 0.23, 0.38), park=rgb(0.2, 0.22, 0.36), meadow=rgb(0.19, 0.18, 0.32),
                   yard=rgb(0.3, 0.27, 0.43), plaza=rgb(0.49, 0.43, 0.59), road=rgb(0.26, 0.23, 0.35),
                   bodies=[rgb(0.76, 0.65, 0.89), rgb(0.89, 0.76, 0.89), rgb(0.62, 0.59, 0.84), rgb(0.94, 0.81, 0.78),
                           rgb(0.7, 0.81, 0.89)],
                   roofs=[rgb(0.41, 0.24, 0.49), rgb(0.27, 0.27, 0.49), rgb(0.51, 0.32, 0.38)],
                   crowns=[rgb(0.24, 0.3, 0.41), rgb(0.35, 0.3, 0.49)], sky=rgb(0.09, 0.05, 0.2),
                   map=rgb(0.6, 0.4, 0.86)),
    "owl": dict(grass=rgb(0.14, 0.27, 0.18), park=rgb(0.12, 0.24, 0.16), meadow=rgb(0.11, 0.22, 0.15),
                yard=rgb(0.27, 0.24, 0.19), plaza=rgb(0.41, 0.38, 0.32), road=rgb(0.24, 0.23, 0.22),
                bodies=[rgb(0.68, 0.54, 0.41), rgb(0.57, 0.49, 0.41), rgb(0.76, 0.68, 0.54), rgb(0.49, 0.54, 0.46),
                        rgb(0.81, 0.73, 0.59)],
                roofs=[rgb(0.3, 0.22, 0.16), rgb(0.22, 0.27, 0.22), rgb(0.41, 0.3, 0.22)],
                crowns=[rgb(0.08, 0.24, 0.14), rgb(0.14, 0.32, 0.16)], sky=rgb(0.04, 0.1, 0.08),
                map=rgb(0.5, 0.36, 0.2)),
    "firefly": dict(grass=rgb(0.16, 0.32, 0.2), park=rgb(0.14, 0.3, 0.18), meadow=rgb(0.16, 0.3, 0.16),
                    yard=rgb(0.22, 0.35, 0.24), plaza=rgb(0.41, 0.46, 0.41), road=rgb(0.22, 0.26, 0.24),
                    bodies=[rgb(0.68, 0.76, 0.62), rgb(0.81, 0.81, 0.68), rgb(0.59, 0.68, 0.76), rgb(0.84, 0.7, 0.59),
                            rgb(0.65, 0.78, 0.68)],
                    roofs=[rgb(0.24, 0.41, 0.27), rgb(0.35, 0.32, 0.27), rgb(0.27, 0.3, 0.41)],
                    crowns=[rgb(0.11, 0.32, 0.16), rgb(0.19, 0.41, 0.19)], sky=rgb(0.04, 0.08, 0.1),
                    map=rgb(0.7, 0.86, 0.2)),
    "midnight": dict(grass=rgb(0.15, 0.16, 0.22), park=rgb(0.14, 0.19, 0.19), meadow=rgb(0.12, 0.14, 0.19),
                     yard=rgb(0.23, 0.23, 0.27), plaza=rgb(0.38, 0.38, 0.43), road=rgb(0.19, 0.19, 0.23),
                     bodies=[rgb(0.46, 0.49, 0.57), rgb(0.59, 0.57, 0.62), rgb(0.38, 0.41, 0.51), rgb(0.68, 0.62, 0.57),
                             rgb(0.49, 0.54, 0.49), rgb(0.54, 0.46, 0.51)],
                     roofs=[rgb(0.22, 0.23, 0.3), rgb(0.35, 0.32, 0.38), rgb(0.16, 0.19, 0.27)],
                     crowns=[rgb(0.14, 0.22, 0.19), rgb(0.19, 0.27, 0.24)], sky=rgb(0.03, 0.03, 0.1),
                     map=rgb(0.2, 0.26, 0.5)),
}
DAY_SKY = rgb(0.55, 0.78, 0.95)
TRUNK = rgb(0.52, 0.35, 0.2)

# Per style: the house templates (small and medium, then large), the tree template, and how
# plazas and roads are surfaced (texture and its scale).
STYLE_KIT = {
    "suburb": dict(house="House", big="BigHouse", tree="Tree", plaza=("checker", [6, 5]), road="road"),
    "harbour": dict(house="HouseHarbour", big="BigHouseHarbour", tree="TreePalm", plaza=("stripes", [9, 1]),
                    road="road"),
    "oldtown": dict(house="HouseGable", big="BigHouseGable", tree="Tree", plaza=("checker", [16, 13]),
                    road="cobbles"),
    "industrial": dict(house="Warehouse", big="BigWarehouse", tree="TreePine", plaza=("", [1, 1]), road="road"),
}


class Look:
    def __init__(self, style, palette, night):
        self.style = style
        self.name = palette
        self.p = PALETTES[palette]
        self.night = night
        self.kit = STYLE_KIT[style]


def read(level, doc):
    """The description's "look"; a level without one looks like the first."""
    rd = level.rd
    look = rd.obj(doc.get("look", {"style": "suburb", "palette": "maple"}), "look", required=("style", "palette"))
    style = rd.string(look["style"], "look.style", list(STYLES))
    palette = rd.string(look["palette"], "look.palette", sorted(PALETTES))
    if ("sky" in PALETTES[palette]) != level.night:
        rd.fail("look.palette", f"'{palette}' is a {'night' if 'sky' in PALETTES[palette] else 'day'} palette")
    return Look(style, palette, level.night)


# ---------------------------------------------------------------------------------------------
# Dressing a level's scene

def by_name(nodes, name):
    return next(n for n in nodes if n.get("name") == name)


def set_material(n, material, path="."):
    n.setdefault("overrides", {}).setdefault(path, {}).setdefault("components", {})["MeshRenderer"] = {"material": material}


def index_in(value, choices):
    return choices.index(value) if value in choices else 0


def dress(level, nodes):
    """Paints the level's roots in its palette and style, and sets its scenery around it."""
    look = level.look
    p = look.p
    rng = random.Random(level.seed * 7919 + 17)  # the look's own stream: the layout's is left alone
    camera = by_name(nodes, "Main Camera")
    camera["components"][0]["fields"]["backgroundColor"] = p.get("sky", DAY_SKY)
    world = by_name(nodes, "World")
    groups = {g["name"]: g for g in world["children"]}
    by_name(world["children"], "Ground")["components"][0]["fields"]["material"] = paint(p["grass"])
    by_name(world["children"], "Outskirts")["components"][0]["fields"]["material"] = paint(p["meadow"])
    road = road_paint(look)
    for piece in groups["Roads"]["children"]:
        crossing = piece["name"].startswith("Crossing")
        set_material(piece, paint(p["road"]) if crossing and look.kit["road"] == "road" else road)
    plaza_texture, plaza_scale = look.kit["plaza"]
    for block in groups.get("Blocks", {}).get("children", []):
        park = block["name"].startswith("Park")
        fields = block["components"][0]["fields"]
        fields["material"] = paint(p["park"]) if park else paint(p["plaza"], texture=plaza_texture,
                                                                  textureScale=plaza_scale)
        if not plaza_texture and not park:
            del fields["material"]["texture"]
    bodies, roofs, _ = level.house_style()
    for n, house in enumerate(groups["Houses"]["children"]):
        h = level.houses[n]
        big = house["template"] == "BigHouse"
        house["template"] = look.kit["big" if big else "house"]
        over = house["overrides"]
        over["Body"]["components"]["MeshRenderer"]["material"] = paint(p["bodies"][index_in(h["body"], bodies) % len(p["bodies"])])
        roof = paint(p["roofs"][index_in(h["roof"], roofs) % len(p["roofs"])])
        over["Roof"]["components"]["MeshRenderer"]["material"] = roof
        over["RoofTop"]["components"]["MeshRenderer"]["material"] = roof
    for n, tree in enumerate(groups.get("Trees", {}).get("children", [])):
        crown = p["crowns"][index_in(level.trees[n]["crown"], ["TreeGreen", "TreeLight"])]
        tree["template"] = "TreeFruit" if look.name == "orchard" else look.kit["tree"]
        tree["overrides"]["Crown"]["components"]["MeshRenderer"]["material"] = paint(crown)
    if look.night:
        # A white fence would glare in the dark.
        for part in groups["Fence"]["children"]:
            set_material(part, paint(rgb(0.4, 0.4, 0.44)), "Rail")
    world["children"].insert(world["children"].index(groups["Houses"]), yards(level))
    land, feature = scenery.around(level, rng)
    world["children"].append(land)
    # The tutorial's level opens on the truck and its first hint instead.
    if not level.reserved_sections.get("tutorial", {}).get("enabled"):
        camera["components"].append(comp("LevelIntro", focus=round3([feature[0], 0, feature[1]])))


def road_paint(look):
    if look.kit["road"] == "cobbles":
        return paint(look.p["road"], texture="checker", textureScale=[10, 3])
    return paint(look.p["road"], texture="road", textureScale=[1, 3])


def yards(level):
    """The ground between each block's two rows of houses: gardens, courtyards or yards in the
    palette's colour, a hair above the grass."""
    t = level.town
    out = []
    for j in range(t.bz):
        for i in range(t.bx):
            if (i, j) in level.cell_use:
                continue
            cx, cz = t.cell_centre(i, j)
            out.append({"name": f"Yard{i}_{j}", "position": round3([cx, 0.006, cz]),
                        "scale": round3([t.bw - 1.0, 1, t.bd - 1.0]),
                        "components": [comp("MeshRenderer", mesh=PLANE, material=paint(level.look.p["yard"]))]})
    return node("Yards", children=out)


# ---------------------------------------------------------------------------------------------
# The world map: each entry in its level's colour

def tint_map(hud, looks):
    """The unlocked disc of entry i in its level's map colour, the locked one in a muted shade of
    it, so that even the locked map reads as the lands to come."""
    sheet = hud
    for part in worldmap.MAP_PATHS["entries"].split("/"):
        sheet = next(c for c in sheet["children"] if c["name"] == part)
    for i, entry in enumerate(sheet["children"]):
        colour = looks[i].p["map"]
        muted = [round3(0.55 * c + 0.45 * 0.62) for c in colour[:3]] + [1]
        dark = [round3(0.45 * c) for c in colour[:3]] + [1]
        over = entry["overrides"]
        over["Look/Unlocked"] = {"components": {"UiImage": {"color": colour}}}
        over["Look/Locked"] = {"components": {"UiImage": {"color": muted}}}
        over["Look/Locked/Lock"] = {"components": {"UiImage": {"color": dark}}}
