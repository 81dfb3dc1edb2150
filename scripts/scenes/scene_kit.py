"""What the scene writers share: an object entry of a scene file, and writing a scene."""
import json


def obj(name, components=None, children=None, position=None, euler=None, scale=None, active=None, tag=None):
    """An object entry; only the fields given are written (the reader's defaults do the rest)."""
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = position
    if euler is not None:
        o["euler"] = euler
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def write_scene(path, objects):
    with open(path, "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")
