"""Reads back the version resource of a Windows program, what Explorer shows under Properties >
Details, and checks it against what the build says it must hold.

    python3 version_resource.py WRESTOOL PROGRAM VERSION NAME=VALUE...

VERSION (1.2.3) must be the file and product version numbers; each NAME=VALUE a string of the
resource.
"""

import os
import re
import struct
import subprocess
import sys


def main():
    if len(sys.argv) < 5:
        sys.exit("usage: version_resource.py WRESTOOL PROGRAM VERSION NAME=VALUE...")
    wrestool, program, version, *expected = sys.argv[1:]
    sys.stdout.reconfigure(encoding="utf-8", errors="backslashreplace")
    run = subprocess.run([wrestool, "--extract", "--raw", "--type=version", program],
                         stdout=subprocess.PIPE)
    if run.returncode != 0:
        sys.exit(f"{wrestool} found no version resource in {program}")
    resource = run.stdout
    faults = []

    # The fixed part: its signature, then the file and product versions as 16-bit numbers.
    fixed = resource.find(struct.pack("<I", 0xFEEF04BD))
    if fixed < 0:
        faults.append("no fixed version information")
    else:
        numbers = struct.unpack_from("<6I", resource, fixed)
        for what, high, low in (("file", *numbers[2:4]), ("product", *numbers[4:6])):
            found = f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"
            if found != f"{version}.0":
                faults.append(f"{what} version {found}, expected {version}.0")

    # The strings: UTF-16, each name then its value, both ended by a NUL and aligned on 32 bits.
    text = resource.decode("utf-16-le", "replace")
    for pair in expected:
        # The values are UTF-8, in any locale.
        name, _, value = os.fsencode(pair).decode("utf-8").partition("=")
        match = re.search(re.escape(name) + "\0+([^\0]*)\0", text)
        if not match:
            faults.append(f"no {name}")
        elif match[1] != value:
            faults.append(f'{name} is "{match[1]}", expected "{value}"')

    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
