"""Fails when a global, constructor or script function the engine registers is missing from the
scripting reference in docs/: objects' functions as `Name.function(`, constructors as `new Name(`
and their methods as `Name#method(` (the functions every element shares as `Element#method(`),
plain enumerations under a heading that names them."""
import glob
import json
import os
import re


def read_reference(case_dir):
    docs = os.path.normpath(os.path.join(case_dir, "..", "..", "..", "docs"))
    files = sorted(glob.glob(os.path.join(docs, "*.md")))
    assert files, "no reference found in %s" % docs
    text = ""
    for path in files:
        with open(path, encoding="utf-8") as f:
            text += f.read() + "\n"
    return text


def registered(ctx):
    entries = []
    for line in ctx.output().splitlines():
        if line.startswith("$ api "):
            entries.append(json.loads(line[len("$ api "):]))
    assert entries, "the engine listed no globals"
    return entries


def check(ctx):
    text = read_reference(ctx.case_dir)
    entries = registered(ctx)
    constructors = [e for e in entries if e["kind"] == "constructor"]
    # The element classes share one table of functions; the reference gives it once.
    shared = None
    for name in ("Quad", "Widget", "Billboard"):
        entry = next((e for e in constructors if e["name"] == name), None)
        if entry is not None:
            functions = set(entry["functions"])
            shared = functions if shared is None else shared & functions
    shared = shared or set()

    missing = []
    for entry in entries:
        name, kind = entry["name"], entry["kind"]
        if kind == "function":
            if "`%s(" % name not in text:
                missing.append("%s()" % name)
        elif kind == "constructor":
            if "new %s(" % name not in text:
                missing.append("new %s()" % name)
            is_element = shared and shared <= set(entry["functions"])
            for function in entry["functions"]:
                if "`%s#%s(" % (name, function) in text:
                    continue
                if is_element and function in shared and "`Element#%s(" % function in text:
                    continue
                missing.append("%s#%s" % (name, function))
        elif kind == "object":
            if not re.search(r"^#+ .*\b%s\b" % re.escape(name), text, re.M):
                missing.append("section for %s" % name)
            for function in entry["functions"]:
                if "`%s.%s(" % (name, function) not in text:
                    missing.append("%s.%s" % (name, function))
        else:
            if not re.search(r"^#+ .*\b%s\b" % re.escape(name), text, re.M):
                missing.append("section for %s" % name)
    assert not missing, "missing from docs/: " + ", ".join(missing)
