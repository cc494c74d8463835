#!/usr/bin/python3
"""The program's page in Chromium, opened from disk as a user opens it, with the network refused.

Types sessions into the terminal answer by answer, each once its prompt is on the screen, and
reads the screen back from the terminal's rows: README.md's session, refused words and several
numbers on a line, the line editing (Backspace, Ctrl+U), Ctrl+D at the menu and in a
calculation, Ctrl+C, pasted controls, a pasted block of answers; each time, the page's words for
how the program ended, and "Recommencer". Then that the page asked for nothing beyond itself,
and that a browser without WebAssembly, or whose WebAssembly refuses to compile the program, is
told so.

Usage: web_page.py [--chromium PATH] [--chromedriver PATH] [--screenshot PNG] PAGE
Needs Debian's python3-selenium, chromium and chromium-driver; nothing is downloaded.
Exit status 0 when the page passes, 1 when it fails (the first difference is shown), 2 when
the browser cannot be started.
"""

import argparse
import base64
import functools
import http.server
import json
import os
import pathlib
import shutil
import sys
import tempfile
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import dialogue
import sessions

SOURCE = dialogue.TESTS.parent
# A guard against a page that hangs, not a measure: the waits end as soon as the screen is right.
PATIENCE = 30

# The menu and the message for a refused answer, as the suite's session files give them.
MENU, INVALID = (text.decode("utf-8") for text in sessions.dialogue_texts())

# The page's words for each way the program ends (page.js).
LEFT = "La calculatrice s'est arrêtée\u00a0: vous l'avez quittée depuis le menu."
CUT_SHORT = ("La calculatrice s'est arrêtée\u00a0: Ctrl+D a mis fin à la saisie au milieu d'un calcul, "
             "qui n'a donc pas de résultat.")
INTERRUPTED = "La calculatrice s'est arrêtée\u00a0: vous l'avez interrompue avec Ctrl+C."

# A calculation answered line by line, as the screen shows it: 3 + 4i plus 1 + 2i.
CALCULATION = "1\nEntrez Z1\n a = 3\n b =  4\nEntrez Z2\n a = 1\n b = 2\n Z1 + Z2 = 4 + 6i\n"

ENTER = "\n"
BACKSPACE = Keys.BACKSPACE
CTRL_U = ("ctrl", "u")
CTRL_D = ("ctrl", "d")
CTRL_C = ("ctrl", "c")


class Failure(Exception):
    pass


def typed(steps):
    """dialogue.steps()'s steps as this test types them: the screen before the first answer,
    then (keys, what appears after them) pairs."""
    pairs = []
    for number, (_, answer) in enumerate(steps):
        if answer:
            after = steps[number + 1][0] if number + 1 < len(steps) else ""
            pairs.append((answer + ENTER, answer + "\n" + after))
    return steps[0][0], pairs


