# What the terminal tests share: how they fail, and the dialogue they type, which is the
# README's session, read from the README itself.

import os
import re
import shlex
import signal
import sys
import time
from pathlib import Path

import sessions

TESTS = Path(__file__).resolve().parent
# A terminal's line end, whatever the program writes: the terminal makes LF a CR LF.
CRLF = "\r\n"


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def visible(text, line_end="\n"):
    """Text the program wrote (str or bytes) as a session file shows it: "$" at each of the
    program's line ends, <CR> and the other control bytes by name."""
    if isinstance(text, str):
        text = text.encode("utf-8")
    return sessions.visible(text, line_end.encode() if isinstance(line_end, str) else line_end)


def steps(shown):
    """A session shown at a terminal, the answers typed included, as the steps that replay it:
    (what the calculator writes, "\n" for each line end, before an answer; the answer). An
    answer is a line after the menu's last line, or what follows a prompt " a = ", " b = " or
    the addition's " b =  " on its line. What the session shows after its last answer is a
    last step with no answer ("")."""
    result = []
    written = ""
    previous = ""
    for line in shown.rstrip("\n").split("\n"):
        answer = ""
        prompt = re.fullmatch(r"( [ab] = +)(\S.*)", line)
        if previous == "3-SORTIR":
            answer = line
        elif prompt:
            written += prompt.group(1)
            answer = prompt.group(2)
        else:
            written += line + "\n"
        previous = line
        if answer:
            result.append((written, answer))
            written = ""
    if written:
        result.append((written, ""))
    return result


def readme_steps():
    """The dialogue: the README's session, its first block that starts at the menu and leaves
    it."""
    for block in sessions.document_blocks(str(TESTS.parent / "README.md")):
        if is_session(block):
            return steps(block)
    fail("README.md shows no session that starts at the menu and leaves it")


def is_session(block):
    """A block that shows a session at a terminal from the menu to the choice 3."""
    return re.fullmatch(r"MENU\n.*\n3\n", block, re.DOTALL) is not None


def spawn(command, seconds, **options):
    """The command at a pseudo-terminal of pexpect's, each step waiting up to seconds. Each key
    is typed once the screen shows what comes before it, so pexpect's pause before each send,
    made for programs that turn the echo off as they start to read, would only slow the run;
    and its pause as the terminal closes, which gives the program time to leave, is for none:
    each test waits for the end of the program itself. pexpect is imported here: prompts.py,
    over pipes, runs without it."""
    import pexpect

    # pexpect splits a command given without arguments at its blanks, as a shell would: quoted,
    # a path that holds a blank stays one.
    if len(command) == 1:
        command = [shlex.quote(command[0])]
    program = pexpect.spawn(command[0], command[1:], timeout=seconds, **options)
    program.delaybeforesend = None
    program.ptyproc.delayafterclose = 0
    return program


def wait_for(program, text, seconds, what):
    """Waits up to seconds for the screen of a program at a terminal to show text (CR LF line
    ends, as the terminal writes them); fails naming the step, what, and showing the screen,
    if the time runs out or the program ends first. What came before the text is then
    program.before."""
    import pexpect

    try:
        program.expect_exact(text.encode(), timeout=seconds)
    except pexpect.TIMEOUT:
        fail(f"{what}: not on the screen after {seconds:g} s:\n{visible(text, CRLF)}\n"
             f"the screen shows:\n{visible(program.before, CRLF)}")
    except pexpect.EOF:
        fail(f"{what}: the program ended before the screen showed:\n{visible(text, CRLF)}\n"
             f"the screen shows:\n{visible(program.before, CRLF)}")


def ended(program, seconds, what):
    """Waits up to seconds for a program at a terminal, whose screen has closed, to exit: a
    program can close its terminal and live on, and pexpect's wait, like its isalive once the
    screen has closed, waits with no limit. The exit is awaited without being collected, which
    pexpect's wait then does, with the status, unless pexpect has already collected it. A
    program that does not exit is killed, with what it started, and the test fails naming the
    step, what."""
    deadline = time.monotonic() + seconds
    while not program.terminated and not os.waitid(
            os.P_PID, program.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT):
        if time.monotonic() > deadline:
            # pexpect starts the program as the leader of a process group of its own.
            os.killpg(program.pid, signal.SIGKILL)
            fail(f"{what}: the program closed its terminal and still runs {seconds:g} s later")
        time.sleep(0.01)
    program.wait()
