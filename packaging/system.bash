# Making a Debian system with mmdebstrap, for packaging/release-system.bash (the release's
# system) and .ci/debian (a current Debian), which source this file and enter the system with
# packaging/in-system.
#
# The caller has set -Eeuo pipefail and a function fail that says what failed and exits.

# What this machine lacks to make a system and enter it, one line each, before anything is made:
# the tools of apt/release-host, and in mmdebstrap's unshare mode, for a user other than root, a
# range of subordinate ids.
system_lacks() {
    command -v mmdebstrap >/dev/null || echo "mmdebstrap: install the mmdebstrap package"
    command -v bwrap >/dev/null || echo "bwrap: install the bubblewrap package"
    command -v git >/dev/null || echo "git: install the git package"
    command -v unshare >/dev/null || echo "unshare: install the util-linux package"
    if [ "$(id -u)" != 0 ]; then
        command -v newuidmap >/dev/null ||
            echo "newuidmap, for a user namespace: install the uidmap package, or run this as root"
        local user ids
        user=$(id -un)
        for ids in /etc/subuid /etc/subgid; do
            [ -r $ids ] && grep "^$user:" $ids >/dev/null ||
                echo "$user's line in $ids, for a user namespace (adduser writes it)," \
                    "or run this as root"
        done
    fi
}

# Sets debian_archive and debian_security to the Debian archive and Debian's security archive
# that this machine's apt sources name, the first of each; debian_security is empty where they
# name none (Debian unstable's name none).
debian_archives() {
    local archives
    # The whole of apt's answer is read: a reader that leaves early can make apt fail.
    archives=$(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian') ||
        fail "apt-get indextargets failed"
    debian_archive=${archives%%$'\n'*}
    [ -n "$debian_archive" ] || fail "this machine's apt sources name no Debian archive"
    archives=$(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian-Security') ||
        fail "apt-get indextargets failed"
    debian_security=${archives%%$'\n'*}
}

# system_link FOLDER
# mmdebstrap is given a system's folder through a link, since a path with a blank does not serve
# it: sets system_link to a link to FOLDER in system_private, a new folder that only this user
# can enter (mktemp -d), which the caller removes.
system_link() {
    system_private=$(mktemp -d)
    system_link=$system_private/system
    ln -s "$1" "$system_link"
}