class Page:
    def __init__(self, driver, url):
        self.driver = driver
        self.url = url

    def open(self):
        self.driver.get(self.url)

    def screen(self):
        """The terminal's rows up to the cursor, or to the last one written, with the cursor's
        place: rows are read from the terminal's buffer, their trailing blanks dropped, as a
        screen shows them; the cursor says where the blanks of a prompt end. Read once the
        terminal has taken in all that was written to it."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            terminal.write('', () => {
                const buffer = terminal.buffer.active;
                const rows = [];
                for (let i = 0; i < buffer.length; i++) {
                    rows.push(buffer.getLine(i).translateToString(true).replace(/ +$/, ''));
                }
                const cursor = buffer.baseY + buffer.cursorY;
                let last = rows.length - 1;
                while (last > cursor && rows[last] === '') {
                    last--;
                }
                done({rows: rows.slice(0, last + 1), row: cursor, column: buffer.cursorX});
            });""")

    def wait_for_screen(self, expected, what):
        """Waits until the screen shows expected, its end where the cursor is."""
        rows = expected.split("\n")
        want = {"rows": [row.rstrip(" ") for row in rows], "row": len(rows) - 1,
                "column": len(rows[-1])}
        deadline = time.monotonic() + PATIENCE
        while True:
            seen = self.screen()
            if seen == want:
                return
            if time.monotonic() > deadline:
                raise Failure(f"{what}: the screen is not what a terminal shows\n"
                              + difference(want, seen))
            time.sleep(0.02)

    def type(self, keys):
        """Types into what has the focus, which the page gives the terminal: text and keys, a
        control key (("ctrl", letter)), a paste (("paste", text)) or a copy of the first
        row's first word (("copy", word))."""
        if isinstance(keys, str):
            self.driver.switch_to.active_element.send_keys(keys)
        elif keys[0] == "ctrl":
            self.control(keys[1])
        elif keys[0] == "paste":
            self.clipboard("writeText(arguments[0])", keys[1])
            self.control("v")
        else:
            self.copy(keys[1])

    def control(self, letter):
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(letter) \
            .key_up(Keys.CONTROL).perform()

    def clipboard(self, call, *arguments):
        """What a call of the browser's clipboard gives; the test's browser may use it. A
        refusal fails here: a paste or a copy would go on without the text."""
        result = self.driver.execute_async_script(f"""
            const done = arguments[arguments.length - 1];
            navigator.clipboard.{call}.then((value) => done({{value: value}}),
                                            (error) => done({{refused: String(error)}}));""",
            *arguments)
        if "refused" in result:
            raise Failure(f"the browser's clipboard refused {call}: {result['refused']}")
        return result.get("value")

    def copy(self, word):
        """Ctrl+C with the first row's word selected, as with the mouse, copies it."""
        self.clipboard("writeText(arguments[0])", "")
        self.driver.execute_script("terminal.select(0, 0, arguments[0])", len(word))
        self.control("c")
        copied = self.clipboard("readText()")
        self.driver.execute_script("terminal.clearSelection()")
        if copied != word:
            raise Failure(f"Ctrl+C with {word!r} selected copied {copied!r}")

    def said_at_the_end(self):
        return self.driver.find_element(By.ID, "fin").get_attribute("textContent")

    def wait_for_end(self, message, what):
        again = self.driver.find_element(By.ID, "recommencer")
        if not eventually(lambda: self.said_at_the_end() == message and again.is_displayed()):
            raise Failure(f"{what}: the page says {self.said_at_the_end()!r} at the end, "
                          f"not {message!r}")
        if self.driver.switch_to.active_element != again:
            raise Failure(f"{what}: 'Recommencer' has not the focus once the program ended")

    def run(self, what, first_screen, steps, message):
        """One run from its menu: each step's keys typed once the screen shows all before."""
        self.wait_for_screen(first_screen, what)
        shown = first_screen
        for keys, appears in steps:
            for key in keys if isinstance(keys, list) else [keys]:
                self.type(key)
            shown += appears
            self.wait_for_screen(shown, what)
        self.wait_for_end(message, what)

    def again(self, what):
        """Starts the program again, as a user does at the end: Enter on "Recommencer"."""
        self.type(Keys.ENTER)
        self.wait_for_screen(MENU, what + ", started again")
        if not terminal_has_focus(self.driver):
            raise Failure(f"{what}: the terminal has not the focus once started again")
        if self.said_at_the_end() != "":
            raise Failure(f"{what}: the end's message stays once started again")


def terminal_has_focus(driver):
    """Whether the keys go to the terminal: xterm.js takes them in its helper's text area."""
    return "xterm-helper-textarea" in (driver.switch_to.active_element.get_attribute("class") or "")


def eventually(condition):
    """Whether condition() holds, at once or within PATIENCE."""
    deadline = time.monotonic() + PATIENCE
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def difference(want, seen):
    """The first row that differs, with blanks shown, and the cursor."""
    lines = []
    for number in range(max(len(want["rows"]), len(seen["rows"]))):
        expected = want["rows"][number] if number < len(want["rows"]) else None
        got = seen["rows"][number] if number < len(seen["rows"]) else None
        if expected != got:
            lines.append(f"  row {number + 1}: expected {expected!r}")
            lines.append(f"  row {number + 1}: shown    {got!r}")
            break
    lines.append(f"  cursor: expected row {want['row'] + 1} column {want['column'] + 1}, "
                 f"at row {seen['row'] + 1} column {seen['column'] + 1}")
    lines.append("  the screen:")
    lines += ["  | " + row for row in seen["rows"]]
    return "\n".join(lines)


def check_the_page_itself(page, what):
    driver = page.driver
    if driver.title != "Calculatrice de nombres complexes":
        raise Failure(f"{what}: the title is {driver.title!r}")
    if driver.find_element(By.TAG_NAME, "html").get_attribute("lang") != "fr":
        raise Failure(f"{what}: the page is not said to be in French")
    heading = driver.find_element(By.TAG_NAME, "h1").text
    if heading != "Calculatrice de nombres complexes":
        raise Failure(f"{what}: the heading is {heading!r}")
    line = driver.find_element(By.CLASS_NAME, "consigne").text
    if "Entrée" not in line or "3" not in line:
        raise Failure(f"{what}: the line under the title does not say how to answer and end: "
                      f"{line!r}")
    icon = driver.find_element(By.CSS_SELECTOR, "link[rel=icon]").get_attribute("href")
    prefix = "data:image/svg+xml;base64,"
    drawing = (SOURCE / "packaging" / "icon" / "calculatrice.svg").read_bytes()
    if not icon.startswith(prefix) or base64.b64decode(icon[len(prefix):]) != drawing:
        raise Failure(f"{what}: the icon is not packaging/icon/calculatrice.svg")
    if not terminal_has_focus(driver):
        raise Failure(f"{what}: the terminal has not the focus as the page opens")
    # Screen-reader mode: the rows are also text in the page, which a screen reader reads,
    # brought up to date as the terminal next draws them.
    def readable():
        return driver.execute_script(
            "const tree = document.querySelector('.xterm-accessibility-tree');"
            "return tree !== null && tree.textContent.includes('3-SORTIR');")
    if not eventually(readable):
        raise Failure(f"{what}: the terminal's rows are not there for a screen reader")


