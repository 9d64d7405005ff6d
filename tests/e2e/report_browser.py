#!/usr/bin/env python3
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
"""The html report of a week in a real browser (Debian's chromium, headless).

Makes seven diet files from the bundled foods, a nutrient table beside them that knows some
of their foods (so some totals are partial) and a goals file with floors and ceilings,
writes their html and csv reports with nutrimap-kit (a title and a client named), then in
chromium: renders the page to PNG and prints it to PDF (the overview first, each diet
beginning a page of its own), reads every number of the page's tables from its DOM and
compares them with the csv, measures every piece of text the page shows and finds no two
that overlap and none over a dashed target line, and watches the page load for any network
request and any console message or error. The watching is first tried on a page that does
both wrong, and the measuring on a page with text over text and over a line, so a check that
could not fail would show. Exit 77 (skipped, with the reason) where chromium or poppler's
pdfinfo is missing.

usage: report_browser.py NUTRIMAP_KIT NUTRDB [KEEP_FOLDER]
"""
import csv
import io
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
# Each day: (quantity, beginning of the food's description), from the bundled food file.
WEEK = {
    "MON": [("2", "BREAD, WHOLE-WHEAT, COMM"), ("1", "CHEESE, CHEDDAR"), ("1", "APPLES, RAW, W/ SKN")],
    "TUE": [("1", "MILK, WHL, 3.25% MILKFAT"), ("3", "BANANAS, RAW"), ("1", "EGG, WHL, RAW, FRSH")],
    "WED": [("2", "OIL, OLIVE, SALAD"), ("4", "BREAD, WHOLE-WHEAT, COMM"), ("2", "EGG, WHL, RAW, FRSH")],
    "THU": [("3", "ALCOHOLIC BEV, DISTILLED, ALL 80"), ("2", "ALCOHOLIC BEV, DISTILLED, GIN, 90")],
    "FRI": [("1", "CHEESE, CHEDDAR"), ("2", "APPLES, RAW, W/ SKN"), ("2", "MILK, WHL, 3.25% MILKFAT")],
    "SAT": [("2", "BANANAS, RAW"), ("1", "OIL, OLIVE, SALAD"), ("3", "BREAD, WHOLE-WHEAT, COMM")],
    "SUN": [("3", "EGG, WHL, RAW, FRSH"), ("2", "BREAD, WHOLE-WHEAT, COMM"), ("1", "MILK, WHL, 3.25% MILKFAT")],
}
# Some nutrients of some of the week's foods, per portion; the oil and the spirits have no row,
# so the days that hold them have partial totals.
NUTRIENTS = {
    "BREAD, WHOLE-WHEAT, COMM": {"sodium_mg": "144", "calcium_mg": "52", "iron_mg": "0.8"},
    "CHEESE, CHEDDAR": {"sodium_mg": "862", "calcium_mg": "951", "iron_mg": "0.2",
                        "saturated_fat_g": "24.9", "cholesterol_mg": "131"},
    "APPLES, RAW, W/ SKN": {"sodium_mg": "1", "calcium_mg": "7.5", "iron_mg": "0.15",
                            "vitamin_c_mg": "5.8"},
    "MILK, WHL, 3.25% MILKFAT": {"sodium_mg": "105", "calcium_mg": "276", "iron_mg": "0.07",
                                 "vitamin_d_mcg": "3.2", "saturated_fat_g": "4.55"},
    "BANANAS, RAW": {"sodium_mg": "2", "calcium_mg": "11", "iron_mg": "0.58",
                     "vitamin_c_mg": "19.6", "potassium_mg": "806"},
    "EGG, WHL, RAW, FRSH": {"sodium_mg": "71", "calcium_mg": "28", "iron_mg": "0.88",
                            "cholesterol_mg": "186", "vitamin_b12_mcg": "0.45"},
}
COLUMNS = ["sodium_mg", "calcium_mg", "iron_mg", "saturated_fat_g", "cholesterol_mg",
           "vitamin_c_mg", "vitamin_d_mcg", "potassium_mg", "vitamin_b12_mcg"]
# A client's goals: energy between two bounds, a floor of fibre, sodium below a ceiling as
# its one number, iron between two, the common names in any case.
GOALS = "nutrient,min,max\nEnergy,1800,2400\nfiber,30,\nsodium,1500\nIron,8,45\nprotein,,120\n"
TITLE = "A week of meals"
CLIENT = "Ann Example"

