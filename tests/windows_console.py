# Runs the Windows program in a Windows console, as a user at a keyboard would: Wine, started in
# a pseudo-terminal, gives the program a real console that echoes what is typed. Each answer is
# typed, with Enter, only once its whole question is on the screen, so a prompt left in the
# program's buffer makes the step time out. The screen must end up as the README's session,
# which dialogue.py reads from the README.
#
# Usage: python3 windows_console.py SECONDS_PER_STEP WINE PROGRAM

import os
import re
import sys
import tty

import pexpect

from dialogue import ended, fail, readme_steps, spawn, visible

seconds = float(sys.argv[1])
wine, program_file = sys.argv[2:4]


def screen(raw):
    """Wine draws the console with escape sequences; blanks at the end of a line are a cursor
    move ("ESC [ n C"). The screen's text is what they leave visible: cursor moves as blanks,
    carriage returns and the other sequences dropped. A terminal tall enough never scrolls, so
    nothing is drawn twice."""
    text = re.sub(rb"\x1b\][^\x07]*\x07", b"", raw)
    text = re.sub(rb"\x1b\[([0-9]*)C", lambda move: b" " * int(move[1] or 1), text)
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", text)
    return text.replace(b"\r", b"")


# The terminal hands each key straight to Wine's console, which echoes it as Windows does. Wine
# leaves the terminal's own mode alone: cooked, it would echo every answer a second time.
program = spawn([wine, program_file], seconds, dimensions=(200, 132),
                env=dict(os.environ, WINEDEBUG="-all"), preexec_fn=lambda: tty.setraw(0))

raw = b""
shown = b""
for question, answer in readme_steps():
    shown += question.encode()
    # The screen must show exactly what was typed and asked so far.
    while screen(raw) != shown:
        if not shown.startswith(screen(raw)):
            fail(f"the screen differs; expected:\n{visible(shown)}\n"
                 f"shown:\n{visible(screen(raw))}")
        try:
            raw += program.read_nonblocking(65536, seconds)
        except pexpect.TIMEOUT:
            fail(f"no complete question after {sys.argv[1]} s; expected:\n{visible(shown)}\n"
                 f"shown:\n{visible(screen(raw))}")
        except pexpect.EOF:
            fail(f"the program ended; expected:\n{visible(shown)}\n"
                 f"shown:\n{visible(screen(raw))}")
    program.send(answer.encode() + b"\r")
    shown += answer.encode() + b"\n"

try:
    while True:
        program.read_nonblocking(65536, seconds)
except pexpect.TIMEOUT:
    fail(f"still running {sys.argv[1]} s after the last answer")
except pexpect.EOF:
    pass
ended(program, seconds, "after the last answer")
if program.exitstatus != 0:
    fail(f"ended with status {program.exitstatus}"
         + (f", killed by signal {program.signalstatus}" if program.signalstatus else ""))
print("every question was on the screen before its answer was typed")
