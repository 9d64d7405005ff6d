#!/usr/bin/env python3
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
"""The README and the doc/ pages hold together.

- Every section heading the README had when it was split (tests/fixtures/readme-headings-2.0.txt)
  is still a heading, the same words, in the README or a doc/ page: nothing was lost.
- The README links every doc/ page; every link between them leads to a file that exists and,
  with a #part, to a heading there;
  every source path they name in backticks exists.
- The README stays short enough to read in ten minutes.
- The README's pictures of the two screens are the golden screens of the tests, row for row, so
  they change when the screens do.
- The licence is said the same everywhere: LICENSE is the Expat licence of the NUTRIMAP
  developers, and the Debian copyright file gives the program's files that licence, with the
  very text of LICENSE.

  python3 docs_test.py <source folder>
"""
import re
import sys
from pathlib import Path

README_LINE_LIMIT = 250

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def headings(text):
    """The heading texts of a Markdown page, outside fenced blocks."""
    found, fenced = [], False
    for line in text.splitlines():
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced and re.match(r"#{1,6} ", line):
            found.append(line.lstrip("#").strip())
    return found


def anchor(heading):
    """The #part a link gives for a heading, as Markdown renderers make it."""
    slug = re.sub(r"[^\w\- ]", "", heading.lower())
    return slug.replace(" ", "-")


def screen_blocks(readme):
    """The README's fenced blocks that picture a screen: those ending in a key bar row."""
    blocks = re.findall(r"^```\n(.*?)^```$", readme, re.S | re.M)
    return [b.rstrip("\n").split("\n") for b in blocks if re.search(r"^1HELP ", b, re.M)]


def golden_rows(path):
    """A golden screen's 25 rows of text, trailing spaces cut, runs of three or more empty rows
    written as the README writes them."""
    rows = [line[1:-1].rstrip() for line in path.read_text().split("\n")[:25]]
    out, i = [], 0
    while i < len(rows):
        j = i
        while j < len(rows) and rows[j] == "":
            j += 1
        if j - i >= 3:
            out.append(f"  (rows {i + 1} to {j} empty)")
            i = j
        else:
            out.append(rows[i])
            i += 1
    return out


def copyright_paragraphs(text):
    """The paragraphs of a machine-readable Debian copyright file, as dicts of their fields (a
    field's continuation lines joined with newlines, their leading space cut, " ." empty)."""
    paragraphs = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, name = {}, None
        for line in block.split("\n"):
            if line.startswith(" ") and name:
                fields[name] += "\n" + ("" if line.strip() == "." else line[1:])
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def check_licence(source):
    licence = (source / "LICENSE").read_text()
    check(licence.startswith("MIT License\n\nCopyright (c) the NUTRIMAP developers\n"),
          "LICENSE is the MIT licence of the NUTRIMAP developers")
    permission = licence[licence.index("Permission is hereby granted"):].strip()
    paragraphs = copyright_paragraphs((source / "packaging/copyright").read_text())
    everything = [p for p in paragraphs if p.get("Files") == "*"]
    check(len(everything) == 1 and everything[0].get("License") == "Expat",
          "packaging/copyright: Files: * are under License: Expat")
    standalone = [p for p in paragraphs if "Files" not in p and p.get("License", "").startswith("Expat")]
    text = standalone[0]["License"].split("\n", 1)[1].strip() if standalone else ""
    check(text == permission, "packaging/copyright: the Expat paragraph is the text of LICENSE")
    for page in ("man/nutrimap.1", "man/nutrimap-kit.1"):
        check("MIT (Expat)" in (source / page).read_text(), f"{page} names the licence")


def main():
    source = Path(sys.argv[1])
    readme_path = source / "README.md"
    pages = [readme_path] + sorted((source / "doc").glob("*.md"))
    texts = {page: page.read_text() for page in pages}
    homes = {h: page for page in pages for h in headings(texts[page])}

    old = (source / "tests/fixtures/readme-headings-2.0.txt").read_text().splitlines()
    for heading in old:
        words = heading.lstrip("#").strip()
        check(words in homes, f"old README heading {words!r} has a home")

    for page in pages:
        for target in re.findall(r"\]\(([^)\s]+)\)", texts[page]):
            if re.match(r"[a-z]+:", target):
                continue
            file, _, part = target.partition("#")
            linked = (page.parent / file).resolve() if file else page
            ok = linked.exists()
            if ok and part:
                ok = part in {anchor(h) for h in headings(linked.read_text())}
            check(ok, f"{page.relative_to(source)}: link {target} leads somewhere")

    # Every source path they name in backticks is there (files move between folders).
    for page in pages:
        for path in sorted(set(re.findall(r"`((?:src|tests|tools|scripts|data|man|packaging)/[^`\s]*)`", texts[page]))):
            check((source / path).exists(), f"{page.relative_to(source)}: {path} exists")

    # Every page of doc/ is reached from the README.
    linked = {(source / target.partition("#")[0]).resolve() for target in
              re.findall(r"\]\(([^)\s#]+)(?:#[^)\s]*)?\)", texts[readme_path])}
    for page in pages[1:]:
        check(page.resolve() in linked, f"the README links {page.relative_to(source)}")

    lines = texts[readme_path].count("\n")
    check(lines <= README_LINE_LIMIT, f"README has {lines} lines, at most {README_LINE_LIMIT}")

    blocks = screen_blocks(texts[readme_path])
    goldens = [source / "tests/golden/food_screen_colour.txt", source / "tests/golden/diet_screen.txt"]
    check(len(blocks) == len(goldens), f"README pictures {len(blocks)} screens, {len(goldens)} expected")
    for block, golden in zip(blocks, goldens):
        expected = golden_rows(golden)
        same = block == expected
        if not same:
            for row, (have, want) in enumerate(zip(block + [""] * 30, expected + [""] * 30)):
                if have != want:
                    print(f"      first difference, line {row + 1}:\n      README {have!r}\n      golden {want!r}")
                    break
        check(same, f"README's screen is {golden.name}")

    check_licence(source)

    print(f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