def check_no_request_beyond(driver, url):
    """The page asked for nothing but itself: every request that the browser logged is the
    page's own, or data that the page holds (its icon). The browser's own pages (chrome://),
    its new tab among them, are not the page's."""
    beyond = set()
    seen = False
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            asked = message["params"]["request"]["url"]
            document = message["params"].get("documentURL", "")
            if document.startswith("chrome://") or document.startswith("chrome-untrusted://"):
                continue
            seen = seen or asked == url
            if asked != url and not asked.startswith("data:"):
                beyond.add(asked)
    # Without the page's own request, the log would be no proof of anything.
    if not seen:
        raise Failure("the browser's log of requests does not hold the page's own")
    if beyond:
        raise Failure("the page asked for more than itself: " + ", ".join(sorted(beyond)))


def start_browser(chromium, chromedriver, profile):
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for argument in ["--headless=new", f"--user-data-dir={profile}", "--window-size=1000,1100",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--no-first-run", "--disable-gpu",
                     # The network refused: every request would go to a closed port, but
                     # those to this machine's own server, which go straight (bypassed).
                     "--proxy-server=127.0.0.1:9"]:
        options.add_argument(argument)
    # Chromium's sandbox will not start as root.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    # Chromium writes beside its profile too, in the user's folders (its crash reports in
    # ~/.config, dconf's cache in ~/.cache): those are in the profile's folder as well, and go
    # with it.
    home = pathlib.Path(profile) / "home"
    environment = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
                       XDG_CACHE_HOME=str(home / ".cache"))
    driver = webdriver.Chrome(service=Service(chromedriver, env=environment), options=options)
    # Copying and pasting go through the system's clipboard, which a page may use once allowed.
    driver.execute_cdp_cmd("Browser.grantPermissions",
                           {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    return driver


def runs():
    """Each run, in turn, in the same page: the first as it opens, the others started again."""
    readme_first, readme_steps = typed(dialogue.readme_steps())
    yield "README.md's session", readme_first, readme_steps, LEFT

    yield "refused words and several numbers on a line", MENU, [
        ("2" + ENTER, "2\nEntrez Z1\n a = "),
        ("deux" + ENTER, "deux\n" + INVALID + " a = "),
        ("4x 5" + ENTER, "4x 5\n" + INVALID + " a = "),
        ("3,5" + ENTER, "3,5\n" + INVALID + " a = "),
        ("-7 2" + ENTER, "-7 2\n b = Entrez Z2\n a = "),
        ("1 1" + ENTER, "1 1\n b =  Z1 - Z2 = -8 + 1i\n" + MENU),
        ("1 3 4 1 2" + ENTER,
         "1 3 4 1 2\nEntrez Z1\n a =  b =  Entrez Z2\n a =  b =  Z1 + Z2 = 4 + 6i\n" + MENU),
        ("3" + ENTER, "3\n"),
    ], LEFT

    # Backspace takes one character, however many bytes it is in UTF-8, and nothing of the
    # prompt; Ctrl+U the whole line. A character beyond the Basic Multilingual Plane, two
    # units in the page's strings, is pasted (Ctrl+V): ChromeDriver types none.
    yield "Backspace and Ctrl+U", MENU, [
        ("1" + ENTER, "1\nEntrez Z1\n a = "),
        ([BACKSPACE, "12", BACKSPACE, "3" + ENTER], "13\n b =  "),
        (["deux", CTRL_U, "4" + ENTER], "4\nEntrez Z2\n a = "),
        (["é", BACKSPACE, "1" + ENTER], "1\n b = "),
        (["2", ("paste", "\U0001d456"), BACKSPACE, ENTER], "2\n Z1 + Z2 = 14 + 6i\n" + MENU),
        ("3" + ENTER, "3\n"),
    ], LEFT

    yield "Ctrl+D at the menu", MENU, [(CTRL_D, "")], LEFT

    yield "Ctrl+D in a calculation", MENU, [
        ("1" + ENTER, "1\nEntrez Z1\n a = "),
        ("3" + ENTER, "3\n b =  "),
        (CTRL_D, "\n"),
    ], CUT_SHORT

    # Straight after a number, Ctrl+D hands the number over; a second one ends the input.
    yield "Ctrl+D after a number", MENU, [
        ("1" + ENTER, "1\nEntrez Z1\n a = "),
        ("3" + ENTER, "3\n b =  "),
        (["4", CTRL_D], "4"),
        (CTRL_D, "Entrez Z2\n a = \n"),
    ], CUT_SHORT

    # With text selected, Ctrl+C copies it and the program goes on.
    yield "Ctrl+C", MENU, [
        ("1" + ENTER, "1\nEntrez Z1\n a = "),
        (("copy", "MENU"), ""),
        (["12", CTRL_C], "12^C\n"),
    ], INTERRUPTED

    # Pasted controls are no typed characters, and are dropped: a C0 one (Ctrl+A) and a C1 one
    # (U+009B, which a terminal would take for the start of a control sequence).
    yield "pasted control characters", MENU, [
        ("1" + ENTER, "1\nEntrez Z1\n a = "),
        (("paste", "\u009b3\x01\n"), "3\n b =  "),
        ("4 1 2" + ENTER, "4 1 2\nEntrez Z2\n a =  b =  Z1 + Z2 = 4 + 6i\n" + MENU),
        ("3" + ENTER, "3\n"),
    ], LEFT

    # Each line of a pasted block is echoed after its question, as if typed there.
    yield "a pasted block of answers", MENU, [
        (("paste", "1\n3\n4\n1\n2\n3\n"),
         CALCULATION + MENU + "3\n"),
    ], LEFT


def check_from_a_server(page, path):
    """The page served by a plain static server, on this machine: it runs, and the server is
    asked for the page alone."""
    asked = []

    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, form, *arguments):
            asked.append(self.path)

    handler = functools.partial(Handler, directory=str(path.parent))
    with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            name = "/" + urllib.parse.quote(path.name)
            url = f"http://127.0.0.1:{server.server_address[1]}{name}"
            page.driver.get_log("performance")
            page.driver.get(url)
            first, steps = typed(dialogue.steps(MENU + CALCULATION + MENU + "3\n"))
            page.run("from a web server", first, steps, LEFT)
            check_no_request_beyond(page.driver, url)
        finally:
            server.shutdown()
    if asked != [name]:
        raise Failure(f"from a web server: the server was asked for {asked}, not the page alone")


# A browser without WebAssembly, and one whose WebAssembly refuses to compile the program, as
# one too old to know the page's 'wasm-unsafe-eval' does.
WITHOUT_WEBASSEMBLY = [
    ("without WebAssembly", "delete globalThis.WebAssembly;"),
    ("with WebAssembly refusing to compile",
     "WebAssembly.compile = () => Promise.reject(new WebAssembly.CompileError('refused'));"),
]


def check_without_webassembly(driver, url, what, source):
    """The page says in French that it cannot run, and shows no terminal."""
    script = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})
    try:
        driver.get(url)
        said = driver.find_element(By.ID, "sans-webassembly")
        if not eventually(lambda: said.is_displayed()) or "WebAssembly" not in said.text:
            raise Failure(f"{what}, the page does not say that it cannot run")
        if driver.find_element(By.ID, "terminal").is_displayed():
            raise Failure(f"{what}, the page still shows a terminal")
    finally:
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", script)


