"""Reads the suite's session files and the literal blocks of the documents.

It is the one reader of both for every test that reads them, the session runner
(run_session.py) and the fuzzing's seeds (fuzz/run) among them, so that a session file or a
document means one thing to all. CONTRIBUTING.md ("Session files") describes the form of a
session file:

    # A title: the first comment line names the case when it fails.
    status: 0
    input:
    3$
    output:
    MENU$
    ...

Cases are separated by an empty line. "$" stands for the line end; only a block's last line
may go without it, and then it has no line end at all. In a block, <CR>, <VT> and <FF> stand for
a carriage return, a vertical tab and a form feed, and <xHH> for the byte of hexadecimal value
HH, upper case. The blocks are bytes: a file's own bytes, a carriage return before a line feed
included, are kept as they are.
"""

import dataclasses
import re
from pathlib import Path

# How a case gives the program its standard input: "file", a file that holds the input, or a
# standard input that cannot be read (run_session.py makes each of these).
STANDARD_INPUTS = ("closed", "directory", "fails-after-input", "non-blocking")
# The program's own session files, where the tests that restate no dialogue read it.
SESSIONS = Path(__file__).resolve().parent / "sessions"


class SessionError(Exception):
    """A malformed session file, told as a compiler tells an error: path:line: problem, then
    the line itself."""

    def __init__(self, path, line, problem, text=None):
        message = f"{path}:{line}: {problem}" if line is not None else f"{path}: {problem}"
        if text is not None:
            message += "\n  " + text.decode("utf-8", "replace")
        super().__init__(message)


@dataclasses.dataclass
class Case:
    """One case of a session file."""

    path: str  # the file it is in
    line: int  # the number of its first line in the file
    title: str  # its first comment line, without "# "; "" if it has none
    status: int  # the exit status the program must end with
    standard_input: str  # "file", or one of STANDARD_INPUTS
    output_full: bool  # standard output is a full device
    errors_merged: bool  # standard error goes where standard output goes, as with 2>&1
    input: bytes  # what the program reads
    output: bytes  # what it must write on standard output (and on standard error, if merged)
    errors: bytes  # what it must write on standard error


def _document_lines(path):
    """Each line of a document as its reader sees it, with whether a literal block ends there.

    Gives a list of (shown, closes): shown is the line's text in its block, or None for a line
    outside the blocks and for a fence or a request; closes is true on the line that ends a
    block (a fence, ".fi", or the line after a display).
    """
    with open(path, encoding="utf-8") as file:
        text = file.read()
    text = text.removeprefix("\ufeff")
    markdown = path.endswith(".md")
    plain_text = path.endswith(".txt")
    lines = []
    inside = False
    # The file's lines, and an empty one after a last line end: it closes a display that
    # reaches the end of a plain text file.
    for current in (text + "\n").split("\n")[:-1]:
        shown = None
        closes = False
        if markdown:
            if current.startswith("```"):
                closes = inside
                inside = not inside
            elif inside:
                shown = current
        elif plain_text:
            if current.startswith("    "):
                shown = current[4:]
                inside = True
            elif inside:
                inside = False
                closes = True
        elif current == ".nf":
            inside = True
        elif inside and current == ".fi":
            inside = False
            closes = True
        elif inside:
            # In a manual page, a font request (.B, .I, .BR...) is read as the text it sets; any
            # other request is left out.
            request = re.fullmatch(r"\.[BIR]+ (.*)", current)
            if not current.startswith("."):
                shown = current
            elif request:
                shown = request.group(1).replace('" "', " ").replace('"', "")
            if shown is not None:
                shown = man_text(shown)
        lines.append((shown, closes))
    return lines


def man_text(text):
    """A manual page's text as the page shows it: its escapes read, its font changes gone, and
    a horizontal move (\\h'1n', which the page sets between words) a blank."""
    text = re.sub(r"\\h'[^']*'", " ", text)
    # \e last, so that the backslash it gives starts no other escape.
    for escape, text_set in (("\\-", "-"), ("\\(aq", "'"), ("\\(dq", '"'), ("\\ ", " "),
                             ("\\&", ""), ("\\fB", ""), ("\\fI", ""), ("\\fR", ""),
                             ("\\fP", ""), ("\\e", "\\")):
        text = text.replace(escape, text_set)
    return text


def document_blocks(path):
    """The literal blocks of a document, as its reader sees them: fenced blocks in Markdown;
    between .nf and .fi in a manual page; in a plain text file, the displays indented by four
    blanks, without those blanks. Each block's text ends with "\n" after each line; a block
    still open at the end of the document is none."""
    blocks = []
    block = ""
    for shown, closes in _document_lines(path):
        if shown is not None:
            block += shown + "\n"
        if closes:
            blocks.append(block)
            block = ""
    return blocks


def read_cases(path, line_end=b"\n"):
    """The cases of a session file, or of a Markdown document, whose fenced blocks are cases.

    Each "$" of a block gives line_end: b"\r\n" for the Windows program. Raises SessionError on
    a malformed file.
    """
    if path.endswith(".md"):
        lines = [(shown or "").encode() for shown, _ in _document_lines(path)]
    else:
        with open(path, "rb") as file:
            lines = file.read().split(b"\n")
    cases = []
    start = None
    for number, line in enumerate(lines + [b""], start=1):
        if line and start is None:
            start = number
        elif not line and start is not None:
            cases.append(_read_case(path, start, lines[start - 1:number - 1], line_end))
            start = None
    if not cases:
        raise SessionError(path, 1, "no case in the file")
    return cases


HEADER_LINES = ('"# comment", "status: N", "standard input: KIND", "standard output: full" or '
                '"standard error: merged"')
