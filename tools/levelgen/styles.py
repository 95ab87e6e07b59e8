"""The shapes of a town style: house and tree templates that stand in for the plain ones.

Every house template keeps the plain House's root (its obstacle box, so the navigation mesh is
cut exactly as before) and the parts a level paints by name: Body, Roof, RoofTop, Door,
WindowL, WindowR; the large ones also keep what makes a big house turn see-through (a trigger
and a BigHouseController on Body, Roof and RoofTop). What a style adds (chimneys, awnings,
saw-tooth roofs, smokestacks) has colours of its own. The trees keep the plain Tree's root (its
obstacle box round the crown, so the truck never drives under one) and its "Crown", which fades
to a glass as the plain one does when it stands between the camera and the truck. All of it
lives in the unit box the level scales to each house's size.
"""

from kit import BOX, CONE, CYLINDER, SPHERE, comp, node, round3, shape
import townsfolk

HOUSE_ROOT = [comp("NavObstacleBox", center=[0, 0.5, 0], size=[1, 1, 1])]
TREE_ROOT = [comp("NavObstacleBox", center=[0, 1.5, 0], size=[2.0, 3, 2.0])]


def crown(mesh, pos, scale):
    """A tree's crown as the plain Tree has it: drawn, and see-through while it hides the truck."""
    return node("Crown", pos=pos, scale=scale,
                components=[comp("MeshRenderer", mesh=mesh, material="TreeGreen", castShadow=True),
                            comp("BoxCollider", isTrigger=True, size=[0.9, 0.9, 0.9]),
                            comp("BigHouseController", TransparentMat="LeafGlass")])


def painted(name, mesh, colour, pos=None, scale=None, rot=None, **extra):
    """A part with a colour of its own (no entry in materials.json needed)."""
    material = {"color": colour, **extra}
    return node(name, pos=pos, rot=rot, scale=scale, components=[comp("MeshRenderer", mesh=mesh, material=material)])


def part(big, name, mesh, material, pos, scale=None, rot=None, shadow=False):
    """A part the level paints; on a big house it turns see-through with the rest."""
    fields = {"mesh": mesh, "material": material}
    if shadow:
        fields["castShadow"] = True
    components = [comp("MeshRenderer", **fields)]
    if big:
        components += [comp("BoxCollider", isTrigger=True, size=[0.98, 0.9, 0.98]),
                       comp("BigHouseController", TransparentMat=townsfolk.SEE_THROUGH)]
    return node(name, pos=pos, rot=rot, scale=scale, components=components)


def front(door_scale=(0.16, 0.4, 0.02), windows_y=0.6, window_scale=(0.2, 0.22, 0.02), window_x=0.3):
    return [
        shape("Door", BOX, "Door", pos=[0, round3(door_scale[1] / 2), 0.505], scale=list(door_scale)),
        shape("WindowL", BOX, "Window", pos=[-window_x, windows_y, 0.505], scale=list(window_scale)),
        shape("WindowR", BOX, "Window", pos=[window_x, windows_y, 0.505], scale=list(window_scale)),
    ]


def gable(name, big):
    """Old town: a steep gable roof over the house (a box turned on its edge, half inside the
    walls), a ridge cap and a brick chimney; a window in the gable."""
    return node(name, components=list(HOUSE_ROOT), children=[
        part(big, "Body", BOX, "HouseCream", [0, 0.5, 0], shadow=True),
        part(big, "Roof", BOX, "RoofRed", [0, 1.0, 0], [1.1, 0.74, 0.74], [45, 0, 0]),
        part(big, "RoofTop", BOX, "RoofRed", [0, 1.53, 0], [1.14, 0.05, 0.07]),
        painted("Chimney", BOX, [0.62, 0.3, 0.24, 1], pos=[0.3, 1.42, -0.16], scale=[0.1, 0.42, 0.1]),
        painted("ChimneyCap", BOX, [0.3, 0.3, 0.32, 1], pos=[0.3, 1.64, -0.16], scale=[0.13, 0.03, 0.13]),
        painted("Beam", BOX, [0.36, 0.24, 0.16, 1], pos=[0, 0.97, 0.505], scale=[1.0, 0.03, 0.02]),
        *front(window_scale=(0.18, 0.26, 0.02)),
    ])


def harbour(name, big):
    """Harbour: a flat roof with a white trim and a roof deck, a striped awning over the door and
    shutters by the windows."""
    return node(name, components=list(HOUSE_ROOT), children=[
        part(big, "Body", BOX, "HouseCream", [0, 0.5, 0], shadow=True),
        part(big, "Roof", BOX, "RoofRed", [0, 1.04, 0], [1.1, 0.08, 1.1]),
        part(big, "RoofTop", BOX, "RoofRed", [-0.15, 1.13, -0.15], [0.5, 0.12, 0.45]),
        painted("Trim", BOX, [0.97, 0.97, 0.95, 1], pos=[0, 0.97, 0], scale=[1.03, 0.05, 1.03]),
        painted("Awning", BOX, [0.95, 0.95, 0.95, 1], pos=[0, 0.45, 0.56], rot=[22, 0, 0], scale=[0.42, 0.03, 0.14],
                texture="stripes", textureScale=[3, 1]),
        painted("ShutterL", BOX, [0.2, 0.45, 0.62, 1], pos=[-0.44, 0.6, 0.507], scale=[0.05, 0.24, 0.02]),
        painted("ShutterR", BOX, [0.2, 0.45, 0.62, 1], pos=[0.44, 0.6, 0.507], scale=[0.05, 0.24, 0.02]),
        *front(),
    ])


