#!/usr/bin/env python3
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
"""Extracts the household measures of USDA SR21's WEIGHT.txt that the SR28 subset lacks.

SR28's abbreviated table gives a food at most two household measures (often two cups); SR21's
WEIGHT.txt gives every measure USDA weighed (a medium banana, a large egg, a slice of
cheddar). Run by hand when either source changes; the build reads only the file it writes:

    python3 tools/extract_sr21_measures.py build/sr21 data/usda_sr28_subset.tsv \\
        > data/usda_sr21_measures.tsv

build/sr21 is where scripts/ensure-deps --tests puts ABBREV.txt and WEIGHT.txt of SR21.
A food is taken only when the subset holds its NDB number and SR21 names it as SR28 does
(the first comma part of one is one of the first two of the other, a plural S aside: SR28's
BEVERAGES, COFFEE is SR21's COFFEE), so that a number USDA gave to another food in between
brings no measure of that other food. Of its measures, those the subset already gives (the same words,
commas and spaces aside) are left out. One measure a line, in WEIGHT.txt's order: the NDB
number, the grams as WEIGHT.txt writes them and the measure in SR28's form, the amount and
the words ("1 medium (7" to 7-7/8" long)").
"""

import csv
import os
import sys


def words(text):
    return " ".join(text.replace(",", " ").lower().split())


def names(description):
    """The first two comma parts, letters and digits only, a plural ending dropped."""
    parts = ["".join(c for c in part.upper() if c.isalnum()) for part in description.split(",")]
    return [part[:-2] if part.endswith("ES") else part[:-1] if part.endswith("S") else part
            for part in parts[:2]]


def same_food(sr21, sr28):
    one, other = names(sr21), names(sr28)
    return one[0] in other or other[0] in one


def sr_fields(line):
    return [f[1:-1] if f.startswith("~") and f.endswith("~") else f
            for f in line.rstrip("\r\n").split("^")]


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: extract_sr21_measures.py SR21_DIR SUBSET_TSV > MEASURES_TSV\n")
        return 2
    with open(argv[2], encoding="utf-8", newline="") as source:
        subset = {row["ndb"]: row for row in csv.DictReader(source, delimiter="\t",
                                                             quoting=csv.QUOTE_NONE)}
    named = {}
    with open(os.path.join(argv[1], "ABBREV.txt"), encoding="latin-1") as abbrev:
        for line in abbrev:
            f = sr_fields(line)
            named[f[0]] = f[1]
    out = sys.stdout
    out.reconfigure(encoding="utf-8", newline="\n")
    out.write("ndb\tgrams\tmeasure\n")
    with open(os.path.join(argv[1], "WEIGHT.txt"), encoding="latin-1") as weights:
        for line in weights:
            ndb, _, amount, measure, grams = sr_fields(line)[:5]
            food = subset.get(ndb)
            if food is None or ndb not in named or not same_food(named[ndb], food["description"]):
                continue
            text = amount + " " + " ".join(measure.split())
            if words(text) in (words(food["measure1"]), words(food["measure2"])):
                continue
            out.write(f"{ndb}\t{grams}\t{text}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
