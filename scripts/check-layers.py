#!/usr/bin/env python3
"""The engine's floors kept: checks src/ against the floors that docs/architecture.md lists.

Fails, naming file and include, on an include of a floor above (or of a folder the doc does not
list), on a platform header outside the floors allowed it, and on a folder of src/ the doc does
not list. Given a build folder it also reads the engine's object files with nm and fails on a
call that goes up through the linker: a symbol that an object of one floor uses and only objects
of floors it may not include define. No include shows such a call, and nothing else would.

  python3 scripts/check-layers.py [--root CHECKOUT] [--build BUILD_FOLDER] [--nm NM]
"""
import argparse
import fnmatch
import os
import re
import subprocess
import sys

SOURCES = (".h", ".hpp", ".inl", ".c", ".cc", ".cpp")
QUOTED = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)
ANGLED = re.compile(r'^[ \t]*#[ \t]*include[ \t]+<([^>]+)>', re.M)
RULE = re.compile(r"^(?P<subjects>.+?)\s+(?P<verb>include only|only in)\s+(?P<floors>.+)$")
# nm's types of a symbol an object uses without defining it (weak references included).
UNDEFINED = set("Uvw")


class Floors:
    """The floors from the top down, and the rules that narrow "any floor below"."""

    def __init__(self, doc_path):
        self.doc = doc_path
        text = open(doc_path, encoding="utf-8").read()
        # One floor a line, its name first; an indented line goes on with the description above it.
        self.order = [line.split()[0] for line in fenced(text, "floors", doc_path) if line[:1].strip()]
        self.height = {name: len(self.order) - at for at, name in enumerate(self.order)}
        # Floors that may include only the listed floors (and themselves).
        self.only_includes = {}
        # Header patterns (<...> globs) and the floors that alone may include them.
        self.headers = []
        for line in fenced(text, "floor-rules", doc_path):
            if not line.strip():
                continue
            rule = RULE.match(line.strip())
            if not rule:
                sys.exit(f"{doc_path}: cannot read the floor rule '{line.strip()}'")
            subjects = rule["subjects"].replace(",", " ").split()
            floors = rule["floors"].replace(",", " ").split()
            for name in floors + (subjects if rule["verb"] == "include only" else []):
                if name not in self.height:
                    sys.exit(f"{doc_path}: the floor rule '{line.strip()}' names '{name}', which is no floor")
            if rule["verb"] == "include only":
                for name in subjects:
                    self.only_includes[name] = set(floors)
            else:
                self.headers.append(([s.strip("<>") for s in subjects], set(floors), rule["subjects"]))

    def refusal(self, source, target):
        """Why floor source may not use floor target, or None when it may."""
        if source == target:
            return None
        if target not in self.height:
            return f"{target}/ is no floor of docs/architecture.md"
        if source not in self.height:
            return None  # reported once, as a folder the doc does not list
        if self.height[target] > self.height[source]:
            return f"{target}/ is above {source}/"
        allowed = self.only_includes.get(source)
        if allowed is not None and target not in allowed:
            return f"{source}/ may include only {', '.join(sorted(allowed))}/"
        return None

    def header_refusal(self, source, header):
        for patterns, floors, shown in self.headers:
            if any(fnmatch.fnmatchcase(header, p) for p in patterns) and source not in floors:
                return f"only {', '.join(f + '/' for f in sorted(floors))} include {shown}"
        return None


def fenced(text, info, doc_path):
    """The lines of the block fenced as ```info."""
    block = re.search(r"^```" + re.escape(info) + r"[ \t]*\n(.*?)^```", text, re.M | re.S)
    if not block:
        sys.exit(f"{doc_path}: no ```{info} block")
    return block.group(1).splitlines()


def folder_of(path):
    return os.path.dirname(path) or "."


def source_files(src):
    files = []
    for top, dirs, names in os.walk(src):
        dirs.sort()
        for name in sorted(names):
            if name.endswith(SOURCES):
                files.append(os.path.relpath(os.path.join(top, name), src))
    return files


def resolve(files, source, include):
    """The file of src/ a quoted include names: beside the includer, from src/, or by a unique ending."""
    for candidate in (os.path.normpath(os.path.join(os.path.dirname(source), include)), os.path.normpath(include)):
        if candidate in files:
            return candidate
    hits = [f for f in files if f.endswith("/" + include)]
    return hits[0] if len(hits) == 1 else None


