#!/usr/bin/env python3
"""The html report of a week in a real browser (Debian's chromium, headless).

Makes seven diet files from the bundled foods, writes their html and csv reports with
nutrimap-kit, then in chromium: renders the page to PNG and prints it to PDF (one page for
the week's overview and one a diet), reads every number of the page's tables from its DOM and
compares them with the csv, and watches the page load for any network request and any
console message or error. The watching is first tried on a page that does both wrong, so a
check that could not fail would show. Exit 77 (skipped, with the reason) where chromium or
poppler's pdfinfo is missing.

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
    "THU": [("3", "ALCOHOLIC BEV, DISTILLED, ALL 80"), ("2", "ALCOHOLIC BEV, DISTILLED, VODKA")],
    "FRI": [("1", "CHEESE, CHEDDAR"), ("2", "APPLES, RAW, W/ SKN"), ("2", "MILK, WHL, 3.25% MILKFAT")],
    "SAT": [("2", "BANANAS, RAW"), ("1", "OIL, OLIVE, SALAD"), ("3", "BREAD, WHOLE-WHEAT, COMM")],
    "SUN": [("3", "EGG, WHL, RAW, FRSH"), ("2", "BREAD, WHOLE-WHEAT, COMM"), ("1", "MILK, WHL, 3.25% MILKFAT")],
}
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
    """Opens the page; gives the URLs it asked for, what it logged, and its table cells."""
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
        cells = browser.call("Runtime.evaluate", {
            "expression": "JSON.stringify([...document.querySelectorAll('td[data-row]')].map("
                          "td => [td.dataset.scope, td.dataset.diet, td.dataset.row, "
                          "td.dataset.col, td.dataset.line || '', td.textContent]))",
            "returnByValue": True}, session=session)["result"]["value"]
    finally:
        browser.close()
    requests = [e["params"]["request"]["url"] for e in browser.events
                if e.get("method") == "Network.requestWillBeSent"]
    said = [json.dumps(e["params"])[:200] for e in browser.events
            if e.get("method") in ("Log.entryAdded", "Runtime.consoleAPICalled",
                                   "Runtime.exceptionThrown")]
    return loaded, requests, said, json.loads(cells)


def csv_cells(text):
    """The csv's numbers keyed as the page marks its cells."""
    cells = {}
    lines = {}
    for row in csv.DictReader(io.StringIO(text)):
        line = ""
        if row["row"] == "line":
            lines[row["diet"]] = lines.get(row["diet"], 0) + 1
            line = str(lines[row["diet"]])
            cells[(row["scope"], row["diet"], "line", "quantity", line)] = row["quantity"]
        for column in ("kcal", "fibre", "carbohydrate", "fat", "protein"):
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
        run("--format", "html", "-o", "week.html", *names)
        table = run("--format", "csv", *names)
        page = os.path.join(folder, "week.html")
        url = "file://" + page

        # The watch itself, on a page that asks for a picture elsewhere and logs an error.
        bad = os.path.join(work, "bad.html")
        with open(bad, "w") as f:
            f.write('<!DOCTYPE html><html><head><title>bad</title></head><body>'
                    '<img src="http://outside.invalid/x.png" alt="">'
                    '<script>console.error("broken")</script></body></html>')
        _, requests, said, _ = load("file://" + bad, os.path.join(work, "profile-bad"))
        check(any("outside.invalid" in r for r in requests), "the watch sees a request elsewhere")
        check(any("broken" in s for s in said), "the watch sees a console error")

        loaded, requests, said, cells = load(url, os.path.join(work, "profile-page"))
        check(loaded, "the page loads")
        check(requests == [url], "the page asks for nothing but itself: %s" % requests)
        check(said == [], "the page logs nothing: %s" % said)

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
        pages = [line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")]
        check(pages == [str(1 + len(names))],
              "printed on %s pages: the overview and one a diet" % (pages or ["no"])[0])
        subprocess.run(["pdftoppm", "-r", "40", "-png", pdf, os.path.join(work, "page")],
                       check=True)
        page_pictures = sorted(p for p in os.listdir(work) if p.startswith("page"))
        check(len(page_pictures) == 1 + len(names), "every printed page rendered to look at")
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
