# Runs a document's examples through the program, so that a document cannot show a dialogue
# that the program no longer holds. An example is a literal block (fenced in Markdown, between
# .nf and .fi in a manual page) that starts with "$ " and a command that runs calculatrice,
# followed by what it writes, or with "MENU" to end with the choice 3: a session at a terminal,
# as "$ calculatrice" shows it, the answers typed included. A guide in plain text and the
# manual page are also checked line by line (below).
#
# Usage: python3 documents.py SECONDS_PER_STEP DOCUMENT PROGRAM_DIRECTORY
# The program directory goes first in PATH, where the examples find calculatrice.

import os
import re
import subprocess
import sys
from pathlib import Path

import pexpect

import dialogue
import sessions
from dialogue import is_session, readme_steps, spawn, steps, visible, wait_for

# The document checked and the time each step may take: set once, from the command line.
document = ""
seconds = 0.0


def fail(message):
    dialogue.fail(f"{document}: {message}")


def show(screen):
    return visible(screen, "\r\n")


def start():
    return spawn(["calculatrice"], seconds)


def session(shown):
    """The session shown, replayed at a terminal: each answer is typed once what comes before
    it is on the screen, and the terminal echoes it."""
    program = start()
    screen = ""
    for written, answer in steps(shown):
        screen += written.replace("\n", "\r\n")
        if not answer:
            break
        wait_for(program, screen, seconds, document)
        if program.before:
            fail(f"the screen shows\n{show(program.before + program.after)}\n"
                 f"where the example has\n{show(screen)}")
        program.send(answer.encode() + b"\r")
        screen = answer + "\r\n"
    try:
        program.expect(pexpect.EOF)
    except pexpect.TIMEOUT:
        fail(f"the program still runs {seconds:g} s after the example's last answer")
    ending = program.before.replace(b"\r", b"")
    screen = screen.replace("\r", "")
    if ending != screen.encode():
        fail(f"the session ends with\n{visible(ending)}\nwhere the example has\n{visible(screen)}")


def screen_lines():
    """The lines of the screen when the README's dialogue runs at a terminal."""
    program = start()
    screen = b""
    for written, answer in readme_steps():
        written = written.replace("\n", "\r\n")
        wait_for(program, written, seconds, f"{document}: running the README's session")
        screen += program.before + program.after
        program.send(answer.encode() + b"\r")
    try:
        program.expect(pexpect.EOF)
    except pexpect.TIMEOUT:
        fail(f"the program still runs {seconds:g} s after the dialogue's last answer")
    screen += program.before
    return screen.replace(b"\r", b"").decode().split("\n")


def messages():
    """The messages of status 2, as the session files expect them on standard error."""
    found = set()
    tests = dialogue.TESTS
    for name in [*tests.glob("*.session"), *tests.glob("sessions/*.session")]:
        for case in sessions.read_cases(str(name)):
            found.update(line for line in case.errors.decode().split("\n")
                         if line.startswith("calculatrice : "))
    return sorted(found)


def check_lines(displays, lines):
    """Each line of the displays given is a line that the program writes; returns how many
    displays hold."""
    for display in displays:
        for line in display.rstrip("\n").split("\n"):
            if line not in lines:
                fail(f"the display\n{visible(line)}\nis no line that the program writes; "
                     "at a terminal it shows\n" + "\n".join(lines))
    return len(displays)


def check_messages(quoted):
    """Each message quoted is one that the program writes on standard error; returns how many
    messages hold."""
    known = messages()
    for message in quoted:
        if message not in known:
            fail(f'the message "{message}" is none that the program writes:\n'
                 + "\n".join(known))
    return len(quoted)


def is_example(block):
    return block.startswith("$ ") or is_session(block)


def check_example(block):
    """Runs the block if it is an example: a command and what it writes, or a session at a
    terminal. Returns whether it was one (it held: else the test has failed)."""
    example = re.match(r"\$ (calculatrice|[^\n]*\| *calculatrice)\n(.*)", block, re.DOTALL)
    if example and example[1] != "calculatrice":
        command, shown = example[1], example[2]
        try:
            run = subprocess.run(["sh", "-c", command], capture_output=True, timeout=seconds)
        except subprocess.TimeoutExpired:
            fail(f"$ {command}\nstill runs after {seconds:g} s")
        if run.returncode != 0 or run.stderr:
            fail(f"$ {command}\nfailed with status {run.returncode}: "
                 + run.stderr.decode(errors="replace"))
        written = run.stdout.decode(errors="replace").removesuffix("\n") + "\n"
        if written != shown:
            fail(f"$ {command}\nwrites\n{visible(written)}\nwhere the example has\n"
                 f"{visible(shown)}")
    elif example:
        session(example[2])
    elif is_session(block):
        session(block)
    else:
        return False
    return True


def main():
    global document, seconds
    if len(sys.argv) != 4:
        sys.exit("usage: documents.py SECONDS_PER_STEP DOCUMENT PROGRAM_DIRECTORY")
    seconds = float(sys.argv[1])
    document = sys.argv[2]
    os.environ["PATH"] = sys.argv[3] + os.pathsep + os.environ["PATH"]
    blocks = sessions.document_blocks(document)
    text = Path(document).read_text(encoding="utf-8")
    count = 0
    # A guide in plain text shows lines of the dialogue rather than sessions: each display of
    # one line but a command typed at the prompt (".\calculatrice", "cmd /c ...") is a line
    # that the program writes, and each message it quotes, "calculatrice : ...", one that it
    # writes on standard error.
    if document.endswith(".txt"):
        count += check_lines([block for block in blocks if block.count("\n") == 1
                              and not re.match(r"\.\\|cmd ", block)], screen_lines())
        count += check_messages(
            re.findall("\u00ab\u00a0(calculatrice :[^\u00bb]*?)\u00a0\u00bb", text))
    # The manual page shows the dialogue in its displays too, the menu and the results one line
    # after another: each line of a display that is no example is a line that the program
    # writes; each message it quotes, set with the page's escapes, one that it writes on
    # standard error.
    if document.endswith(".1"):
        count += check_lines([block for block in blocks if not is_example(block)],
                             screen_lines())
        count += check_messages(
            [sessions.man_text(message)
             for message in re.findall(r"«\\ (calculatrice\\h'1n':.*?)\\ »", text)])
    # README quotes the messages as code, in its table of exit statuses: each one that the
    # program writes on standard error.
    if document.endswith(".md"):
        count += check_messages(re.findall(r"`(calculatrice : [^`]*)`", text))
    count += sum(check_example(block) for block in blocks)
    if count == 0:
        fail("no example found")
    print(f"{document}: {count} examples hold")


if __name__ == "__main__":
    main()