def main():
    arguments = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    arguments.add_argument("--chromium", default=shutil.which("chromium"))
    arguments.add_argument("--chromedriver", default=shutil.which("chromedriver"))
    arguments.add_argument("--screenshot", help="saves the page, at the end of its first session")
    arguments.add_argument("page")
    options = arguments.parse_args()
    url = pathlib.Path(options.page).resolve().as_uri()

    with tempfile.TemporaryDirectory(prefix="web-page-") as profile:
        try:
            driver = start_browser(options.chromium, options.chromedriver, profile)
        except WebDriverException as error:
            print(f"web_page: Chromium did not start: {error.msg}", file=sys.stderr)
            return 2
        try:
            page = Page(driver, url)
            page.open()
            page.wait_for_screen(MENU, "as the page opens")
            check_the_page_itself(page, "as the page opens")
            for number, (what, first, steps, message) in enumerate(runs()):
                if number > 0:
                    page.again(what)
                page.run(what, first, steps, message)
                if number == 0 and options.screenshot:
                    driver.save_screenshot(options.screenshot)
                print(f"passed: {what}")
            check_no_request_beyond(driver, url)
            print("passed: no request beyond the page")
            check_from_a_server(page, pathlib.Path(options.page).resolve())
            print("passed: from a web server, asked for the page alone")
            for what, source in WITHOUT_WEBASSEMBLY:
                check_without_webassembly(driver, url, what, source)
                print(f"passed: {what}, the page says so")
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
        finally:
            driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
