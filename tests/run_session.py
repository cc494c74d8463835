"""Runs the calculator on each case of one session file and checks, byte for byte, what it writes
on standard output and standard error, and its exit status.

    python3 tests/run_session.py [--crlf] [--case N | --line N] FILE PROGRAM [ARGUMENT...]

FILE is a session file, or a Markdown document whose fenced blocks are cases (CONTRIBUTING.md's
example); sessions.py reads both. PROGRAM and its arguments start the calculator: the program
itself, or an emulator and the program, or "env NAME=VALUE... program". --crlf gives the Windows
program CR LF line ends and expects them back. --case N runs the file's Nth case alone, --line N
the case that holds line N of the file (the line a failure names).

A case's standard input is a file that holds its input, or one that cannot be read ("standard
input:" in the case): the program then gets no standard input at all, a folder, a socket whose
reads fail once its input is read, or a non-blocking pipe whose writer stays open. This takes a
POSIX system, and Linux for the socket, where a reset connection fails a read.
"""

import argparse
import difflib
import os
import shlex
import signal
import socket
import subprocess
import sys
import tempfile

import sessions

# A case ends well within a second; a program still running after this one waits for input it
# will never get.
TIMEOUT_SECONDS = 60


def run(case, command, folder):
    """Runs command on the case's standard input, its files kept in folder; gives its exit status
    (None if it had to be killed), what it wrote on standard output and on standard error."""
    writer = None  # the writing end of a pipe, kept open until the program ends
    if case.standard_input == "file":
        standard_input = tempfile.TemporaryFile(dir=folder)
        standard_input.write(case.input)
        standard_input.seek(0)
    elif case.standard_input == "closed":
        standard_input = None  # the program closes it before it starts (below)
    elif case.standard_input == "directory":
        # A folder opens, but cannot be read.
        standard_input = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    elif case.standard_input == "fails-after-input":
        # A stream socket whose peer is closed while data sent to it lies unread gives its
        # reader whatever it was sent, then ECONNRESET.
        ours, standard_input = socket.socketpair(socket.AF_UNIX, socket.SOCK_STREAM)
        standard_input.sendall(b"unread")
        ours.sendall(case.input)
        ours.close()
    elif case.standard_input == "non-blocking":
        # The input lies in the pipe, and nothing more yet: the read after it fails at once
        # (EAGAIN) rather than waiting, since the writer stays open.
        reader, writer = os.pipe()
        os.set_blocking(reader, False)
        os.write(writer, case.input)  # small enough for the pipe to hold it all
        standard_input = reader
    # Nothing can be written on a full device, and nothing is read back.
    output = open("/dev/full", "wb") if case.output_full else tempfile.TemporaryFile(dir=folder)
    # Merged, the two streams go to one file, as with 2>&1, where their bytes land in the order
    # the program gets them out.
    errors = subprocess.STDOUT if case.errors_merged else tempfile.TemporaryFile(dir=folder)
    no_input = (lambda: os.close(0)) if case.standard_input == "closed" else None
    with subprocess.Popen(command, stdin=standard_input, stdout=output, stderr=errors,
                          preexec_fn=no_input) as program:
        # The program has its own copy of its standard input.
        if isinstance(standard_input, int):
            os.close(standard_input)
        elif standard_input is not None:
            standard_input.close()
        try:
            status = program.wait(TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            program.kill()
            status = None
    if writer is not None:
        os.close(writer)
    written = b""
    if not case.output_full:
        output.seek(0)
        written = output.read()
    output.close()
    written_errors = b""
    if not case.errors_merged:
        errors.seek(0)
        written_errors = errors.read()
        errors.close()
    return status, written, written_errors


def status_told(status):
    """An exit status as a person reads it."""
    if status is None:
        return f"none: still running after {TIMEOUT_SECONDS} seconds, killed"
    if status < 0:
        return f"none: killed by {signal.Signals(-status).name}"
    return str(status)


def difference(stream, expected, actual, line_end):
    """What differs between the bytes expected on a stream and those written there, as lines of
    text shown as a session file writes them: the first line that differs, then a diff."""
    expected_lines = sessions.visible(expected, line_end).splitlines()
    actual_lines = sessions.visible(actual, line_end).splitlines()
    first = 0
    while (first < len(expected_lines) and first < len(actual_lines)
           and expected_lines[first] == actual_lines[first]):
        first += 1
    told = [f"{stream} differs from its line {first + 1} on:",
            f"  expected: {expected_lines[first] if first < len(expected_lines) else '(nothing)'}",
            f"  written:  {actual_lines[first] if first < len(actual_lines) else '(nothing)'}"]
    diff = list(difflib.unified_diff(expected_lines, actual_lines, "expected", "written",
                                     n=2, lineterm=""))
    return told + diff[:40] + (["  ..."] if len(diff) > 40 else [])


def check(case, command, line_end):
    """Runs one case; gives what went otherwise than written, as lines to show, if anything."""
    with tempfile.TemporaryDirectory() as folder:
        status, output, errors = run(case, command, folder)
    faults = []
    output_name = "standard output"
    if case.errors_merged:
        output_name = "standard output, standard error merged in,"
    if output != case.output:
        faults += difference(output_name, case.output, output, line_end)
    if not case.errors_merged and errors != case.errors:
        faults += difference("standard error", case.errors, errors, line_end)
    if status != case.status:
        faults.append(f"exit status {status_told(status)}, expected {case.status}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--crlf", action="store_true",
                        help="CR LF line ends, for the Windows program")
    chosen = parser.add_mutually_exclusive_group()
    chosen.add_argument("--case", type=int, metavar="N", help="run the Nth case alone")
    chosen.add_argument("--line", type=int, metavar="N",
                        help="run the case that holds line N alone")
    parser.add_argument("file", help="a session file, or a Markdown document")
    parser.add_argument("command", nargs=argparse.REMAINDER,
                        help="the program that starts the calculator, and its arguments")
    arguments = parser.parse_args()
    if not arguments.command:
        parser.error("no program given")
    line_end = b"\r\n" if arguments.crlf else b"\n"
    try:
        cases = sessions.read_cases(arguments.file, line_end)
    except sessions.SessionError as error:
        print(error, file=sys.stderr)
        print("malformed session file", file=sys.stderr)
        return 2
    numbers = range(1, len(cases) + 1)
    if arguments.case is not None:
        numbers = [arguments.case]
    elif arguments.line is not None:
        numbers = [n for n in numbers if cases[n - 1].line <= arguments.line][-1:]
    if not numbers or not 1 <= numbers[0] <= len(cases):
        print(f"{arguments.file}: no such case: it has {len(cases)}, from line "
              f"{cases[0].line}", file=sys.stderr)
        return 2
    failed = []
    for number in numbers:
        case = cases[number - 1]
        faults = check(case, arguments.command, line_end)
        if faults:
            failed.append(number)
            print(f"{case.path}:{case.line}: case {number}: {case.title}", file=sys.stderr)
            for fault in faults:
                print(f"  {fault}", file=sys.stderr)
            alone = [sys.executable, sys.argv[0], "--line", str(case.line)]
            alone += ["--crlf"] if arguments.crlf else []
            print("  to run it alone: " + shlex.join(alone + [arguments.file]
                                                      + arguments.command), file=sys.stderr)
    if failed:
        print(f"case {', '.join(map(str, failed))} of {len(cases)} did not go as written in\n"
              f"  {arguments.file}", file=sys.stderr)
        return 1
    if len(numbers) == 1 and len(cases) > 1:
        print(f"case {numbers[0]} of {len(cases)} passed: {arguments.file}")
    else:
        print(f"all {len(cases)} cases passed: {arguments.file}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
