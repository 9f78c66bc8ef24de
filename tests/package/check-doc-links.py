#!/usr/bin/env python3
"""The README and the pages in docs/ point to one another: every link to a
file of the project names one that exists, and every #fragment one of the
target's headings, as GitHub makes their anchors. A heading renamed or a page
moved would leave a reader at a dead end.
Usage: check-doc-links.py SOURCE_DIR"""
import pathlib
import re
import sys

source = pathlib.Path(sys.argv[1]).resolve()
pages = [source / "README.md", *sorted((source / "docs").glob("*.md"))]
link = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
fence = re.compile(r"^```.*?^```", re.M | re.S)


def anchors(page):
    """GitHub's anchors: the heading in lower case, without punctuation but
    hyphens, spaces as hyphens."""
    text = fence.sub("", page.read_text(encoding="utf-8"))
    names = []
    for heading in re.findall(r"^#+\s+(.+?)\s*$", text, re.M):
        name = re.sub(r"[^\w\- ]", "", heading.replace("`", "").lower()).replace(" ", "-")
        names.append(name)
    return set(names)


failures = []
for page in pages:
    text = fence.sub("", page.read_text(encoding="utf-8"))
    text = re.sub(r"`[^`\n]*`", "", text)
    for target in link.findall(text):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, fragment = target.partition("#")
        file = (page.parent / path).resolve() if path else page
        where = f"{page.relative_to(source)}: {target}"
        if not file.is_relative_to(source) or not file.exists():
            failures.append(f"{where}: no such file")
        elif fragment and (file.suffix != ".md" or fragment not in anchors(file)):
            failures.append(f"{where}: no such heading")

for failure in failures:
    print("FAIL", failure, file=sys.stderr)
if not failures:
    print(f"the links of {len(pages)} pages lead somewhere")
sys.exit(1 if failures else 0)
