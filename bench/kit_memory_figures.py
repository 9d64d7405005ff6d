#!/usr/bin/env python3
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
"""Figures of `nutrimap-kit check` and `portion --all` over large food files: time and peak
memory (the maximum resident set GNU time gives) and bytes a food, printed, never asserted.

Makes a food file of a million foods (the bundled foods' values under a million sorted
descriptions, "F0000001 ABALONE, MXD SP, RAW (3 OZ, 85G)" and on, each keeping its
portion; one in a thousand a copy of the food above so that the copies are found), the same
file with a nutrient table of a million rows beside it (each food the row of the bundled food
it was made from), and a 2 GB file of nothing but zero bytes, sparse (`truncate -s 2G`: 26.8
million records, each one a warning of every kind a record can give and each a copy of the
first). It checks them and writes every food at 100 g (`portion --force --all 100`: a
million foods are past the list's reach). A second kit may
be given to run beside (an older build, for a before and after); then the files the two
portions write are compared byte for byte. Each portion is also forced over an OUT there
already, twice: over the million foods and their table (a food file of other foods), then
again over its own output (nothing to change); each time OUT must end the same bytes as the
new OUT. --no-check leaves out the checks.

usage: kit_memory_figures.py NUTRIMAP_KIT NUTRDB [OTHER_KIT] [--no-sparse] [--no-check]
"""
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

RECORD = 80
DESCRIPTION = 56
FOODS = 1_000_000


def description_of(number, source):
    """'F0000001 ' and the source's description, shortened before its portion to fit."""
    text = source[:DESCRIPTION].rstrip()
    prefix = b"F%07d " % number
    portion = text.rfind(b" (")
    tail = text[portion:] if portion > 0 else b""
    head = text[:len(text) - len(tail)]
    return prefix + head[:DESCRIPTION - len(prefix) - len(tail)] + tail


def make_million(folder, nutrdb):
    data = open(nutrdb, "rb").read()
    records = [data[i:i + RECORD] for i in range(0, len(data) - RECORD, RECORD)]
    rows = {}
    header = None
    if os.path.exists(nutrdb + ".nutrients"):
        lines = open(nutrdb + ".nutrients", "rb").read().split(b"\n")
        header = lines[0]
        for line in lines[1:]:
            if line:
                name, rest = line.split(b"\t", 1)
                rows[name] = rest
    plain = os.path.join(folder, "MILLION")
    tabled = os.path.join(folder, "TABLED")
    with open(plain, "wb") as out, open(tabled + ".nutrients", "wb") as table:
        table.write((header or b"description\tsource") + b"\n")
        previous = None
        for n in range(FOODS):
            if n % 1000 == 999 and previous is not None:
                out.write(previous)
                continue
            source = records[n % len(records)]
            name = description_of(n, source)
            record = name.ljust(DESCRIPTION) + source[DESCRIPTION:]
            out.write(record)
            previous = record
            row = rows.get(source[:DESCRIPTION].rstrip())
            if row is not None:
                table.write(name + b"\t" + row + b"\n")
        out.write(data[-RECORD:])  # the bundled file's end-of-data marker
    os.link(plain, tabled)
    return plain, tabled


def measure(kit, args):
    start = time.monotonic()
    run = subprocess.run(["/usr/bin/time", "-v", kit] + args, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE)
    seconds = time.monotonic() - start
    peak = re.search(rb"Maximum resident set size \(kbytes\): (\d+)", run.stderr)
    said = run.stdout if run.returncode == 0 else run.stderr.split(b"\tCommand being timed")[0]
    last = said.rstrip(b"\n").rsplit(b"\n", 1)[-1].decode("utf-8", "replace")
    return seconds, int(peak.group(1)) if peak else -1, run.returncode, last, run.stdout


def show(what, kit, figures, foods):
    seconds, peak, status, last, _ = figures
    print(f"{what}: {kit}: {seconds:.1f} s, peak {peak / 1024:.1f} MB, "
          f"{peak * 1024 / foods:.1f} B a food (status {status}): {last}", flush=True)


def check(what, kits, path, foods):
    outputs = []
    for kit in kits:
        figures = measure(kit, ["check", path])
        show(what, kit, figures, foods)
        outputs.append(figures[4])
    if len(outputs) == 2:
        print(f"{what}: the two kits' outputs are "
              f"{'the same' if outputs[0] == outputs[1] else 'NOT THE SAME'}", flush=True)
        for a, b in zip(outputs[0].split(b"\n"), outputs[1].split(b"\n")):
            if a != b:
                print(f"  first difference: {a[:150]!r}\n                 vs {b[:150]!r}")
                break


def same_files(a, b):
    """Whether both food files were written and are, with their tables, the same bytes."""
    return os.path.exists(a) and all(os.path.exists(x) == os.path.exists(y) and
               (not os.path.exists(x) or filecmp.cmp(x, y, shallow=False))
               for x, y in ((a, b), (a + ".nutrients", b + ".nutrients")))


def forced_over(what, kit, source, new_out, folder):
    """portion --force --all over an OUT holding other foods and a table, then over itself."""
    out = os.path.join(folder, "EXISTING")
    shutil.copyfile(source, out)
    shutil.copyfile(source + ".nutrients", out + ".nutrients")
    for over in ("an OUT of other foods with a table", "its own output"):
        show(f"{what}, forced over {over}", kit,
             measure(kit, ["portion", "--force", source, "--all", "100", out]), FOODS)
        print(f"{what}, forced over {over}: OUT is "
              f"{'the same bytes as a new OUT' if same_files(out, new_out) else 'NOT THE SAME'}",
              flush=True)
    for name in (out, out + ".nutrients"):
        if os.path.exists(name):
            os.unlink(name)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) < 2:
        sys.exit(__doc__)
    kits = [args[0]] + args[2:3]
    with tempfile.TemporaryDirectory() as folder:
        plain, tabled = make_million(folder, args[1])
        for label, path in (("a million foods", plain),
                            ("a million foods and their table", tabled)):
            if "--no-check" not in sys.argv:
                check(f"check, {label}", kits, path, FOODS)
            outs = []
            for n, kit in enumerate(kits):
                out = os.path.join(folder, f"PER100G.{os.path.basename(path)}.{n}")
                outs.append(out)
                show(f"portion --all 100, {label}", kit,
                     measure(kit, ["portion", "--force", path, "--all", "100", out]), FOODS)
                if os.path.exists(path + ".nutrients"):
                    forced_over(f"portion --all 100, {label}", kit, path, out, folder)
            if len(outs) == 2:
                print(f"portion --all 100, {label}: the two kits' files are "
                      f"{'the same bytes' if same_files(*outs) else 'NOT THE SAME'}", flush=True)
            for out in outs:
                for name in (out, out + ".nutrients"):
                    if os.path.exists(name):
                        os.unlink(name)
        if "--no-sparse" not in sys.argv:
            sparse = os.path.join(folder, "SPARSE")
            subprocess.run(["truncate", "-s", "2G", sparse], check=True)
            check("check, 2 GB of zero bytes, sparse", kits, sparse, (2 << 30) // RECORD)


if __name__ == "__main__":
    main()
