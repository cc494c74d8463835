#!/usr/bin/python3
"""bench/run's figures for the program's page, in headless Chromium, beside a floor page
(bench/floor-page.html) that loads the same terminal and writes the same texts without the
program: the page's size, raw and gzipped; the time from opening the page to the menu on the
screen; the time of a typed calculation, each answer typed once its prompt is on the screen.
Prints figures only: nothing here passes or fails on a time.

Usage: page.py PAGE NODE_MODULES CALCULATIONS
NODE_MODULES is where npm installed web/package-lock.json, whose terminal the floor loads;
CALCULATIONS, the input of the calculations to type, as bench/run makes its own (each the
operation's line, then Z1's and Z2's parts, two on a line), then 3.
Needs the packages of apt/web-tests.
"""

import gzip
import pathlib
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests"))
# The test's browser, as it starts it, and the screen, as it reads it.
from web_page import Page, start_browser  # noqa: E402

LOADS = 7
RUNS = 3
# The answers of one calculation: the operation, then Z1's and Z2's parts.
ANSWERS = 5

# Records, in the page itself, when the menu is first on the screen: the moment the terminal
# has taken in the text, in milliseconds from the start of the page's navigation. Set before
# the page's scripts run, it catches the terminal as the page makes it.
WATCH_THE_MENU = """
Object.defineProperty(window, 'terminal', {configurable: true, set(terminal) {
    Object.defineProperty(window, 'terminal', {value: terminal, writable: true});
    const watch = terminal.onWriteParsed(() => {
        const buffer = terminal.buffer.active;
        for (let i = 0; i < buffer.length; i++) {
            if (buffer.getLine(i).translateToString(true) === '3-SORTIR') {
                window.menuShown = performance.now();
                watch.dispose();
                return;
            }
        }
    });
}});
"""

# Waits for the menu, and gives the moment it showed (window.menuShown, above).
WAIT_FOR_THE_MENU = """
const done = arguments[arguments.length - 1];
(function wait() { window.menuShown ? done(window.menuShown) : setTimeout(wait, 5); })();
"""

# Types the answers, each once its prompt is where the cursor is, through the terminal's own
# input (as keys come to it), and gives the milliseconds from the first answer to the menu
# after the last. The page's script is measured, not the WebDriver's round trips.
TYPE_CALCULATIONS = """
const [steps, done] = [arguments[0], arguments[arguments.length - 1]];
const terminal = window.terminal;
function prompt() {
    const buffer = terminal.buffer.active;
    const row = buffer.getLine(buffer.baseY + buffer.cursorY).translateToString(false);
    return row.slice(0, buffer.cursorX);
}
let step = 0;
const start = performance.now();
const watch = terminal.onWriteParsed(() => {
    if (step < steps.length && prompt() === steps[step][0]) {
        terminal.input(steps[step++][1] + '\\r', true);
    } else if (step === steps.length && prompt() === '') {
        watch.dispose();
        done(performance.now() - start);
    }
});
terminal.input(steps[step++][1] + '\\r', true);
"""


def steps(calculations):
    """(prompt, answer) for each answer of the calculations, typed one at a time; the first
    answer's prompt, the menu's, is on the screen before any is typed."""
    lines = calculations.split("\n")
    if len(lines) % 3 != 2 or lines[-2:] != ["3", ""]:
        raise ValueError("the calculations are not lines of three, then 3")
    typed = []
    for start in range(0, len(lines) - 2, 3):
        operation = lines[start]
        z1, z2 = lines[start + 1].split(), lines[start + 2].split()
        typed += [("", operation), (" a = ", z1[0]),
                  (" b =  " if operation == "1" else " b = ", z1[1]), (" a = ", z2[0]),
                  (" b = ", z2[1])]
    return typed


def floor_page(node_modules, folder):
    xterm = pathlib.Path(node_modules) / "@xterm" / "xterm"
    template = (pathlib.Path(__file__).resolve().parent / "floor-page.html").read_text()
    page = template.replace("@XTERM_STYLE@", (xterm / "css" / "xterm.css").read_text()) \
        .replace("@XTERM_SCRIPT@", (xterm / "lib" / "xterm.js").read_text())
    path = pathlib.Path(folder) / "floor-page.html"
    path.write_text(page)
    return path


def measure(driver, page, typed):
    url = page.resolve().as_uri()
    to_menu = []
    for _ in range(LOADS):
        driver.get(url)
        shown = driver.execute_async_script(WAIT_FOR_THE_MENU)
        to_menu.append(shown)
    per_calculation = []
    for _ in range(RUNS):
        driver.get(url)
        driver.execute_async_script(WAIT_FOR_THE_MENU)
        elapsed = driver.execute_async_script(TYPE_CALCULATIONS, typed)
        per_calculation.append(elapsed / (len(typed) / ANSWERS))
    return (statistics.median(to_menu), statistics.median(per_calculation),
            Page(driver, url).screen())


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    page = pathlib.Path(sys.argv[1])
    raw = page.read_bytes()
    typed = steps(pathlib.Path(sys.argv[3]).read_text())
    with tempfile.TemporaryDirectory(prefix="bench-page-") as folder:
        floor = floor_page(sys.argv[2], folder)
        driver = start_browser(shutil.which("chromium"), shutil.which("chromedriver"),
                               pathlib.Path(folder) / "profile")
        try:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": WATCH_THE_MENU})
            page_menu, page_calculation, page_screen = measure(driver, page, typed)
            floor_menu, floor_calculation, floor_screen = measure(driver, floor, typed)
        finally:
            driver.quit()
    # The floor must show the same dialogue, or it would not be doing the same work.
    if page_screen != floor_screen:
        print("bench: the floor page's screen differs from the page's", file=sys.stderr)
        return 1
    row = "{:<46} {:>12} {:>12}   {}".format
    print(row("web page: bytes, raw", len(raw), "", ""))
    print(row("web page: bytes, gzipped (-9)", len(gzip.compress(raw, 9, mtime=0)), "", ""))
    print(row("web page: ms from opening to the menu", f"{page_menu:.0f}", f"{floor_menu:.0f}",
              f"median of {LOADS}"))
    print(row("web page: ms per typed calculation", f"{page_calculation:.2f}",
              f"{floor_calculation:.2f}", f"median of {RUNS} runs of {len(typed) // ANSWERS}"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
