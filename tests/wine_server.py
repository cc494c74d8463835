"""Starts a persistent Wine server with its prefix ready, or stops it.

    python3 wine_server.py start|stop WINE WINESERVER PREFIX SERVER_FOLDER LOG

The server and the services that Wine starts with the prefix outlive this script. Their output
goes to LOG, shown when they fail to start: were they to inherit the test's pipes, CTest would
wait for them forever.
"""

import os
import subprocess
import sys

# A prefix is made in well under a minute, on a slow machine too; a Wine that waits on something
# (a dialog, a server that never answers) would hold the test with no word of which step waits.
STEP_SECONDS = 180


def start(wine, wineserver, prefix, server_folder, log):
    os.makedirs(prefix, exist_ok=True)
    os.makedirs(server_folder, exist_ok=True)
    os.chmod(server_folder, 0o700)
    # Debian's Wine puts its server's folder where the prefix's file "wineserver", readable by
    # its owner only, says: a name it reads under $TMPDIR, which the tests leave unset, so under
    # /tmp. A name that climbs out of /tmp puts it in the build tree. Other builds of Wine use
    # /tmp/.wine-<user> whatever the file says.
    name_file = os.path.join(prefix, "wineserver")
    if os.path.lexists(name_file):
        os.remove(name_file)
    with open(name_file, "w") as file:
        file.write(os.path.relpath(os.path.abspath(server_folder), os.path.realpath("/tmp")))
    os.chmod(name_file, 0o400)
    # Creating the prefix takes a while and writes notices: done here, once, it leaves the tests
    # a quiet, ready Wine.
    with open(log, "wb") as output:
        for step in ([wineserver, "--persistent"], [wine, "wineboot", "--init"]):
            try:
                status = subprocess.run(step, stdin=subprocess.DEVNULL, stdout=output,
                                        stderr=output, timeout=STEP_SECONDS).returncode
            except OSError as error:
                status = error.strerror
            except subprocess.TimeoutExpired:
                status = f"still running after {STEP_SECONDS} s, stopped"
            if status != 0:
                output.flush()
                with open(log, encoding="utf-8", errors="replace") as written:
                    sys.exit(f"{' '.join(step)} failed ({status}); what Wine wrote:\n"
                             + written.read())


def main():
    if len(sys.argv) != 7 or sys.argv[1] not in ("start", "stop"):
        sys.exit("usage: wine_server.py start|stop WINE WINESERVER PREFIX SERVER_FOLDER LOG")
    action, wine, wineserver, prefix, server_folder, log = sys.argv[1:]
    os.environ["WINEPREFIX"] = prefix
    if action == "start":
        start(wine, wineserver, prefix, server_folder, log)
    else:
        # A server that is not running, or not there, has nothing to stop.
        try:
            subprocess.run([wineserver, "--kill"], stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except OSError:
            pass


if __name__ == "__main__":
    main()
