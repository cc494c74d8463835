#!/usr/bin/env bash
# Runs the program as a desktop's applications menu runs it: the tree is installed into WORK,
# and GLib launches the installed desktop entry (gio launch), which must open the program in a
# terminal, xterm here, on an X server of the test's own (Xvfb). The terminal logs what it
# shows; the menu must come, then 3 and Enter, typed as keys (xdotool), must end the program
# and its terminal.
#
# What the run writes stays in WORK: the home and XDG folders are there. The X server puts its
# lock and socket in /tmp, and the keymap it compiles, for the moment it reads it back, in
# /var/lib/xkb as root or /tmp otherwise: it runs in a mount namespace of its own where those
# folders are WORK's, and the clients reach it through its abstract socket, which is no file.
# In a chroot, where no mount namespace can change the propagation of a root that is no mount,
# root's X server keeps no lock and no socket file instead, and its keymap passes through
# /var/lib/xkb.
#
# Usage: desktop_launch.sh CMAKE BUILD_TREE WORK XVFB XTERM GIO XDOTOOL [CONFIGURATION]
set -euo pipefail
cmake=$1 tree=$2 work=$3 xvfb=$4 xterm=$5 gio=$6 xdotool=$7 config=${8-}

# Each wait is bounded, far beyond what a loaded machine needs, and names what never came.
limit_seconds=60

fail() {
    echo "desktop-launch: $*" >&2
    for log in install.log xvfb.log launch.log; do
        if [ -s "$work/$log" ]; then
            echo "--- $log:" >&2
            cat "$work/$log" >&2
        fi
    done
    if [ -f "$work/terminal.log" ]; then
        echo "--- what the terminal showed (cat -A):" >&2
        cat -A "$work/terminal.log" >&2
    fi
    exit 1
}

# Waits until the shell command given holds, or fails naming what did not happen.
wait_for() {
    local what=$1 condition=$2 deadline=$((SECONDS + limit_seconds))
    until eval "$condition"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "after ${limit_seconds} seconds, $what"
        sleep 0.1
    done
}

# A process has ended once it is gone or a zombie that its parent has yet to reap.
ended() {
    local state
    state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null) || true
    [ -z "$state" ] || [ "$state" = Z ]
}

xvfb_pid="" terminal_pid=""
stop() {
    if [ -n "$terminal_pid" ] && ! ended "$terminal_pid"; then
        kill "$terminal_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap stop EXIT

rm -rf "$work"
mkdir -p "$work"
"$cmake" --install "$tree" ${config:+--config "$config"} --prefix "$work/installed" \
    > "$work/install.log" 2>&1 || fail "cmake --install $tree failed"
entry=$work/installed/share/applications/calculatrice.desktop
[ -f "$entry" ] || fail "cmake --install puts no desktop entry at $entry"

# A session of the test's own, whose data folders hold the installed entry and nothing else.
unset DISPLAY WAYLAND_DISPLAY XDG_CONFIG_DIRS
export HOME=$work/home
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_DIRS=$work/installed/share
export TMPDIR=$work/tmp XAUTHORITY=$work/Xauthority
# GLib announces each launch on the session bus, and without an address it would start a bus
# of its own (dbus-launch): an address where no bus listens leaves it without one.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TMPDIR" \
    "$work/x-tmp" "$work/x-keymaps"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# GLib runs the first terminal of its list that PATH finds, and the entry names the program's
# command alone: the launch's PATH holds the installed program and xterm, and nothing else.
mkdir "$work/terminal"
ln -s "$xterm" "$work/terminal/xterm"
launch_path=$work/installed/bin:$work/terminal

# xterm logs what it shows, and stays out of the system's login records.
cat > "$work/xterm.resources" <<EOF
*logging: true
*logFile: $work/terminal.log
*utmpInhibit: true
EOF
export XENVIRONMENT=$work/xterm.resources

# Root may make a mount namespace; another user, or root in a container that withholds the
# right, one inside a user namespace of its own, where it is root (tests/CMakeLists.txt checks
# that one of them, or root, is there).
# The keymaps' folder goes first: the build tree may lie in /tmp, which the second bind hides.
in_namespace=(sh -c '{ [ ! -d /var/lib/xkb ] || mount --bind "$2" /var/lib/xkb; } &&
    mount --bind "$1" /tmp && shift 2 && exec "$@"' \
    sh "$work/x-tmp" "$work/x-keymaps")
xvfb_options=(-displayfd 3 -nolisten tcp -nolisten unix -noreset -screen 0 1024x768x24)
if unshare --mount true 2>/dev/null; then
    xvfb_command=(unshare --mount "${in_namespace[@]}" "$xvfb")
elif unshare --user --map-root-user --mount true 2>/dev/null; then
    xvfb_command=(unshare --user --map-root-user --mount "${in_namespace[@]}" "$xvfb")
elif [ "$(id -u)" -eq 0 ]; then
    xvfb_command=("$xvfb" -nolock)
else
    fail "unshare can make no mount namespace here, and only root's X server keeps no lock file"
fi
"${xvfb_command[@]}" "${xvfb_options[@]}" 3> "$work/display" > "$work/xvfb.log" 2>&1 < /dev/null &
xvfb_pid=$!
wait_for "Xvfb gave no display number" \
    '[ -s "$work/display" ] || { ended "$xvfb_pid" && fail "Xvfb ended"; }'
DISPLAY=:$(cat "$work/display")
export DISPLAY

PATH=$launch_path "$gio" launch "$entry" > "$work/launch.log" 2>&1 < /dev/null ||
    fail "gio launch $entry failed"
wait_for "no xterm window opened" \
    'window=$("$xdotool" search --onlyvisible --classname "^xterm\$" 2>/dev/null)'
[[ $window =~ ^[0-9]+$ ]] || fail "more than one xterm window opened: $window"
terminal_pid=$("$xdotool" getwindowpid "$window") || fail "the window tells no process"
[ "$(readlink "/proc/$terminal_pid/exe")" -ef "$xterm" ] ||
    fail "the window is not xterm's: $(readlink "/proc/$terminal_pid/exe")"
# xterm's one child, once it has left xterm's code for the program's.
runs_the_program() {
    program_pid=$(cat "/proc/$terminal_pid/task/$terminal_pid/children" 2>/dev/null) || true
    program_pid=${program_pid% }
    [ -n "$program_pid" ] &&
        [ "/proc/$program_pid/exe" -ef "$work/installed/bin/calculatrice" ]
}
wait_for "xterm has not run the installed program" runs_the_program

# The terminal ends each line the program writes with CR LF, as its line discipline does.
menu=$'MENU\r\n1-Addition de deux nombres complexes\r\n'
menu+=$'2-Soustraction de deux nombres complexes\r\n3-SORTIR\r\n'
wait_for "the terminal does not show the menu alone" \
    'cmp -s "$work/terminal.log" <(printf %s "$menu")'

# The keys go where the keyboard's focus is: without a window manager, nothing gives it.
"$xdotool" windowfocus --sync "$window" || fail "xterm's window took no focus"
"$xdotool" type 3 || fail "xdotool typed no 3"
"$xdotool" key Return || fail "xdotool typed no Enter"
wait_for "the program has not ended" 'ended "$program_pid"'
wait_for "the terminal has not ended" 'ended "$terminal_pid"'
cmp -s "$work/terminal.log" <(printf '%s3\r\n' "$menu") ||
    fail "the terminal showed other than the menu and the 3 typed"
echo "desktop-launch: the installed entry opened the program in xterm, and 3 ended both"
