"""Runs the calculator on every row of every-byte.table: each byte value in front of a number's
digits, glued after them, alone as an answer, as the menu choice and in the rest of a refused
line. Then every digit at every place of a number. Each byte's cases go in one run, which goes
on until a case ends it (a choice that leaves, the end of the input); a failure names the byte,
the case, and shows the text expected and the text written.

Usage: every_byte.py [--crlf] TABLE COMMAND [ARG...]

--crlf, for the Windows program, says that it writes CR LF line ends; the input is given with
LF line ends, which a Windows program reads as it reads CR LF. The menu and the message for a
refused answer are read from the program's own session files (sessions.dialogue_texts()), so
that they are written in one place.
"""

import concurrent.futures
import os
import re
import selectors
import subprocess
import sys
import time

import sessions

COLUMNS = ("before", "after", "alone", "menu", "rest")
WHERE = {
    "before": "in front of a number",
    "after": "glued after a number",
    "alone": "alone as an answer",
    "menu": "as the menu choice",
    "rest": "in the rest of a refused line",
}
# The runs are shared among a few programs running at once, since an emulator takes a while to
# start each.
AT_ONCE = 4
SECONDS = 60
# The first few are enough to read a fault by.
REPORTED = 20


def read_table(path, windows):
    """The table's rows, one per byte value, in order: the byte, its name and its outcome in
    each column. A "windows" row replaces its byte's for the Windows program."""
    rows = []
    windows_rows = []
    header = False
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, start=1):
            if re.fullmatch(r"\s*(#.*)?\n?", line):
                continue
            where = f"{path}:{number}"
            platform, _, rest = line.partition(" ")
            if platform == "windows" and rest.strip():
                line = rest.lstrip()
            else:
                platform = ""
            fields = line.split(None, 6)
            if not header:
                if " ".join(fields[:6]) != " ".join(("byte",) + COLUMNS):
                    sys.exit(f"{where}: expected the header: byte {' '.join(COLUMNS)} name")
                header = True
                continue
            if len(fields) < 6:
                sys.exit(f"{where}: a row needs a byte and five outcomes")
            byte = fields[0]
            if not re.fullmatch(r"[0-9A-F]{2}", byte):
                sys.exit(f"{where}: not a byte in hexadecimal: {byte}")
            outcomes = dict(zip(COLUMNS, fields[1:6]))
            if platform:
                windows_rows.append((int(byte, 16), outcomes))
                continue
            if int(byte, 16) != len(rows):
                sys.exit(f"{where}: byte {byte} out of order: expected {len(rows):02X}")
            name = fields[6].rstrip("\n") if len(fields) > 6 else ""
            rows.append({"byte": int(byte, 16), "name": name, **outcomes})
    if len(rows) != 256:
        sys.exit(f"{path}: {len(rows)} rows, expected one for each of the 256 byte values")
    if windows:
        for byte, outcomes in windows_rows:
            rows[byte].update(outcomes)
    return rows


try:
    MENU, INVALID = sessions.dialogue_texts()
except sessions.SessionError as error:
    sys.exit(str(error))


def calculation(operation, *answers):
    """The text a calculation writes, from its menu choice (addition or subtraction) and what
    each question gets, in turn: a number, "refused" (the question comes again), or "end" (the
    input ended: the prompt's line is closed, and the run ends with status 1)."""
    prompts = (b" a = ", b" b =  " if operation == "addition" else b" b = ", b" a = ", b" b = ")
    text = b"Entrez Z1\n"
    numbers = []
    for answer in answers:
        text += prompts[len(numbers)]
        if answer == "end":
            return text + b"\n"
        if answer == "refused":
            text += INVALID
            continue
        numbers.append(int(answer))
        if len(numbers) == 2:
            text += b"Entrez Z2\n"
    if len(numbers) != 4:
        raise ValueError(f"a calculation needs four numbers: {answers}")
    a1, b1, a2, b2 = numbers
    if operation == "addition":
        sign, a, b = "+", a1 + a2, b1 + b2
    else:
        sign, a, b = "-", a1 - a2, b1 - b2
    return text + f" Z1 {sign} Z2 = {a} + {b}i\n".encode() + MENU