# Every table cell of data as the page marks it: what the cell, its row, its table and the
# head of its column say it is (data-scope, data-diet, data-row, data-col, data-line), and
# its text.
CELLS = r"""JSON.stringify([...document.querySelectorAll('td')].map(td => {
  const table = td.closest('table');
  const heads = table && table.tHead ? table.tHead.rows[table.tHead.rows.length - 1] : null;
  const head = heads ? heads.cells[td.cellIndex] : null;
  const mark = name => {
    for (let e = td; e && e.dataset; e = e.parentElement)
      if (e.dataset[name] !== undefined) return e.dataset[name];
    return head && head.dataset[name] !== undefined ? head.dataset[name] : undefined;
  };
  return [mark('scope'), mark('diet'), mark('row'), mark('col'), mark('line') || '',
          td.textContent];
}).filter(c => c[2] !== undefined && c[3] !== undefined))"""

# Every piece of text the page shows as boxes, and the dashed target lines: which texts
# overlap one another and which lie over a line (a tooltip's title is never shown).
MEASURE = r"""JSON.stringify((() => {
  const boxes = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node; (node = walker.nextNode());) {
    const parent = node.parentElement;
    if (!node.textContent.trim() || parent.closest('title') ||
        parent.closest('details:not([open]) > :not(summary)')) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const r of range.getClientRects())
      if (r.width > 0 && r.height > 0)
        boxes.push([r.left, r.top, r.right, r.bottom, node.textContent.trim().slice(0, 30)]);
  }
  const marks = [...document.querySelectorAll('line.mark')].map(line => {
    const r = line.getBoundingClientRect();
    return [r.left - 1, r.top, r.right + 1, r.bottom];
  });
  const cross = (a, b) => Math.min(a[2], b[2]) - Math.max(a[0], b[0]) > 1 &&
                          Math.min(a[3], b[3]) - Math.max(a[1], b[1]) > 1;
  boxes.sort((a, b) => a[1] - b[1]);
  const overlaps = [];
  for (let i = 0; i < boxes.length; ++i)
    for (let j = i + 1; j < boxes.length && boxes[j][1] < boxes[i][3]; ++j)
      if (cross(boxes[i], boxes[j])) overlaps.push([boxes[i][4], boxes[j][4]]);
  const onMarks = boxes.filter(b => marks.some(m => cross(b, m))).map(b => b[4]);
  return {texts: boxes.length, marks: marks.length, overlaps: overlaps.slice(0, 8),
          onMarks: onMarks.slice(0, 8)};
})())"""

# Whatever the browser asks of the network goes to a closed port on this machine and no name
# is looked up, so a page that does ask (the bad page below, or a fault of ours) is seen in the
# watch without a single packet leaving the machine.
FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--proxy-server=127.0.0.1:9", "--proxy-bypass-list=<-loopback>",
         "--host-resolver-rules=MAP * ~NOTFOUND"]

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def chromium_flags(profile):
    flags = FLAGS + ["--user-data-dir=" + profile]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # chromium refuses to run as root inside its sandbox
    return flags


def write_week(folder, nutrdb):
    data = open(nutrdb, "rb").read()
    records = [data[i:i + 80] for i in range(0, len(data), 80)]
    shutil.copy(nutrdb, os.path.join(folder, "NUTRDB"))
    table = "description\tsource\t" + "\t".join(COLUMNS) + "\n"
    for start, values in NUTRIENTS.items():
        record = next(r for r in records if r.startswith(start.encode("ascii")))
        table += (record[:56].decode("ascii").rstrip() + "\tcsv\t" +
                  "\t".join(values.get(column, "") for column in COLUMNS) + "\n")
    with open(os.path.join(folder, "NUTRDB.nutrients"), "w") as f:
        f.write(table)
    with open(os.path.join(folder, "goals.csv"), "w") as f:
        f.write(GOALS)
    names = []
    for day, lines in WEEK.items():
        body = b""
        for quantity, start in lines:
            record = next(r for r in records if r.startswith(start.encode("ascii")))
            body += quantity.rjust(4).encode("ascii") + record
        body += b" " * 84 * (22 - len(lines))
        with open(os.path.join(folder, day + ".DIE"), "wb") as f:
            f.write(body)
        names.append(day + ".DIE")
    return names


