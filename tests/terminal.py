# Ends the input at a terminal as a user does, with Ctrl+D. Typed straight after characters,
# Ctrl+D only sends them, so a number is ended by a second Ctrl+D: that second one is the end of
# the input, and the calculator must not wait for another.
#
# Usage: python3 terminal.py SECONDS_PER_STEP COMMAND [ARG...]

import sys

import pexpect

from dialogue import ended, fail, readme_steps, spawn, wait_for

seconds = float(sys.argv[1])
command = sys.argv[2:]
# The menu as the terminal shows it.
menu = readme_steps()[0][0].replace("\n", "\r\n")


def shown(keys):
    return keys.replace("\x04", "^D").replace("\r", "<CR>")


def run(status, steps):
    """Runs the calculator at a terminal, types each key sequence once the screen shows the
    text before it, and checks that the program then ends with the status given."""
    program = spawn(command, seconds)
    typed = ""
    for screen, keys in steps:
        wait_for(program, screen, seconds, f"typed {shown(typed)}" if typed else "at the start")
        program.send(keys.encode())
        typed += keys
    typed = shown(typed)
    try:
        program.expect(pexpect.EOF)
    except pexpect.TIMEOUT:
        fail(f"still waiting {sys.argv[1]} s after the end of the input: {typed}")
    ended(program, seconds, f"after the end of the input: {typed}")
    if program.exitstatus != status:
        how = (f"status {program.exitstatus}" if program.signalstatus is None
               else f"signal {program.signalstatus}")
        fail(f"ended with {how}, expected status {status}")


# At the menu, Ctrl+D on an empty line leaves, as 3 does.
run(0, [(menu, "\x04")])
# In the middle of a calculation: 5 is read, then the input ends before Z1's imaginary part.
run(1, [(menu, "1\r"), (" a = ", "5\x04\x04"), (" b =  \r\n", "")])
# A refused word before its line end: the message, whose line ends with 2147483647, is on the
# screen while the program waits for the rest of the line, which the second Ctrl+D ends along
# with the input.
run(1, [(menu, "1\r"), (" a = ", "x\x04"), ("2147483647\r\n", "\x04"), (" a = \r\n", "")])
print("the end of the input, typed once, ends the run")
