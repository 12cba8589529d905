# What the game needs to build and run on Debian 12; sourced by the set-up scripts. On Wayland
# the window asks the compositor for its size and its title bar beside Qt: Qt's native interface
# (qt6-base-private-dev) hands it the toplevel, and the requests are made from the descriptions
# in wayland-protocols.
GAME_PACKAGES="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-private-dev qt6-wayland libxcb1-dev libwayland-dev wayland-protocols fontconfig fonts-liberation2"
# The Wayland tests run the game on weston (its desktop and its kiosk shell), nested in an Xvfb
# screen that xdotool plays on.
TEST_PACKAGES="$GAME_PACKAGES googletest libgtest-dev clang-format weston xvfb xdotool imagemagick"

# The screenshot builds the game and runs it on Xvfb (xvfb-run needs xauth), under openbox.
SCREENSHOT_PACKAGES="$GAME_PACKAGES xvfb xauth openbox xdotool imagemagick"
# The benchmarks that need a window run on Xvfb.
BENCH_PACKAGES="$GAME_PACKAGES xvfb xauth"

# Installs those of the packages named that are not installed yet, from fresh package lists;
# where all are installed it changes nothing and needs no network.
install_packages() {
    local package missing=() errors waited=0
    # The lock timeout waits out another apt at work, such as the unattended upgrades.
    local apt=(env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get -o DPkg::Lock::Timeout=600)
    for package in "$@"; do
        dpkg-query -W -f '${db:Status-Abbrev}\n' "$package" 2>/dev/null | grep -q '^ii' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    [ "$(id -u)" -eq 0 ] || apt=(sudo "${apt[@]}")
    # The update does not wait for the lock on the package lists as the install waits for
    # dpkg's: while another apt holds it, such as the daily update, it is tried again.
    errors=$(mktemp)
    until "${apt[@]}" update 2>"$errors"; do
        cat "$errors" >&2
        if ! grep -q '^E: Could not get lock' "$errors" || [ "$waited" -ge 600 ]; then
            rm -f "$errors"
            return 1
        fi
        sleep 5
        waited=$((waited + 5))
    done
    cat "$errors" >&2
    rm -f "$errors"
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}