class Browser:
    """chromium driven through its DevTools pipe (file descriptors 3 and 4)."""

    def __init__(self, profile):
        to_browser, self._in = os.pipe()
        self._out, from_browser = os.pipe()

        def descriptors():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self.process = subprocess.Popen(
            ["chromium"] + chromium_flags(profile) + ["--remote-debugging-pipe", "about:blank"],
            pass_fds=(3, 4), preexec_fn=descriptors,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self._buffer = b""
        self._next = 0
        self.events = []

    def _receive(self, timeout):
        end = time.time() + timeout
        while b"\0" not in self._buffer:
            ready, _, _ = select.select([self._out], [], [], max(0.0, end - time.time()))
            if not ready:
                return None
            chunk = os.read(self._out, 1 << 16)
            if not chunk:
                return None
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=20):
        self._next += 1
        message = {"id": self._next, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._in, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._receive(timeout)
            if reply is None:
                raise RuntimeError("no answer from chromium to " + method)
            if reply.get("id") == self._next:
                if "error" in reply:
                    raise RuntimeError(method + ": " + json.dumps(reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def wait_for(self, method, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if any(e.get("method") == method for e in self.events):
                return True
            event = self._receive(end - time.time())
            if event is not None:
                self.events.append(event)
        return False

    def settle(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            event = self._receive(end - time.time())
            if event is not None:
                self.events.append(event)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def load(url, profile):
    """Opens the page; gives the URLs it asked for, what it logged, its table cells and what
    the measuring of its texts found."""
    browser = Browser(profile)
    try:
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.call("Target.attachToTarget",
                               {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Network", "Log", "Runtime", "Page"):
            browser.call(domain + ".enable", session=session)
        browser.events.clear()
        browser.call("Page.navigate", {"url": url}, session=session)
        loaded = browser.wait_for("Page.loadEventFired")
        browser.settle(1.0)
        cells = browser.call("Runtime.evaluate", {"expression": CELLS, "returnByValue": True},
                             session=session)["result"]["value"]
        measured = browser.call("Runtime.evaluate", {"expression": MEASURE, "returnByValue": True},
                                session=session)["result"]["value"]
    finally:
        browser.close()
    requests = [e["params"]["request"]["url"] for e in browser.events
                if e.get("method") == "Network.requestWillBeSent"]
    said = [json.dumps(e["params"])[:200] for e in browser.events
            if e.get("method") in ("Log.entryAdded", "Runtime.consoleAPICalled",
                                   "Runtime.exceptionThrown")]
    return loaded, requests, said, json.loads(cells), json.loads(measured)


def csv_cells(text):
    """The csv's numbers (and words) keyed as the page marks its cells: every column after
    the first five is a nutrient."""
    cells = {}
    lines = {}
    for row in csv.DictReader(io.StringIO(text)):
        line = ""
        if row["row"] == "line":
            lines[row["diet"]] = lines.get(row["diet"], 0) + 1
            line = str(lines[row["diet"]])
            cells[(row["scope"], row["diet"], "line", "quantity", line)] = row["quantity"]
        for column in list(row)[5:]:
            cells[(row["scope"], row["diet"], row["row"], column, line)] = row[column]
    return cells


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    kit, nutrdb = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    missing = [tool for tool in ("chromium", "pdfinfo", "pdftoppm") if shutil.which(tool) is None]
    if missing:
        print("SKIPPED: " + ", ".join(missing) + " not installed "
              "(scripts/ensure-deps --tests installs chromium and poppler-utils)")
        return SKIP
    work = tempfile.mkdtemp(prefix="report-browser.")
    keep = sys.argv[3] if len(sys.argv) > 3 else None
    try:
        folder = os.path.join(work, "diets")
        os.mkdir(folder)
        names = write_week(folder, nutrdb)
        run = lambda *args: subprocess.run([kit, "report", *args], cwd=folder, check=True,
                                           capture_output=True, text=True).stdout
        common = ["--goals", "goals.csv", "--title", TITLE, "--for", CLIENT]
        run("--format", "html", "-o", "week.html", *common, *names)
        table = run("--format", "csv", *common, *names)
        page = os.path.join(folder, "week.html")
        url = "file://" + page

        # The watch itself, on a page that asks for a picture elsewhere and logs an error, and
        # the measuring, on texts over one another and over a dashed line.
        bad = os.path.join(work, "bad.html")
        with open(bad, "w") as f:
            f.write('<!DOCTYPE html><html><head><title>bad</title></head><body>'
                    '<img src="http://outside.invalid/x.png" alt="">'
                    '<svg width="300" height="60"><text x="10" y="20">TUESDAY</text>'
                    '<text x="40" y="22">WEDNESDAY</text><text x="200" y="40">100%</text>'
                    '<line class="mark" x1="215" y1="0" x2="215" y2="60" stroke="red"/></svg>'
                    '<script>console.error("broken")</script></body></html>')
        _, requests, said, _, measured = load("file://" + bad, os.path.join(work, "profile-bad"))
        check(any("outside.invalid" in r for r in requests), "the watch sees a request elsewhere")
        check(any("broken" in s for s in said), "the watch sees a console error")
        check(measured["overlaps"] == [["TUESDAY", "WEDNESDAY"]],
              "the measuring sees texts overlap: %s" % measured["overlaps"])
        check(measured["onMarks"] == ["100%"], "the measuring sees a text over a line: %s" %
              measured["onMarks"])

        loaded, requests, said, cells, measured = load(url, os.path.join(work, "profile-page"))
        check(loaded, "the page loads")
        check(requests == [url], "the page asks for nothing but itself: %s" % requests)
        check(said == [], "the page logs nothing: %s" % said)
        check(measured["texts"] > 1000 and measured["marks"] >= 2 + 2 * len(names),
              "measured %d texts and %d target lines" % (measured["texts"], measured["marks"]))
        check(measured["overlaps"] == [], "no two texts overlap: %s" % measured["overlaps"])
        check(measured["onMarks"] == [], "no text over a target line: %s" % measured["onMarks"])
        page_text = open(page, encoding="utf-8").read()
        check("<h1>" + TITLE + "</h1>" in page_text and CLIENT in page_text,
              "the heading gives the title and the client")
        check("at least " in table or "lines unknown" in table,
              "the csv marks partial totals")

        expected = csv_cells(table)
        shown = {}
        for scope, diet, row, column, line, text in cells:
            key = (scope, diet, row, column, line)
            value = "" if text == "\u2013" else text
            if shown.setdefault(key, value) != value:
                check(False, "one number shown two ways: %s %r %r" % (key, shown[key], value))
        # A cell the csv leaves empty (a share of no energy) holds no number to compare.
        wrong = [(k, shown.get(k), v) for k, v in expected.items() if v and shown.get(k) != v]
        check(not wrong, "the %d numbers of the csv are the page's%s" % (
            sum(1 for v in expected.values() if v), "" if not wrong else ": " + repr(wrong[:5])))
        check(set(shown) <= set(expected), "the page shows no number the csv lacks: %s" % (
            sorted(set(shown) - set(expected))[:5]))

        png = os.path.join(work, "week.png")
        pdf = os.path.join(work, "week.pdf")
        flags = chromium_flags(os.path.join(work, "profile-print"))
        subprocess.run(["chromium", *flags, "--window-size=1000,4000", "--screenshot=" + png, url],
                       capture_output=True, timeout=120)
        subprocess.run(["chromium", *flags, "--no-pdf-header-footer", "--print-to-pdf=" + pdf,
                        url], capture_output=True, timeout=120)
        check(os.path.exists(png) and open(png, "rb").read(8) == b"\x89PNG\r\n\x1a\n",
              "rendered to PNG")
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
        pages = [int(line.split()[-1]) for line in info.splitlines() if line.startswith("Pages:")]
        count = pages[0] if pages else 0
        # Each diet begins a page: its name the first line of some page, in the week's order.
        printed = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                                 text=True).stdout.split("\f")
        firsts = [p.strip().splitlines()[0].strip() for p in printed if p.strip()]
        starts = [first for first in firsts if first in [n[:-4] for n in names]]
        check(firsts[:1] == [TITLE] and starts == [n[:-4] for n in names],
              "printed on %d pages: the overview first, each diet beginning a page: %s" % (
                  count, firsts))
        subprocess.run(["pdftoppm", "-r", "40", "-png", pdf, os.path.join(work, "page")],
                       check=True)
        page_pictures = sorted(p for p in os.listdir(work) if p.startswith("page"))
        check(len(page_pictures) == count, "every printed page rendered to look at")
        if keep:
            os.makedirs(keep, exist_ok=True)
            for name in ["week.png", "week.pdf"] + page_pictures:
                shutil.copy(os.path.join(work, name), keep)
            shutil.copy(page, keep)
            print("kept in " + keep)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d checks failed" % len(failures) if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