def case(column, byte, outcome):
    """One case: the input that puts the byte where the column says, and the text that its
    outcome gives; then the exit status if the case ends the run, None if the run goes on. In
    an answer, the byte's line answers Z1's real part, and a line of 7s what its outcome leaves
    open."""
    b = bytes([byte])
    if column == "menu":
        typed = b + b"1 5 6 7 8\n"
        if outcome == "leaves":
            return typed, b"", 0
        menu_outcomes = {
            "blank": ("addition", 5, 6, 7, 8),
            "addition": ("addition", 1, 5, 6, 7),
            "subtraction": ("subtraction", 1, 5, 6, 7),
        }
        if outcome not in menu_outcomes:
            sys.exit(f"byte {byte:02X}, menu: unknown outcome {outcome}")
        # Then the input ends at the menu or, after a choice that took the 1, the 8 leaves.
        return typed, calculation(*menu_outcomes[outcome]), 0
    typed = {"before": b + b"5\n", "after": b"5" + b + b"\n", "alone": b + b"\n",
             "rest": b"x" + b + b"9\n"}[column]
    typed = b"1\n" + typed
    if column == "rest":
        rest_outcomes = {"dropped": ["refused"], "line-end": ["refused", 9],
                         "end": ["refused", "end"]}
        if outcome not in rest_outcomes:
            sys.exit(f"byte {byte:02X}, rest: unknown outcome {outcome}")
        first = rest_outcomes[outcome]
    elif outcome == "blank":
        if column != "alone":
            sys.exit(f"byte {byte:02X}, {column}: unknown outcome {outcome}")
        first = []
    elif match := re.fullmatch(r"(-?[0-9]+),end", outcome):
        first = [match[1], "end"]
    elif re.fullmatch(r"-?[0-9]+|refused|end", outcome):
        first = [outcome]
    else:
        sys.exit(f"byte {byte:02X}, {column}: unknown outcome {outcome}")
    if "end" in first:
        return typed, calculation("addition", *first), 1
    sevens = ["7"] * (4 - sum(1 for answer in first if answer not in ("refused", "end")))
    typed += " ".join(sevens).encode() + b"\n"
    return typed, calculation("addition", *first, *sevens), None


def run_program(command, typed, limit):
    """Runs the program on the input; gives what it wrote on standard output, standard error,
    its exit status, and why it was stopped, if it was: a program that writes far more than
    expected, or does not end, is stopped."""
    deadline = time.monotonic() + SECONDS
    try:
        # Never through a shell, which would split a path with a blank.
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, bufsize=0)
    except OSError as error:
        sys.exit(f"cannot run {command[0]}: {error}")
    # The input is small enough for the pipe to hold it all before the program reads. A
    # program that leaves before reading it all is told by its output.
    try:
        process.stdin.write(typed)
        process.stdin.close()
    except BrokenPipeError:
        pass
    written = {process.stdout: b"", process.stderr: b""}
    where = {process.stdout: "", process.stderr: " on standard error"}
    stopped = ""
    with selectors.DefaultSelector() as selector:
        for stream in written:
            selector.register(stream, selectors.EVENT_READ)
        while selector.get_map() and not stopped:
            left = deadline - time.monotonic()
            events = selector.select(left) if left > 0 else []
            if not events:
                stopped = f"no end after {SECONDS} s"
            for key, _ in events:
                chunk = os.read(key.fd, 65536)
                if not chunk:
                    selector.unregister(key.fileobj)
                    continue
                written[key.fileobj] += chunk
                if len(written[key.fileobj]) > limit:
                    stopped = f"more than {limit} bytes written{where[key.fileobj]}"
    if not stopped:
        try:
            process.wait(max(deadline - time.monotonic(), 0))
        except subprocess.TimeoutExpired:
            stopped = f"no end after {SECONDS} s"
    if stopped:
        process.kill()
        process.wait()
    process.stdout.close()
    process.stderr.close()
    status = 128 - process.returncode if process.returncode < 0 else process.returncode
    return written[process.stdout], written[process.stderr], status, stopped


