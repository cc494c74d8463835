# Types each answer only once its question has fully arrived, over pipes as from a script.
# Standard output to a pipe is block-buffered, so a prompt that the calculator keeps in its
# buffer never arrives and the step times out; a terminal's line buffering could hide that.
#
# Usage: python3 prompts.py [--crlf] SECONDS_PER_STEP COMMAND [ARG...]
# --crlf is for the Windows program: its line ends, and the answers typed to it, are CR LF.

import os
import select
import subprocess
import sys
import time

from dialogue import fail, readme_steps, visible

arguments = sys.argv[1:]
line_end = b"\n"
if arguments[:1] == ["--crlf"]:
    line_end = b"\r\n"
    arguments = arguments[1:]
given, *command = arguments
seconds = float(given)


def show(data):
    return visible(data, line_end)


# Standard error is the test's own, where a message from the program shows as it is.
program = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
output = program.stdout.fileno()
received = b""


def read_more(timeout):
    """Waits up to timeout seconds for more output: "data", "timeout" or "eof"."""
    global received
    if not select.select([output], [], [], max(timeout, 0))[0]:
        return "timeout"
    data = os.read(output, 65536)
    if not data:
        return "eof"
    received += data
    return "data"


for question, answer in readme_steps():
    question = question.encode().replace(b"\n", line_end)
    # The step's time runs from the previous answer, however the output comes in pieces.
    deadline = time.monotonic() + seconds
    while question not in received:
        state = read_more(deadline - time.monotonic())
        if state == "timeout":
            fail(f"no complete question after {given} s; expected:\n{show(question)}\n"
                 f"received:\n{show(received)}")
        if state == "eof":
            fail(f"output ended; expected:\n{show(question)}\nreceived:\n{show(received)}")
    before, _, received = received.partition(question)
    if before:
        fail(f"unexpected output before the question:\n{show(before + question)}")
    try:
        program.stdin.write(answer.encode() + line_end)
        program.stdin.flush()
    except BrokenPipeError:
        pass  # the program has left: the next step says what it wrote

# Standard input stays open: the choice 3 alone must end the run.
if received:
    fail(f"unexpected output after leaving:\n{show(received)}")
state = read_more(seconds)
if state == "timeout":
    fail(f"still running {given} s after the last answer")
if state == "data":
    fail(f"unexpected output after leaving:\n{show(received)}")
program.stdin.close()
try:
    status = program.wait(seconds)
except subprocess.TimeoutExpired:
    program.kill()
    fail(f"closed its output after the last answer, and still runs {given} s later")
if status != 0:
    fail(f"did not end with status 0: it ended with status {status}")
print("every question arrived before its answer was typed")
