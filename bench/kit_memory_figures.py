#!/usr/bin/env python3
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
"""Figures of `nutrimap-kit check` over large food files: time and peak memory (the maximum
resident set GNU time gives), printed, never asserted.

Makes a food file of a million foods (the bundled foods' values under a million sorted
descriptions, "FOOD 0000001 ABALONE, MXD SP, RAW (3 OZ, 85G)" and on, one in a thousand a
copy of the food above so that the copies are found) and a 2 GB file of nothing but zero
bytes, sparse (`truncate -s 2G`: 26.8 million records, each one a warning of every kind a
record can give and each a copy of the first), and checks both. A second kit may be given
to print its figures beside (an older build, for a before and after).

usage: check_figures.py NUTRIMAP_KIT NUTRDB [OTHER_KIT] [--no-sparse]
"""
import os
import re
import subprocess
import sys
import tempfile
import time

RECORD = 80
DESCRIPTION = 56


def make_million(path, nutrdb, count=1_000_000):
    data = open(nutrdb, "rb").read()
    records = [data[i:i + RECORD] for i in range(0, len(data) - RECORD, RECORD)]
    with open(path, "wb") as out:
        previous = None
        for n in range(count):
            if n % 1000 == 999 and previous is not None:
                out.write(previous)
                continue
            source = records[n % len(records)]
            name = b"FOOD %07d " % n + source[:DESCRIPTION].rstrip()
            record = name[:DESCRIPTION].ljust(DESCRIPTION) + source[DESCRIPTION:]
            out.write(record)
            previous = record
        out.write(data[-RECORD:])  # the bundled file's end-of-data marker


def measure(kit, args):
    start = time.monotonic()
    run = subprocess.run(["/usr/bin/time", "-v", kit] + args, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE)
    seconds = time.monotonic() - start
    peak = re.search(rb"Maximum resident set size \(kbytes\): (\d+)", run.stderr)
    last = run.stdout.rstrip(b"\n").rsplit(b"\n", 1)[-1].decode("utf-8", "replace")
    return seconds, int(peak.group(1)) if peak else -1, run.returncode, last


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) < 2:
        sys.exit(__doc__)
    kits = [args[0]] + args[2:3]
    with tempfile.TemporaryDirectory() as folder:
        million = os.path.join(folder, "MILLION")
        make_million(million, args[1])
        files = [("a million foods", million)]
        if "--no-sparse" not in sys.argv:
            sparse = os.path.join(folder, "SPARSE")
            subprocess.run(["truncate", "-s", "2G", sparse], check=True)
            files.append(("2 GB of zero bytes, sparse", sparse))
        for label, path in files:
            for kit in kits:
                seconds, peak, status, last = measure(kit, ["check", path])
                print(f"check, {label}: {kit}: {seconds:.1f} s, peak {peak / 1024:.1f} MB "
                      f"(status {status}): {last}")


if __name__ == "__main__":
    main()
