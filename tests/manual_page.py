"""Formats the manual page as man shows it, in UTF-8, with one formatter: groff, every warning
on, reading the page through preconv as man-db has it do; or mandoc, which reads UTF-8 itself,
and whose lint must find nothing at warning level. The page is laid out at 80 columns, where
man sets lines 78 characters long (man-db 2.13, 79: the narrower one is checked), and at a
narrow and a wide terminal's width.

A fault is a warning; a word broken across two lines; a line longer than 78 characters at 80
columns, literal blocks included; two spaces between words in running text, as after a
sentence or in the gaps of a justified line (literal blocks aside, and the blanks that take a
tagged paragraph's text to its column). In running text, the blank that French sets before
: ; ! and ? must be the fixed one ("\\ "), which neither stretches nor lets the sign start a line.
A text of the program or a command, which a reader may copy (quoted between guillemets, in a
literal block, or in bold), must show no no-break space but those right inside the guillemets:
mandoc writes "\\ " and \\~ as U+00A0, which a shell or a search takes for another character.

    python3 manual_page.py groff|mandoc FORMATTER_PROGRAM PAGE
"""

import re
import subprocess
import sys

import sessions

WIDTHS = (60, 78, 120)
# In the source: "\ ", \~ and \0, each a blank that no line breaks at.
NO_BREAK = r"\\[ ~0]"
# In UTF-8, groff writes a hyphen as U+2010 and \- as a minus sign, U+2212; mandoc writes both as
# "-", and a fixed blank as U+00A0. Compared with the source, all three read as what is typed.
HYPHEN = "\u2010"
MINUS = "\u2212"
FIXED_BLANK = "\u00a0"


def read_source(text, faults):
    """The page's title, its literal blocks' lines and its tags, as the text they show; the
    fixed blanks are checked here, in the source."""
    for quoted in re.findall(r"«\\ ([^«»]*)\\ »", text):
        if re.search(NO_BREAK, quoted):
            faults.append(f"a no-break space inside a quoted text: «\\ {quoted}\\ »")
    title = None
    shown_literally = set()
    tags = []
    literal = False
    tag_follows = False
    for line in text.split("\n"):
        if match := re.match(r"\.TH ([^ ]+) ([^ ]+)", line):
            # The header and the footer, spread over the line's width, begin and end with it.
            title = f"{match[1]}({match[2]})"
            continue
        if line.startswith(".nf"):
            literal = True
            continue
        if line.startswith(".fi"):
            literal = False
            continue
        if line.startswith(".TP"):
            tag_follows = True
            continue
        if not literal and re.search(r"([^\\] |\\~)[:;!?]", line):
            faults.append(f'a blank before a sign that is not the fixed "\\ ": {line}')
        bold = rf"^\.(B|BR|RB) .*{NO_BREAK}|\\fB([^\\]|\\[^f])*{NO_BREAK}"
        if (literal and re.search(NO_BREAK, line)) or re.search(bold, line):
            faults.append(f"a no-break space in a literal block or a bold text: {line}")
        if literal or tag_follows:
            shown = sessions.man_text(re.sub(r"^\.[BIR]+ ", "", line).replace('"', "")).lstrip(" ")
            if literal:
                shown_literally.add(shown)
            else:
                tags.append(shown)
        if not line.startswith(".PD"):
            tag_follows = False
    return title, shown_literally, tags


def lay_out(formatter, program, page, width):
    """The page as the formatter lays it out at that width, and what it says besides."""
    if formatter == "mandoc":
        command = [program, "-T", "utf8", "-O", f"width={width}", page]
    else:
        command = [program, "-man", "-k", "-Tutf8", "-ww", f"-rLL={width}n", f"-rLT={width}n",
                   "-P-cbou", page]
    run = subprocess.run(command, capture_output=True)
    text = run.stdout.decode("utf-8", "replace")
    # mandoc sets bold and underlined characters by overstriking them: the first of the two goes.
    text = re.sub(".\x08", "", text, flags=re.DOTALL)
    return text, run.returncode, run.stderr.decode("utf-8", "replace")


def check_layout(text, width, title, shown_literally, tags, faults):
    def fault(what):
        faults.append(f"at {width} columns, {what}")

    for quote in re.findall(r"«[ \u00a0]([^«»]*)[ \u00a0]»", text):
        if FIXED_BLANK in quote:
            fault(f"a no-break space inside «{quote}»")
    for line in text.split("\n"):
        if width == 78 and len(line) > width:
            fault(f"a line is {len(line)} wide: {line}")
        if re.search(f"[^ ][{HYPHEN}-]$", line):
            fault(f"a word is broken: {line}")
        prose = line.replace(FIXED_BLANK, " ").replace(MINUS, "-").replace(HYPHEN, "-")
        prose = prose.lstrip(" ")
        if prose in shown_literally:
            if FIXED_BLANK in line:
                fault(f"a no-break space in a literal line: {line}")
            continue
        if prose.startswith(title) or prose.endswith(title):
            continue
        for tag in tags:
            if prose.startswith(tag + "  "):
                prose = prose[len(tag):].lstrip(" ")
                break
        if re.search(r"[.!?]  +[^ ]", prose):
            fault(f"two spaces after a sentence: {line}")
        elif re.search(r"[^ ]  +[^ ]", prose):
            fault(f"two spaces between words: {line}")


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("groff", "mandoc"):
        sys.exit("usage: manual_page.py groff|mandoc FORMATTER_PROGRAM PAGE")
    formatter, program, page = sys.argv[1:]
    sys.stdout.reconfigure(encoding="utf-8", errors="backslashreplace")
    with open(page, encoding="utf-8") as file:
        source = file.read()
    faults = []
    title, shown_literally, tags = read_source(source, faults)
    if title is None:
        sys.exit(f"{page}: no .TH line, which names the page")
    if formatter == "mandoc":
        lint = subprocess.run([program, "-T", "lint", "-W", "warning", page],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if lint.returncode != 0 or lint.stdout:
            faults.append("mandoc's lint says:\n" + lint.stdout.decode("utf-8", "replace"))
    for width in WIDTHS:
        text, status, warnings = lay_out(formatter, program, page, width)
        if status != 0 or warnings:
            faults.append(f"at {width} columns, {formatter} says:\n{warnings}")
        check_layout(text, width, title, shown_literally, tags, faults)
    if faults:
        print(f"faults in the manual page under {formatter}:\n  {page}")
        print("\n".join(fault.rstrip("\n") for fault in faults))
        sys.exit(1)


if __name__ == "__main__":
    main()
