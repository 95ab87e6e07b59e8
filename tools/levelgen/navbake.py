"""Bakes the level scenes' navigation meshes with the native tool tools/navbake.

The game reads content/scenes/level_NN.navmesh instead of building the mesh when a level opens
(and builds it after all, with one log line, when the file is missing or was baked from other
ground and footprints). The bytes are Recast's, so only the native program makes them: it is
given by --navbake or $SCOOP_NAVBAKE, or built here in the release preset (scripts/build), which
also keeps it in step with the engine sources.
"""

import os
import shutil
import subprocess
import tempfile

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


class BakeError(Exception):
    pass


def navmesh_name(scene_rel):
    return os.path.splitext(scene_rel)[0] + ".navmesh"


def find_program(explicit=None):
    program = explicit or os.environ.get("SCOOP_NAVBAKE")
    if program:
        if not os.access(program, os.X_OK):
            raise BakeError(f"navbake: {program} is not an executable program")
        return program
    build = subprocess.run([os.path.join(REPO, "scripts", "build"), "release", "navbake"],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    program = os.path.join(REPO, "build", "release", "tools", "navbake", "navbake")
    if build.returncode != 0 or not os.access(program, os.X_OK):
        raise BakeError("navbake: building the program failed (scripts/build release navbake):\n" + build.stdout[-4000:])
    return program


def bake(files, content, scenes, program):
    """{navmesh path: bytes} for the given scenes, baked from `files` (the generated content,
    {relative path: text}) over the content folder's hand-made templates and materials."""
    with tempfile.TemporaryDirectory(prefix="scoop_navbake_") as stage:
        shutil.copytree(os.path.join(content, "templates"), os.path.join(stage, "templates"))
        shutil.copyfile(os.path.join(content, "materials.json"), os.path.join(stage, "materials.json"))
        for rel, text in files.items():
            path = os.path.join(stage, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([program, "--content", stage] + list(scenes),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            raise BakeError(run.stdout.strip() or f"navbake: exit code {run.returncode}")
        out = {}
        for rel in scenes:
            with open(os.path.join(stage, navmesh_name(rel)), "rb") as f:
                out[navmesh_name(rel)] = f.read()
        return out
