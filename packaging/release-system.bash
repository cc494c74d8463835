# The release's system, for packaging/release and packaging/check-reproducible, which source
# this file from the checkout's top: mmdebstrap builds a clean, minimal Debian 12 system in the
# build tree, from the Debian archive that this machine's apt sources name (the suite, its
# updates and, where the sources name it, its security updates), with the packages of the apt/
# lists it is given and nothing they recommend; a clone of the commit lies in
# /root/calculatrice there, and the commands it is given run in the system through
# packaging/in-system. The system goes at the end, whatever stopped the run. What this machine
# needs for it is apt/release-host, whose lack system_lacks (packaging/system.bash) names.
#
# The caller has set -Eeuo pipefail and a function fail that says what failed and exits.
source "$(dirname "${BASH_SOURCE[0]}")/system.bash"

# The lists of apt/ whose packages make the release's system; packaging/check-reproducible adds
# its own. The system's nodejs is Debian's, so its npm is Debian's too (apt/npm).
release_system_lists=(build tests release web web-tests npm)

# The release's Debian: 12.
release_suite=bookworm

# The web page's terminal comes from the npm registry (packaging/page.cmake), which npm reaches
# from the system with this machine's name servers (mmdebstrap copies /etc/resolv.conf in) and
# the certificate authorities that this machine trusts, its bundle copied in as
# /root/host-certificates.crt, where it has one: a proxy's own authority may be among them.
# RELEASE_CERTIFICATES names another bundle, which must be there, to copy in instead: .ci/debian
# runs the release in a Debian 13 or unstable system with the bundle of the machine that made it.
# A command that makes packages runs "$npm_offline" first: npm ci fetches what
# web/package-lock.json names into /root/npm-cache, with the clock as it is, and every npm ci
# after it, in the release's trees, installs offline from that cache, since reprotest's second
# build runs with its clock moved, which the registry's certificates refuse.
export npm_offline='mkdir /root/npm
    cp /root/calculatrice/web/package.json /root/calculatrice/web/package-lock.json /root/npm
    (cd /root/npm
        [ ! -f /root/host-certificates.crt ] || export NODE_EXTRA_CA_CERTS=/root/host-certificates.crt
        npm ci --ignore-scripts --no-audit --no-fund --no-update-notifier \
            --cache /root/npm-cache > /dev/null)
    export npm_config_cache=/root/npm-cache npm_config_offline=true'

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

    if [ -n "${RELEASE_CERTIFICATES-}" ] && [ ! -f "$RELEASE_CERTIFICATES" ]; then
        fail "RELEASE_CERTIFICATES names no file: $RELEASE_CERTIFICATES"
    fi
    export release_certificates=${RELEASE_CERTIFICATES:-/etc/ssl/certs/ca-certificates.crt}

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
    debian_archives
    local sources=("deb $debian_archive $release_suite main"
        "deb $debian_archive $release_suite-updates main")
    if [ -n "$debian_security" ]; then
        sources+=("deb $debian_security $release_suite-security main")
    fi

    # mmdebstrap makes the system in TMPDIR and removes it at the end: here, a folder of the
    # build tree, reached through system_link. In unshare mode, the system's root is another user
    # of this machine (the first of the user's /etc/subuid range), which must reach that folder:
    # it is open to all, and every folder above it must let others through.
    release_system_folder=$PWD/build/$name-system
    release_system_bundle=build/$name.bundle
    release_system_out=build/$name-out
    rm -rf --one-file-system "$release_system_folder" "$release_system_bundle" "$release_system_out"
    mkdir -p "$release_system_folder"
    system_link "$release_system_folder"
    trap 'rm -rf --one-file-system "$system_private" "$release_system_bundle" \
        "$release_system_folder" "$release_system_out"' EXIT
    if [ $mode = unshare ]; then
        chmod 1777 "$release_system_folder"
        chmod 711 "$system_private"
        local above
        for above in "$PWD/build" "$(dirname "$system_private")"; do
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
    TMPDIR=$system_link mmdebstrap --mode="$mode" --variant=apt \
        --architectures=amd64,arm64 --aptopt='APT::Install-Recommends "false"' \
        --include="$(IFS=,; echo "${packages[*]}")" \
        --customize-hook="copy-in $release_system_bundle /root" \
        --customize-hook='[ ! -f "$release_certificates" ] ||
            cp "$release_certificates" "$1/root/host-certificates.crt"' \
        --customize-hook='"$in_system" --env RELEASE_COMMIT "$1" "
            git clone --quiet /root/'"$name"'.bundle /root/calculatrice
            mkdir /root/out
            test \"\$(git -C /root/calculatrice rev-parse HEAD)\" = \"\$RELEASE_COMMIT\""' \
        "${hooks[@]}" --customize-hook="sync-out /root/out $release_system_out" \
        $release_suite /dev/null "${sources[@]}" ||
        fail "mmdebstrap failed with status $?: the system's making, or a command run in it," \
            "stopped (its account is above)"
}