def warehouse(name, big):
    """Industry: a shed with a saw-tooth roof, a wide roller door and a band of high windows; the
    large ones have a smokestack that smokes."""
    children = [
        part(big, "Body", BOX, "HouseCream", [0, 0.5, 0], shadow=True),
        painted("RoofBase", BOX, [0.4, 0.42, 0.45, 1], pos=[0, 1.01, 0], scale=[1.04, 0.03, 1.04]),
        part(big, "Roof", BOX, "RoofRed", [0, 1.09, -0.22], [1.02, 0.05, 0.5], [-24, 0, 0]),
        part(big, "RoofTop", BOX, "RoofRed", [0, 1.09, 0.26], [1.02, 0.05, 0.5], [-24, 0, 0]),
        painted("Glazing", BOX, [0.7, 0.84, 0.94, 1], pos=[0, 1.1, 0.02], scale=[1.0, 0.18, 0.02]),
        shape("Door", BOX, "Door", pos=[0, 0.22, 0.505], scale=[0.44, 0.44, 0.02]),
        painted("Shutter", BOX, [0.56, 0.58, 0.62, 1], pos=[0, 0.22, 0.508], scale=[0.4, 0.4, 0.01],
                texture="stripes", textureScale=[1, 1], rot=[0, 0, 90]),
        shape("WindowL", BOX, "Window", pos=[-0.32, 0.76, 0.505], scale=[0.28, 0.12, 0.02]),
        shape("WindowR", BOX, "Window", pos=[0.32, 0.76, 0.505], scale=[0.28, 0.12, 0.02]),
    ]
    if big:
        children += [
            painted("Stack", CYLINDER, [0.56, 0.3, 0.24, 1], pos=[0.34, 1.4, -0.3], scale=[0.1, 0.9, 0.1]),
            painted("StackBand", CYLINDER, [0.92, 0.92, 0.9, 1], pos=[0.34, 1.72, -0.3], scale=[0.105, 0.06, 0.105]),
            node("Smoke", pos=[0.34, 1.88, -0.3], components=[
                comp("ParticleEmitter", emitting=True, rate=4.0, lifetime=3.0, size=1.1, speed=1.4, gravity=-0.3,
                     color=[0.82, 0.82, 0.84, 0.45])]),
        ]
    return node(name, components=list(HOUSE_ROOT), children=children)


def tree_palm():
    """A palm: a tall thin trunk, a flat crown and four fronds hanging off it."""
    fronds = [painted(f"Frond{k}", BOX, [0.22, 0.58, 0.26, 1], pos=round3([0.55 * dx, 3.05, 0.55 * dz]),
                      rot=[round3(-30 * dz), 0, round3(30 * dx)], scale=[0.5 if dx else 0.22, 0.05, 0.22 if dx else 0.5])
              for k, (dx, dz) in enumerate(((1, 0), (-1, 0), (0, 1), (0, -1)))]
    return node("TreePalm", components=list(TREE_ROOT), children=[
        shape("Trunk", CYLINDER, "TreeTrunk", pos=[0, 1.6, 0], scale=[0.22, 3.2, 0.22]),
        crown(SPHERE, [0, 3.25, 0], [1.3, 0.45, 1.3]),
        *fronds,
    ])


def tree_pine():
    """A poplar-like cone: the trees of an industrial town."""
    return node("TreePine", components=list(TREE_ROOT), children=[
        shape("Trunk", CYLINDER, "TreeTrunk", pos=[0, 0.6, 0], scale=[0.3, 1.2, 0.3]),
        crown(CONE, [0, 2.7, 0], [1.7, 3.4, 1.7]),
    ])


def tree_fruit():
    """An orchard's tree: a round crown hung with red apples."""
    apples = [painted(f"Apple{k}", SPHERE, [0.86, 0.16, 0.14, 1], pos=round3(p), scale=[0.26, 0.26, 0.26])
              for k, p in enumerate(([0.8, 2.5, 0.5], [-0.7, 2.8, 0.6], [0.2, 3.3, -0.8], [-0.5, 2.2, -0.6],
                                     [0.6, 3.0, -0.4], [0.0, 2.3, 0.95]))]
    return node("TreeFruit", components=list(TREE_ROOT), children=[
        shape("Trunk", CYLINDER, "TreeTrunk", pos=[0, 0.8, 0], scale=[0.35, 1.6, 0.35]),
        crown(SPHERE, [0, 2.5, 0], [2.2, 2.0, 2.2]),
        *apples,
    ])


def templates():
    out = {}
    for name, build in (("HouseGable", gable), ("HouseHarbour", harbour), ("Warehouse", warehouse)):
        out[name] = build(name, False)
        big = "BigWarehouse" if name == "Warehouse" else "Big" + name
        out[big] = build(big, True)
    out.update({"TreePalm": tree_palm(), "TreePine": tree_pine(), "TreeFruit": tree_fruit()})
    return out
