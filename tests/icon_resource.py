"""Checks that a Windows program shows the project's icon: the first icon group of its resources,
the one Explorer and the taskbar show, must be the icon file, every size of it.

    python3 icon_resource.py WRESTOOL PROGRAM ICON
"""

import re
import subprocess
import sys


def output(*command):
    run = subprocess.run(command, stdout=subprocess.PIPE)
    if run.returncode != 0:
        sys.exit(f"{' '.join(command)} failed")
    return run.stdout


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: icon_resource.py WRESTOOL PROGRAM ICON")
    wrestool, program, icon = sys.argv[1:]
    # wrestool lists the resources in the order of the program's resource directory, Windows'
    # order.
    first = re.search(rb"--name=(\S+)", output(wrestool, "--list", "--type=group_icon", program))
    if not first:
        sys.exit(f"{program} carries no icon")
    first = first[1].decode()
    # wrestool rebuilds an icon file from the group and its images, and ends it with NULs of its
    # own.
    carried = output(wrestool, "--extract", "--type=group_icon", f"--name={first}", program)
    with open(icon, "rb") as file:
        expected = file.read()
    if not carried.startswith(expected) or carried[len(expected):].strip(b"\0"):
        sys.exit(f"the first icon of {program}, {first}, is not {icon}")


if __name__ == "__main__":
    main()