def check_includes(floors, src, breaks):
    files = source_files(src)
    known = set(files)
    folders = sorted({folder_of(f) for f in files})
    for name in folders:
        if name not in floors.height:
            breaks.append(f"src/{name}/ is no floor of docs/architecture.md")
    for name in floors.order:
        if name not in folders:
            breaks.append(f"docs/architecture.md lists the floor {name}, which src/ does not have")
    for path in files:
        text = open(os.path.join(src, path), encoding="utf-8", errors="replace").read()
        here = folder_of(path)
        for match in QUOTED.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            target = resolve(known, path, match[1])
            why = floors.refusal(here, folder_of(target)) if target else floors.header_refusal(here, match[1])
            if why:
                breaks.append(f"src/{path}:{line}: includes \"{match[1]}\": {why}")
        for match in ANGLED.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            why = floors.header_refusal(here, match[1])
            if why:
                breaks.append(f"src/{path}:{line}: includes <{match[1]}>: {why}")
    return len(files)


def object_files(build, root):
    """Each object file under build/src/ whose source is in src/, with that source's path."""
    objects = {}
    base = os.path.join(build, "src")
    for top, dirs, names in os.walk(base):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith(".o"):
                continue
            parts = os.path.relpath(os.path.join(top, name), base).split(os.sep)
            # <folder>/CMakeFiles/<target>.dir/<path of the source>.o
            if "CMakeFiles" not in parts:
                continue
            at = parts.index("CMakeFiles")
            if at + 2 >= len(parts) or not parts[at + 1].endswith(".dir"):
                continue
            source = "/".join(parts[:at] + parts[at + 2:])[: -len(".o")]
            # An object left behind by a source that moved or went is no part of the engine.
            if os.path.isfile(os.path.join(root, "src", source)):
                objects[os.path.join(top, name)] = source
    return objects


def symbols(nm, paths):
    """(defined, used): the objects defining each external symbol, and the symbols each object uses."""
    defined, used = {}, {p: set() for p in paths}
    for at in range(0, len(paths), 200):
        batch = paths[at:at + 200]
        out = subprocess.run([nm, "-A", "-P", "-g"] + batch, check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            # "<object>: <symbol> <type> [<value> <size>]"; a symbol holds no ": ", a path may.
            path, _, rest = line.rpartition(": ")
            fields = rest.split()
            if path not in used or len(fields) < 2:
                continue
            name, kind = fields[0], fields[1]
            if kind in UNDEFINED:
                used[path].add(name)
            else:
                defined.setdefault(name, set()).add(path)
    return defined, used


def demangled(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True, text=True).stdout
        return dict(zip(names, out.splitlines()))
    except (OSError, subprocess.CalledProcessError):
        return {n: n for n in names}


def check_calls(floors, build, root, nm, breaks):
    objects = object_files(build, root)
    if not objects:
        breaks.append(f"{build}/src holds no object file of src/: build the engine first")
        return 0
    defined, used = symbols(nm, sorted(objects))
    found = []
    for path in sorted(objects):
        here = folder_of(objects[path])
        for name in sorted(used[path]):
            owners = defined.get(name)
            if not owners:
                continue  # defined outside the engine: a library or the system
            # Defined on a floor this one may use, as a header's inline function often is, it is no break.
            if all(floors.refusal(here, folder_of(objects[o])) for o in owners):
                owner = objects[min(owners, key=lambda o: objects[o])]
                found.append((objects[path], name, owner, floors.refusal(here, folder_of(owner))))
    readable = demangled([name for _, name, _, _ in found])
    for source, name, owner, why in found:
        breaks.append(f"src/{source} uses {readable[name]}, defined in src/{owner}: {why}")
    return len(objects)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the checkout (src/ and docs/)")
    parser.add_argument("--build", help="a build folder: check the calls between the engine's objects too")
    parser.add_argument("--nm", default="nm", help="the nm of the build's toolchain")
    args = parser.parse_args()
    floors = Floors(os.path.join(args.root, "docs", "architecture.md"))
    breaks = []
    files = check_includes(floors, os.path.join(args.root, "src"), breaks)
    counted = f"{len(floors.order)} floors, {files} files"
    if args.build:
        objects = check_calls(floors, os.path.abspath(args.build), args.root, args.nm or "nm", breaks)
        counted += f", {objects} objects"
    for line in breaks:
        print(line)
    if breaks:
        print(f"layers: {counted}: {len(breaks)} against the floors of docs/architecture.md")
        return 1
    print(f"layers: {counted}: every include{' and call' if args.build else ''} keeps to the floors")
    return 0


if __name__ == "__main__":
    sys.exit(main())
