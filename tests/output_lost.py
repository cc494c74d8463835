"""Runs the calculator with its standard output on a full device and an endless supply of
answers, as `yes 1 | calculatrice > /dev/full`: it must stop with status 2 and say why on
standard error, rather than read on forever.

    python3 tests/output_lost.py [--crlf] YES PROGRAM [ARGUMENT...]

YES is the yes program; PROGRAM and its arguments start the calculator. The message expected is
the one the session files expect when the output is lost (sessions/output-lost-early.session,
its first case), so that it is written in one place; --crlf expects it with CR LF, from the
Windows program.
"""

import argparse
import subprocess
import sys
import tempfile

import sessions

# The program stops at its first failed flush; one still running after this has read on.
TIMEOUT_SECONDS = 20


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--crlf", action="store_true",
                        help="CR LF line ends, for the Windows program")
    parser.add_argument("yes", help="the yes program")
    parser.add_argument("command", nargs=argparse.REMAINDER,
                        help="the program that starts the calculator, and its arguments")
    arguments = parser.parse_args()
    line_end = b"\r\n" if arguments.crlf else b"\n"
    expected = sessions.read_cases(str(sessions.SESSIONS / "output-lost-early.session"),
                                   line_end)[0].errors
    with open("/dev/full", "wb") as full, tempfile.TemporaryFile() as errors:
        answers = subprocess.Popen([arguments.yes, "1"], stdout=subprocess.PIPE)
        program = subprocess.Popen(arguments.command, stdin=answers.stdout, stdout=full,
                                   stderr=errors)
        answers.stdout.close()  # the program's copy alone: yes ends when the program does
        try:
            status = program.wait(TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            program.kill()
            status = f"none: still running after {TIMEOUT_SECONDS} seconds, killed"
        answers.kill()
        answers.wait()
        errors.seek(0)
        written = errors.read()
    if status != 2 or written != expected:
        print(f"expected status 2 and the message\n{sessions.visible(expected, line_end)}"
              f"got status {status} and\n{sessions.visible(written, line_end)}", file=sys.stderr)
        return 1
    print("the program stopped with status 2 and the message")
    return 0


if __name__ == "__main__":
    sys.exit(main())
