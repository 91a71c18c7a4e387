#!/usr/bin/env python3
"""Writes what Assimp's own import (`assimp dump -r`, Debian's assimp-utils) gives for the mesh of
each FBX file's first node under the root: the table the model corpus test compares the engine
with. Run from anywhere: python3 tests/corpus/tools/fbx_reference.py

One line a file, tab-separated: the path under tests/corpus/fbx, then
  refused                          Assimp's import fails
  empty                            the root has no child node
  no-mesh <node>                   the root's first child has no mesh
  mesh <corners> <uv> <types> <min x y z> <max x y z>
                                   its first mesh: the corners (one vertex each), 1 when it has a
                                   first UV set, its primitive types, and the bounds of its points
                                   as stored (no node transform).
Pivot helper nodes ("..._$AssimpFbx$_...") that the dump puts above a node are looked through:
the engine reads files without them.
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(os.path.dirname(HERE), "fbx")


def first_real_child(node):
    children = node.find("NodeList")
    if children is None or len(children) == 0:
        return None
    child = children[0]
    while "$AssimpFbx$" in child.get("name", ""):
        inner = child.find("NodeList")
        if inner is None or len(inner) == 0:
            return child
        child = inner[0]
    return child


def describe(path):
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "dump.xml")
        run = subprocess.run(["assimp", "dump", path, out, "-r"], capture_output=True, timeout=300)
        if run.returncode != 0 or not os.path.exists(out):
            return "refused"
        text = open(out, "rb").read().decode("utf-8", "replace")
    # Names may hold bytes XML does not allow.
    text = re.sub(r"[\x00-\x08\x0b\x0c\x0e-\x1f]", "?", text)
    try:
        scene = ET.fromstring(text).find("Scene")
    except ET.ParseError as error:
        return "unparsed " + str(error)
    root = scene.find("Node")
    node = first_real_child(root)
    if node is None:
        return "empty"
    refs = node.find("MeshRefs")
    if refs is None or not refs.text.split():
        return "no-mesh " + node.get("name", "")
    index = int(refs.text.split()[0])
    mesh = scene.find("MeshList").findall("Mesh")[index]
    positions = mesh.find("Positions")
    values = [float(v) for v in positions.text.split()] if positions is not None and positions.text else []
    corners = len(values) // 3
    uv = 1 if mesh.find("TextureCoords") is not None else 0
    types = "".join(mesh.get("types", "").split()) or "-"
    if corners == 0:
        return "mesh 0 %d %s" % (uv, types)
    lo = [min(values[i::3]) for i in range(3)]
    hi = [max(values[i::3]) for i in range(3)]
    return "mesh %d %d %s %s %s" % (corners, uv, types, " ".join("%.6g" % v for v in lo),
                                    " ".join("%.6g" % v for v in hi))


def main():
    files = []
    for folder, _, names in os.walk(CORPUS):
        files += [os.path.relpath(os.path.join(folder, n), CORPUS) for n in names if n.lower().endswith(".fbx")]
    lines = ["%s\t%s" % (f, describe(os.path.join(CORPUS, f))) for f in sorted(files)]
    with open(os.path.join(CORPUS, "assimp-reference.tsv"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    sys.exit(main())
