# The system packages the project needs, in one place, and how to install the missing ones.
# Sourced by scripts/run and scripts/test.

KORVEL_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libssl-dev libcurl4-openssl-dev libudev-dev libicu-dev
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  xvfb xauth clang-format
  clang libclang-rt-14-dev
  sox
  qt6-svg-dev qt6-translations-l10n x11-apps imagemagick
  help2man debhelper lintian
)

korvel_install_packages() {
  local missing=()
  local pkg
  for pkg in "${KORVEL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

korvel_configure_and_build() {
  # $1: build folder, then extra cmake arguments
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$KORVEL_ROOT" -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" -j2
}
