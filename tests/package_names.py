"""The Debian packages that the project names are those of its lists, apt/*, which the scripts
install. Two checks, one test each:

lists: the packages that a document shows (on a command line of apt or apt-get, a Depends line)
  are whole lists, one or several, and nothing else; and each command shows the lists that its
  reader needs, which SHOWN gives. A package added to a list and not to the document, or the
  reverse, fails, and so does a command that loses or gains a whole list.

messages: every package that the project's messages and comments tell to install is in a list:
  a message that names a package no list holds sends a user to install what CI never tried. The
  forms read, in the files of READ:
    install the NAME package              (Debian package NAME)
    the Debian packages NAME NAME
  and, out of comments, where a message is written:
    the NAME package                      install NAME
  A NAME may be a CMake variable, ${VAR} or ${${...}_SUFFIX}: it stands for every value that a
  set() or list(APPEND) of those files gives VAR (or a variable ending with _SUFFIX). Any other
  variable or expansion (a shell's) is a fault, but after a bare "install", where it may be no
  package (install $(^Name)): this test cannot tell what it names.

Both read the project's own files only, named here, and never a build tree, whatever its name
or place: a distribution builds inside the sources (debhelper in obj-<triplet>, Fedora's %cmake
in redhat-linux-build), and the release's source archive has no git to tell its files.

    python3 package_names.py lists|messages SOURCE
"""

import re
import shutil
import subprocess
import sys
from pathlib import Path

# Each command that shows packages, by its document and its place among that document's
# commands, and the lists it shows whole.
SHOWN = {
    ("README.md", 1): {"build"},                    # what builds and starts the program
    ("README.md", 2): {"desktop", "tests"},         # the whole suite's tools
    ("CONTRIBUTING.md", 1): {"build", "tests"},     # an autopkgtest's Depends: no desktop-launch
    ("CONTRIBUTING.md", 2): {"bench"},              # bench/run's tools, beside what builds
    ("RELEASING.md", 1): {"release-host"},          # the machine that makes a release
}

# The files whose messages are read: the project's code, at its top and in its folders. The
# other entries at the top hold no message: the lists themselves, the documents (*.md, which
# "lists" reads), the licence and the tools' settings, and a distribution's own packaging
# (Debian's, which a packager's git checkout tracks beside the sources). Where the sources are a
# git checkout, every entry that git tracks at the top must be in one or the other.
READ = {"CMakeLists.txt", "CMakePresets.json", ".ci", "bench", "cmake", "doc", "fuzz",
        "packaging", "src", "tests", "web"}
NOT_READ = {"apt", "LICENSE", ".clang-format", ".clang-tidy", ".editorconfig", ".gitattributes",
            ".gitignore", "debian"}
# Neither are the session files, pictures, nor this file, whose examples are no message.
NOT_MESSAGES = re.compile(r"\.(md|session|ico|png|svg)$|^tests/sessions/|^tests/package_names\.py$")

NAME = re.compile(r"[a-z0-9][a-z0-9.+:-]*")


def read_lists(source):
    """Each list of apt/ and its packages, one a line, after any comment."""
    lists = {}
    for path in sorted((source / "apt").iterdir()):
        lines = path.read_text(encoding="utf-8").splitlines()
        lists[path.name] = [word for line in lines for word in line.split("#")[0].split()]
        if not lists[path.name]:
            sys.exit(f"{path} names no package")
    if not lists:
        sys.exit(f"{source}/apt holds no list: is {source} the project's folder?")
    return lists


def check_lists(source, lists, faults):
    found = set()
    for document in sorted(source.glob("*.md")):
        ordinal = 0
        shown = ""
        continued = False
        for number, line in enumerate(document.read_text(encoding="utf-8").splitlines(), 1):
            if continued:
                shown += " " + line
            elif match := re.search(r"apt(-get)? install (.*)", line):
                shown, at = match[2], number
            elif match := re.match(r" *Depends: (.*)", line):
                shown, at = match[1], number
            else:
                continue
            # A command goes on after a backslash at the end of its line; in running text, it
            # ends where its backticks do.
            continued = shown.endswith("\\")
            if continued:
                shown = shown[:-1]
                continue
            shown = shown.split("`")[0]
            # Options, files (a downloaded package) and the program's own package are no list.
            packages = [word for word in re.findall(r"[^ ,]+", shown)
                        if not re.search(r"^-|/|<|\$|^calculatrice$", word)]
            if not packages:
                continue
            ordinal += 1
            # The lists that the document shows whole; every package it shows must be in one.
            whole = {name for name, listed in lists.items() if set(listed) <= set(packages)}
            covered = {package for name in whole for package in lists[name]}
            strays = [package for package in packages if package not in covered]
            place = f"{document}:{at}"
            if strays:
                faults.append(f"{place}: shows {' '.join(packages)}\n"
                              f"  where {' '.join(strays)} belong to no list of apt/ that it "
                              f"shows whole")
            command = (document.name, ordinal)
            found.add(command)
            if SHOWN.get(command) != whole:
                shows = " ".join(sorted(whole)) or "none"
                wanted = " ".join(sorted(SHOWN.get(command, ()))) or "no such command"
                faults.append(f"{place}: shows the lists {shows}, where the table SHOWN of "
                              f"package_names.py has {wanted}")
    for command in SHOWN.keys() - found:
        faults.append(f"{command[0]} has no command number {command[1]}, which the table SHOWN "
                      f"of package_names.py gives the lists {' '.join(sorted(SHOWN[command]))}")
    if not found:
        faults.append("no document shows a list of packages: is the reading of them broken?")
    return f"{len(found)} commands of the documents show lists of apt/"