class Runner:
    """Runs cases through the program, which writes line_end at each line end."""

    def __init__(self, command, line_end):
        self.command = command
        self.line_end = line_end

    def written(self, text):
        """The text as the program writes it: with CR LF line ends on Windows."""
        return text.replace(b"\n", self.line_end)

    def run(self, status, cases):
        """Runs the cases in turn, each named, with the text it must write; the last one ends
        the run with the status given. Gives the report of the first case whose text differs,
        as the cases after it are read out of step; nothing if all went as written."""
        typed = b"".join(each["input"] for each in cases)
        expected = self.written(MENU + b"".join(each["text"] for each in cases))
        output, errors, actual_status, stopped = run_program(
            self.command, typed, len(expected) + 4096)
        if output == expected and errors == b"" and actual_status == status and not stopped:
            return ""
        failed, at = {"name": "the menu", "input": b"", "text": MENU}, 0
        menu = self.written(MENU)
        if output.startswith(menu):
            at = len(menu)
            # The first case whose text differs; else the last, which ends the run.
            for each in cases:
                failed = each
                text = self.written(each["text"])
                if output[at:at + len(text)] != text or each is cases[-1]:
                    break
                at += len(text)
        shown = output[at:at + len(failed["text"]) + 200]
        typed = " ".join(sessions.visible(failed["input"], b"\n").splitlines())
        report = (f"{failed['name']}\n"
                  f"  input: {typed}\n"
                  f"  expected:\n{self.indented(self.written(failed['text']))}\n"
                  f"  actual:\n{self.indented(shown)}\n")
        if errors:
            report += f"  standard error: {sessions.visible(errors, self.line_end)}\n"
        if actual_status != status:
            report += f"  exit status {actual_status}, expected {status}\n"
        if stopped:
            report += f"  stopped: {stopped}\n"
        return report

    def indented(self, data):
        """The bytes as a session file shows them, each line set in by four blanks."""
        shown = sessions.visible(data, self.line_end)
        return "".join(f"    {line}\n" for line in shown.splitlines())


def main():
    arguments = sys.argv[1:]
    windows = arguments[:1] == ["--crlf"]
    if windows:
        arguments = arguments[1:]
    if len(arguments) < 2:
        sys.exit("usage: every_byte.py [--crlf] TABLE COMMAND [ARG...]")
    table, *command = arguments
    runner = Runner(command, b"\r\n" if windows else b"\n")
    rows = read_table(table, windows)

    # A byte's cases in one run, the menu choice last: it leaves, or it ends the input at the
    # menu, whatever the byte. Before it, a case ends the run only where the input ends.
    runs = []
    for row in rows:
        cases = []
        for column in ("before", "after", "alone", "rest", "menu"):
            typed, text, ends = case(column, row["byte"], row[column])
            cases.append({
                "name": f"byte {row['byte']:02X} ({row['name']}) {WHERE[column]}: {row[column]}",
                "input": typed, "text": text})
            if ends is not None:
                runs.append((ends, cases))
                cases = []

    # Every digit at every place of a ten-digit number, leading zeros included, as far as the
    # 32-bit range goes: the number, and its negation, as Z1's parts, with 0 for Z2's.
    cases = []
    for place in range(10):
        for digit in range(10):
            number = digit * 10 ** place
            if number > 2147483647:
                break
            typed = f"{number:010d}"
            cases.append({
                "name": f"digit {digit} at place {place + 1} from the right: {typed}",
                "input": f"1\n{typed} -{typed} 0 0\n".encode(),
                "text": calculation("addition", number, -number, 0, 0)})
    cases[-1]["input"] += b"3\n"
    runs.append((0, cases))

    # First, the program as a whole: its menu, and its leaving at the end of the input.
    start = runner.run(0, [{"name": "the menu, then the end of the input", "input": b"",
                            "text": b""}])
    sys.stdout.reconfigure(encoding="utf-8")
    if start:
        print(start, end="")
        return 1

    # Their reports come in the order of the runs.
    with concurrent.futures.ThreadPoolExecutor(AT_ONCE) as pool:
        failed = [report for report in pool.map(lambda run: runner.run(*run), runs) if report]
    for report in failed[:REPORTED]:
        print(report, end="")
    if len(failed) > REPORTED:
        print(f"and {len(failed) - REPORTED} more cases that went otherwise")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
