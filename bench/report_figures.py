#!/usr/bin/env python3
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
"""Figures of `nutrimap-kit report` over many diets: time and peak memory (the maximum
resident set GNU time gives), printed, never asserted.

Makes N diet files of 20 lines each from the food file given (every food of it in turn) in
a temporary folder, and a nutrient table beside the food file that knows all 29 nutrients
of every food but one in seven (so totals are partial, as in life). Then reports them with
the kit: 365 diets as text, csv and html with the table and without it (the ratio of the
times is the cost of the nutrients, the bound 2x), and 5,000 diets as html, the figure of a
report written as it is made. A second kit may be given to print its figures beside (an
older build, for a before and after).

usage: report_figures.py NUTRIMAP_KIT NUTRDB [OTHER_KIT] [--quick]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

NUTRIENT_KEYS = [
    "saturated_fat_g", "monounsaturated_fat_g", "polyunsaturated_fat_g", "cholesterol_mg",
    "sodium_mg", "sugars_g", "vitamin_a_mcg", "vitamin_c_mg", "vitamin_d_mcg", "vitamin_e_mg",
    "vitamin_k_mcg", "thiamin_mg", "riboflavin_mg", "niacin_mg", "vitamin_b6_mg", "folate_mcg",
    "vitamin_b12_mcg", "pantothenic_acid_mg", "choline_mg", "calcium_mg", "iron_mg",
    "phosphorus_mg", "magnesium_mg", "zinc_mg", "selenium_mcg", "copper_mg", "manganese_mg",
    "potassium_mg", "water_g"]


def make_diets(folder, nutrdb, count):
    data = open(nutrdb, "rb").read()
    records = [data[i:i + 80] for i in range(0, len(data) - 80, 80)]  # the marker left out
    shutil.copy(nutrdb, os.path.join(folder, "NUTRDB"))
    names = []
    for d in range(count):
        body = b""
        for line in range(20):
            record = records[(d * 20 + line) % len(records)]
            body += str(1 + (d + line) % 3).rjust(4).encode() + record
        body += b" " * 84 * 2
        name = "D%05d.DIE" % d
        with open(os.path.join(folder, name), "wb") as f:
            f.write(body)
        names.append(name)
    return names, records


def write_table(folder, records):
    lines = ["description\tsource\t" + "\t".join(NUTRIENT_KEYS)]
    for i, record in enumerate(records):
        if i % 7 == 3:
            continue
        values = ["%.3f" % ((i * 37 + k * 11) % 500 / 10.0) for k in range(len(NUTRIENT_KEYS))]
        lines.append(record[:56].decode("latin-1").rstrip() + "\tcsv\t" + "\t".join(values))
    with open(os.path.join(folder, "NUTRDB.nutrients"), "w", encoding="latin-1") as f:
        f.write("\n".join(lines) + "\n")


def run(kit, folder, args):
    """Seconds and peak resident kilobytes of one report written to a file."""
    out = os.path.join(folder, "out.report")
    if os.path.exists(out):
        os.remove(out)
    start = time.monotonic()
    # Measured by GNU time, a small process of its own: a child forked from this script
    # would count the script's own pages in its peak.
    done = subprocess.run(["/usr/bin/time", "-f", "%M", kit, "report", "-o", out] + args,
                          cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          text=True)
    status = done.returncode
    peak = int(done.stderr.strip().splitlines()[-1])
    seconds = time.monotonic() - start
    if status != 0:
        raise RuntimeError("%s report %s: status %d" % (kit, " ".join(args[:3]), status))
    return seconds, peak, os.path.getsize(out)


def best(kit, folder, args, tries):
    results = [run(kit, folder, args) for _ in range(tries)]
    return min(r[0] for r in results), max(r[1] for r in results), results[0][2]


def main():
    args = [a for a in sys.argv[1:] if a != "--quick"]
    quick = "--quick" in sys.argv
    if len(args) < 2:
        print(__doc__)
        return 2
    kits = [("this", os.path.abspath(args[0]))]
    if len(args) > 2:
        kits.append(("other", os.path.abspath(args[2])))
    tries = 1 if quick else 3
    work = tempfile.mkdtemp(prefix="report-figures.")
    try:
        year, records = make_diets(work, os.path.abspath(args[1]), 365)
        print("365 diets of 20 lines: seconds (best of %d), peak RSS" % tries)
        print("%-6s %-5s %-10s %9s %10s %11s" % ("kit", "form", "nutrients", "seconds",
                                                 "peak KiB", "output KiB"))
        for label, kit in kits:
            for form in ("text", "csv", "html"):
                table = os.path.join(work, "NUTRDB.nutrients")
                if os.path.exists(table):
                    os.remove(table)
                without = best(kit, work, ["--format", form] + year, tries)
                write_table(work, records)
                with_table = best(kit, work, ["--format", form] + year, tries)
                for name, figures in (("without", without), ("with", with_table)):
                    print("%-6s %-5s %-10s %9.3f %10d %11d" % (label, form, name, figures[0],
                                                               figures[1], figures[2] // 1024))
                print("%-6s %-5s %-10s %9.2fx (bound 2x: %s)" % (
                    label, form, "ratio", with_table[0] / without[0],
                    "within" if with_table[0] <= 2 * without[0] else "OVER"))
        count = 1000 if quick else 5000
        many, _ = make_diets(work, os.path.abspath(args[1]), count)
        print("\n%d diets as html" % count)
        for table in (False, True):
            path = os.path.join(work, "NUTRDB.nutrients")
            if table:
                write_table(work, records)
            elif os.path.exists(path):
                os.remove(path)
            for label, kit in kits:
                seconds, peak, size = best(kit, work, ["--format", "html"] + many, 1)
                print("%-6s %-15s %9.3f s %10d KiB peak %11d KiB written" % (
                    label, "with table" if table else "without table", seconds, peak,
                    size // 1024))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
