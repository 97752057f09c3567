# Debian packages Tracktide needs, and a helper that installs the missing ones.
# Sourced by ./run and ./test.

BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-tools-dev qt6-l10n-tools
  libglib2.0-dev libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libtag1-dev libswscale-dev
)

RUNTIME_PACKAGES=(
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-tools gstreamer1.0-x
  fluid-soundfont-gm xdg-utils qt6-translations-l10n
)

TEST_PACKAGES=(
  googletest libgtest-dev libbenchmark-dev
  gstreamer1.0-plugins-base-apps xvfb xdotool openbox x11-utils procps
  dbus-daemon dbus-bin libglib2.0-bin desktop-file-utils
  at-spi2-core python3-pyatspi appstream groff-base pulseaudio pulseaudio-utils
  debhelper dpkg-dev fakeroot lintian shared-mime-info python3-dbus lame
)

ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing Debian packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
