"""Checks that the Windows program imports no DLL beyond the operating system's own, so that it
runs on a fresh Windows with nothing beside it.

    python3 check_imports.py OBJDUMP PROGRAM       (OBJDUMP: x86_64-w64-mingw32-objdump)
"""

import re
import subprocess
import sys

SYSTEM = re.compile(r"(kernel32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\.dll", re.IGNORECASE)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_imports.py OBJDUMP PROGRAM")
    objdump, program = sys.argv[1:]
    run = subprocess.run([objdump, "-p", program], stdout=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f"{objdump} -p {program} failed ({run.returncode})")
    imports = re.findall(r"DLL Name: (.+)", run.stdout)
    if not imports:
        sys.exit(f"no import table found in {program}")
    for dll in imports:
        print(f"imports {dll}")
    foreign = [dll for dll in imports if not SYSTEM.fullmatch(dll)]
    if foreign:
        sys.exit(f"imports DLLs that a fresh Windows lacks: {', '.join(foreign)}")


if __name__ == "__main__":
    main()