# What a block's line may hold besides its bytes: the bytes that are not written as themselves.
ESCAPE = re.compile(rb"<CR>|<VT>|<FF>|<x([0-9A-F]{2})>")
ESCAPED = {b"<CR>": b"\r", b"<VT>": b"\v", b"<FF>": b"\f"}


def _read_case(path, first, lines, line_end):
    """One case: its lines, without their line ends, the first of them on line first."""
    case = Case(path, first, "", None, "file", False, False, b"", b"", b"")
    block = None  # the block whose lines come: "input", "output", "errors", or none yet
    open_line = None  # the number of the block's line without "$", which must be its last
    for index, current in enumerate(lines):
        number = first + index
        if block is None:
            if current.startswith(b"#"):
                if index == 0 and current.startswith(b"# "):
                    case.title = current[2:].decode("utf-8", "replace")
            elif re.fullmatch(rb"status: [0-9]+", current):
                case.status = int(current[len(b"status: "):])
            elif (current.startswith(b"standard input: ")
                    and current[len(b"standard input: "):].decode() in STANDARD_INPUTS):
                case.standard_input = current[len(b"standard input: "):].decode()
            elif current == b"standard output: full":
                case.output_full = True
            elif current == b"standard error: merged":
                case.errors_merged = True
            elif current == b"input:":
                block = "input"
            else:
                raise SessionError(path, number,
                                   f'before "input:", a line that is not {HEADER_LINES}', current)
        elif block == "input" and current == b"output:":
            block = "output"
            open_line = None
        elif block == "input" and current == b"errors:":
            raise SessionError(path, number, '"errors:" comes before "output:"', current)
        elif block == "output" and current == b"errors:":
            if case.errors_merged:
                raise SessionError(path, number, 'with "standard error: merged", the messages '
                                   'are in "output:": no "errors:" block', current)
            block = "errors"
            open_line = None
        elif open_line is not None:
            open_text = lines[open_line - first]
            # A header line that goes on to an "input:" line is the next case, run into this one.
            if (re.match(rb"#|status: |standard (input|output|error): |input:$", open_text)
                    and b"input:" in lines[index:]):
                raise SessionError(path, open_line, "a new case starts here, without the empty "
                                   "line that must come before it", open_text)
            raise SessionError(path, open_line, 'only the last line of a block may go without "$"',
                               open_text)
        else:
            if current.endswith(b"$"):
                text, end = current[:-1], line_end
            else:
                text, end = current, b""
                open_line = number
            data = ESCAPE.sub(lambda m: ESCAPED.get(m[0]) or bytes([int(m[1], 16)]), text) + end
            setattr(case, block, getattr(case, block) + data)
    if block in (None, "input"):
        raise SessionError(path, first, 'a case needs an "input:" line, then an "output:" line',
                           lines[0])
    if case.status is None:
        raise SessionError(path, first, 'a case without a "status: N" line', lines[0])
    if case.output_full and (case.errors_merged or case.output):
        raise SessionError(path, first, 'with "standard output: full", nothing reaches the '
                           'output: an empty "output:" block, and no "standard error: merged"',
                           lines[0])
    return case


def visible(data, line_end):
    """Bytes shown as a session file writes them: "$" and a new line for each line end (line_end,
    b"\n" or b"\r\n"); <CR>, <VT>, <FF> and <xHH> for the other bytes that are not printable
    text (a tab is <x09>, NUL <x00>); <LF> and a new line for a bare line feed where CR LF is
    expected, so that a wrong line end never looks right. UTF-8 text shows as itself."""
    shown = []
    position = 0
    while position < len(data):
        if data.startswith(line_end, position):
            shown.append("$\n")
            position += len(line_end)
            continue
        # A UTF-8 character is 1 to 4 bytes: the one that starts here, if it is printable.
        for length in (1, 2, 3, 4):
            try:
                character = data[position:position + length].decode("utf-8")
            except UnicodeDecodeError:
                continue
            if character.isprintable():
                shown.append(character)
                position += length
                break
        else:
            byte = data[position]
            shown.append({0x0A: "<LF>\n", 0x0D: "<CR>", 0x0B: "<VT>", 0x0C: "<FF>"}.get(
                byte, f"<x{byte:02X}>"))
            position += 1
    return "".join(shown)


def _case_typed(name, typed):
    """The case of the program's session file name whose input is typed."""
    path = str(SESSIONS / f"{name}.session")
    for case in read_cases(path):
        if case.input == typed:
            return case
    shown = " ".join(visible(typed, b"\n").splitlines())
    raise SessionError(path, None, f'no case with the input "{shown}", which '
                       "sessions.dialogue_texts() reads the dialogue's texts from")


def dialogue_texts():
    """The menu and the message for a refused answer, as the program's own session files give
    them: bytes, each line ended by LF. The menu is what the program writes when the input ends
    at the first choice, which leaves at once. The message is read from a letter alone as Z1's
    real part: the message comes, then the question again, then the input ends. Raises
    SessionError where the files no longer hold them so."""
    menu = _case_typed("leave-at-end-of-input", b"").output
    refusing = _case_typed("refused-word-at-end-of-input", b"2\nx")
    before = menu + b"Entrez Z1\n a = "
    after = b" a = \n"
    message = refusing.output[len(before):-len(after)]
    if (not refusing.output.startswith(before) or not refusing.output.endswith(after)
            or not message.endswith(b"\n") or message.count(b"\n") != 1):
        raise SessionError(refusing.path, refusing.line,
                           f'the case "{refusing.title}" no longer writes the menu, Entrez Z1, '
                           "the prompt, the message on one line, then the prompt again, as "
                           "sessions.dialogue_texts() reads it")
    return menu, message
