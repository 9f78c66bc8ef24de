#!/usr/bin/env python3
"""The layers of the source tree as the compiler sees them: each target finds
the headers of the targets it links (their trees under the build folder's
headers/) and no others, and none the whole of src/. Reads the build's
compile commands and holds each target named to its rule:

  TARGET=A,B    TARGET's code sees the headers of A and B only
  TARGET!A,B    TARGET's code sees neither A's headers nor B's

Usage: check-layers.py COMPILE_COMMANDS_JSON SOURCE_DIR RULE..."""
import json
import re
import shlex
import sys


def main(compile_commands, source_dir, rules):
    whole_src = re.compile(re.escape(source_dir.rstrip("/")) + r"/src/?$")
    seen = {}
    with_whole_src = set()
    failures = []
    for entry in json.load(open(compile_commands)):
        words = shlex.split(entry["command"])
        if "-o" not in words:  # a resource script
            continue
        target = re.search(r"CMakeFiles/([^/]+)\.dir/", words[words.index("-o") + 1])
        if not target:
            continue
        folders = [w[2:] for w in words if w.startswith("-I")]
        folders += [words[i + 1] for i, w in enumerate(words[:-1]) if w in ("-I", "-isystem")]
        if any(whole_src.match(folder) for folder in folders):
            with_whole_src.add(target.group(1))
        trees = {m.group(1) for f in folders if (m := re.search(r"/headers/([^/]+)/?$", f))}
        seen.setdefault(target.group(1), set()).update(trees)

    failures += [f"{target} includes from the whole of src/" for target in sorted(with_whole_src)]
    for rule in rules:
        target, kind, names = re.fullmatch(r"([^=!]+)([=!])(.*)", rule).groups()
        names = set(names.split(","))
        if target not in seen:
            failures.append(f"{target} compiles nothing here")
            continue
        wrong = seen[target] - names if kind == "=" else seen[target] & names
        if wrong:
            failures.append(f"{target} sees the headers of {', '.join(sorted(wrong))}")
        else:
            print(f"ok   {rule}")
    for failure in failures:
        print(f"FAIL {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