def project_files(source, faults):
    """The files of READ, as paths relative to the project's folder: in a git checkout, those
    that git tracks; in the source archive, and in a checkout where git is not installed (a
    system built to try the README's commands has none), every file there but what running the
    tests and the page's tools leave in the folders (Python's bytecode, Node.js's modules)."""
    if not (source / ".git").exists() or not shutil.which("git"):
        files = []
        for top in sorted(READ):
            path = source / top
            files += [path] if path.is_file() else sorted(
                p for p in path.rglob("*") if p.is_file()
                and not {"__pycache__", "node_modules"} & set(p.relative_to(path).parts))
        return [path.relative_to(source).as_posix() for path in files]
    # A checkout whose files an installed git cannot tell would go unchecked: that is a fault,
    # not a skip.
    command = ["git", "-C", str(source), "ls-files", "-z"]
    try:
        tracked = subprocess.run(command, capture_output=True)
    except OSError as error:
        sys.exit(f"{source} is a git checkout, and {' '.join(command)} cannot run: "
                 f"{error.strerror}")
    if tracked.returncode != 0:
        sys.exit(f"{source} is a git checkout, and {' '.join(command)} failed with status "
                 f"{tracked.returncode}: {tracked.stderr.decode(errors='replace').strip()}")
    names = sorted(name for name in tracked.stdout.decode().split("\0") if name)
    for top in sorted({name.split("/")[0] for name in names} - READ - NOT_READ):
        if not top.endswith(".md"):
            faults.append(f"{top}: git tracks it, and package_names.py names it neither in "
                          f"READ nor in NOT_READ")
    # A tracked file deleted from the checkout, not yet committed, has nothing to read.
    return [name for name in names if name.split("/")[0] in READ and (source / name).is_file()]


def check_messages(source, lists, faults):
    listed = {package for packages in lists.values() for package in packages}
    files = [name for name in project_files(source, faults) if not NOT_MESSAGES.search(name)]
    texts = {name: (source / name).read_bytes().decode("utf-8", "replace").splitlines()
             for name in files}

    # What each CMake variable may hold, from every set() and list(APPEND) on one line; a quoted
    # value is one, a sentence rather than a name.
    values = {}
    for lines in texts.values():
        for line in lines:
            if match := re.search(r"(set|list)\((APPEND )?([A-Za-z_]+) ([^)]*)\)", line):
                values.setdefault(match[3], []).extend(re.findall(r'"[^"]*"|[^ \t"]+', match[4]))

    def names_of(word):
        """The names that a word of a message stands for, or None if it cannot be read."""
        if match := re.fullmatch(r"\$\{\$\{[^}]*\}([A-Za-z_]+)\}", word):
            variables = [variable for variable in values if variable.endswith(match[1])]
            if not variables:
                return None
            names = [value for variable in variables for value in values[variable]]
        elif (match := re.fullmatch(r"\$\{([A-Za-z_]+)\}", word)) and match[1] in values:
            names = values[match[1]]
        elif "$" in word:
            return None
        else:
            names = [word]
        # What a variable holds besides names (a sentence, an option) is no package.
        return [name for name in names if NAME.fullmatch(name)]

    checked = set()
    for name, lines in texts.items():
        for line in lines:
            words = []
            bare = []
            if re.match(r"[ \t]*#", line):
                form = r"install the ([^ \"'`]+) package(?:[^s]|$)"
            else:
                form = r"the ([^ \"'`]+) package(?:[^s]|$)"
                bare = re.findall(r"(?:^|[^-A-Za-z])install ([^ ,;:\"'`()]+)", line)
                bare = [word for word in bare if word not in ("the", "a", "an", "it", "them", "what")]
            words += re.findall(form, line)
            # The names of "(Debian package NAME)" and "the Debian packages NAME...", up to what
            # ends the phrase.
            for phrase in re.findall(r"(?:\(|the )Debian packages? ([^\"')]+)", line):
                for word in re.findall(r"[^ ,]+", phrase.replace("}${", "} ${")):
                    if word in ("and", "or"):
                        continue
                    if not (NAME.fullmatch(word) or word.startswith("${")):
                        break
                    words.append(word)
            for word in words + bare:
                names = names_of(word)
                if names is None and word in bare:
                    continue
                if names is None:
                    faults.append(f"{name}: names a package through {word}, which this test "
                                  f"cannot read (write the name): {line}")
                    continue
                checked.update(names)
                faults.extend(f"{name}: names {package}, in no list of apt/: {line}"
                              for package in names if package not in listed)
    if not checked:
        faults.append("no message names a package: is the reading of them broken?")
    return f"the packages that messages name are in the lists of apt/: {' '.join(sorted(checked))}"


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("lists", "messages"):
        sys.exit("usage: package_names.py lists|messages SOURCE")
    check, source = sys.argv[1], Path(sys.argv[2])
    sys.stdout.reconfigure(encoding="utf-8", errors="backslashreplace")
    lists = read_lists(source)
    faults = []
    if check == "lists":
        summary = check_lists(source, lists, faults)
        heading = "the documents show other packages than the lists of apt/"
    else:
        summary = check_messages(source, lists, faults)
        heading = "messages name packages that the lists of apt/ do not hold"
    if faults:
        print(heading + ":\n" + "\n".join(faults))
        sys.exit(1)
    print(summary)


if __name__ == "__main__":
    main()
