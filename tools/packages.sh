# Debian 12 packages the two commands need, and the installer both use. Sourced by
# ./run and ./test.

# Compiler, build tools, Qt with the xcb headers the taskbar entry writes window
# states with, Qt's own translations for the message-box buttons, the standard face
# the forms name, and Qt's Wayland plugin for sessions without an X server.
ZELVORA_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libxcb1-dev
    qt6-translations-l10n
    fonts-dejavu-core fonts-dejavu-extra
    qt6-wayland
)

# The format check that ./test runs first (clang-format), and the Python lint after it
# (pyflakes3).
# The display tests: a virtual X server and a real window manager, the X tools that
# drive and inspect the program (xdpyinfo, xwininfo, xprop in x11-utils), screenshots
# (imagemagick), the test scripts' interpreter, and process tools. The packaging tests
# validate the desktop entry (desktop-file-utils) and the AppStream metainfo
# (appstream), and build the Debian package, whose library dependencies
# dpkg-shlibdeps (dpkg-dev) reads from the program and which Debian's package checker
# (lintian) judges; man (man-db) renders the manual page, hardening-check (devscripts)
# reads the installed program's hardening, and git clones the checkout twice to build
# the package twice. The Wayland test runs the program under two compositors that need
# no screen: a stacking one (weston) and a tiling one (sway) that takes keys from a
# virtual keyboard (wtype) and gives screenshots (grim). The
# robustness tests trace the program's file calls (strace) and speak the window manager's
# protocol to the program's windows over an X connection of their own (python3-xlib,
# with which the benchmarks also watch the screen's drawing); the monkey tester takes
# the stacks of a program that stops answering the window manager (gdb). The accessibility
# test runs a screen reader (orca, which speaks through speech-dispatcher) and reads what
# it hears over AT-SPI (python3-pyatspi) on a private session bus (dbus-run-session in
# dbus-daemon) and the accessibility bus on it (at-spi2-core).
ZELVORA_TEST_PACKAGES=(
    clang-format pyflakes3
    xvfb xauth openbox x11-utils xdotool imagemagick
    python3 python3-xlib procps strace gdb
    desktop-file-utils appstream dpkg-dev lintian man-db devscripts git
    weston sway wtype grim
    python3-pyatspi at-spi2-core dbus-daemon orca speech-dispatcher
)

# Installs those of the given packages that are not installed yet; apt's lists are
# refreshed only when something is missing.
install_missing_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        as_root=(sudo)
    fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
