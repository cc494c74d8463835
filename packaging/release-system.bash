# The release's system, for packaging/release and packaging/check-reproducible, which source
# this file from the checkout's top: mmdebstrap builds a clean, minimal Debian 12 system in the
# build tree, from the Debian archive that this machine's apt sources name (bookworm,
# bookworm-updates and, where the sources name it, bookworm-security), with the packages of the
# apt/ lists it is given and nothing they recommend; a clone of the commit lies in
# /root/calculatrice there, and the commands it is given run in the system through
# packaging/in-system. The system goes at the end, whatever stopped the run.
#
# The caller has set -Eeuo pipefail and a function fail that says what failed and exits.

# The lists of apt/ whose packages make the release's system; packaging/check-reproducible adds
# its own.
release_system_lists=(build tests release)

# What this machine lacks to make the system, one line each, before anything is built.
release_system_lacks() {
    command -v mmdebstrap >/dev/null || echo "mmdebstrap: install the mmdebstrap package"
    if [ "$(id -u)" != 0 ]; then
        # mmdebstrap's unshare mode maps the user's subordinate ids.
        command -v newuidmap >/dev/null ||
            echo "newuidmap, for a user namespace: install the uidmap package, or run this as root"
        local user
        user=$(id -un)
        for ids in /etc/subuid /etc/subgid; do
            [ -r $ids ] && grep "^$user:" $ids >/dev/null ||
                echo "$user's line in $ids, for a user namespace (adduser writes it)," \
                    "or run this as root"
        done
    fi
}

# release_system NAME LIST... -- COMMAND...
# Makes the system in build/NAME-system with the packages of the apt/ LISTs, and runs each
# COMMAND there in turn as a hook of mmdebstrap's, run by sh: the system's root is "$1", and
# "$in_system" ROOT COMMAND runs a command in it, where RELEASE_COMMIT is the commit. What the
# commands leave in the system's /root/out comes out to build/NAME-out when they all succeed,
# for the caller to take before it exits, when that folder goes too.
release_system() {
    local name=$1 list packages=()
    shift
    while [ "$1" != -- ]; do
        list=$(sed 's/#.*//' "apt/$1")
        packages+=($list)
        shift
    done
    shift

    local changes
    changes=$(git status --porcelain --untracked-files=no)
    [ -z "$changes" ] || fail "the system gets the commit, and these files differ from it:
$changes"
    RELEASE_COMMIT=$(git rev-parse HEAD)
    export RELEASE_COMMIT

    local mode=unshare
    if [ "$(id -u)" = 0 ]; then
        mode=root
    fi
    # apt-get reads all its lines: it fails when its reader leaves before it has written them.
    local archives archive security
    archives=$(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian')
    archive=${archives%%$'\n'*}
    archives=$(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian-Security')
    security=${archives%%$'\n'*}
    [ -n "$archive" ] || fail "this machine's apt sources name no Debian archive"
    local sources=("deb $archive bookworm main" "deb $archive bookworm-updates main")
    if [ -n "$security" ]; then
        sources+=("deb $security bookworm-security main")
    fi

    # mmdebstrap makes the system in TMPDIR and removes it at the end: here, a folder of the
    # build tree, reached through a link in a private folder, since a path with a blank does not
    # serve. In unshare mode, the system's root is another user of this machine (the first of
    # the user's /etc/subuid range), which must reach that folder: it is open to all, and every
    # folder above it must let others through.
    release_system_folder=$PWD/build/$name-system
    release_system_bundle=build/$name.bundle
    release_system_out=build/$name-out
    rm -rf --one-file-system "$release_system_folder" "$release_system_bundle" "$release_system_out"
    mkdir -p "$release_system_folder"
    release_system_private=$(mktemp -d)
    trap 'rm -rf --one-file-system "$release_system_private" "$release_system_bundle" \
        "$release_system_folder" "$release_system_out"' EXIT
    ln -s "$release_system_folder" "$release_system_private/system"
    if [ $mode = unshare ]; then
        chmod 1777 "$release_system_folder"
        chmod 711 "$release_system_private"
        local above
        for above in "$PWD/build" "$(dirname "$release_system_private")"; do
            while [ "$above" != / ]; do
                (( 8#$(stat -c %a "$above") & 1 )) ||
                    fail "in a user namespace, the system's root must pass through $above:" \
                        "let others through it (chmod o+x), or run this as root"
                above=$(dirname "$above")
            done
        done
    fi

    # The commit goes in as a bundle, through mmdebstrap's own copies, which also serve in a
    # user namespace.
    git bundle create --quiet "$release_system_bundle" HEAD
    export in_system=$PWD/packaging/in-system
    local hooks=() command
    for command in "$@"; do
        hooks+=("--customize-hook=$command")
    done
    TMPDIR=$release_system_private/system mmdebstrap --mode="$mode" --variant=apt \
        --architectures=amd64,arm64 --aptopt='APT::Install-Recommends "false"' \
        --include="$(IFS=,; echo "${packages[*]}")" \
        --customize-hook="copy-in $release_system_bundle /root" \
        --customize-hook='"$in_system" --env RELEASE_COMMIT "$1" "
            git clone --quiet /root/'"$name"'.bundle /root/calculatrice
            mkdir /root/out
            test \"\$(git -C /root/calculatrice rev-parse HEAD)\" = \"\$RELEASE_COMMIT\""' \
        "${hooks[@]}" --customize-hook="sync-out /root/out $release_system_out" \
        bookworm /dev/null "${sources[@]}" ||
        fail "mmdebstrap failed with status $?: the system's making, or a command run in it," \
            "stopped (its account is above)"
}
