#!/usr/bin/env bash
# Unpacks the Debian package into a temporary root and checks what it holds: the programs, the
# udev rule, the menu entry and icons, the translation, the manual pages with every korvelctl
# subcommand, the completion, the copyright and changelog, the computed dependencies; then runs
# the unpacked korvelctl and completes a word with the unpacked completion.
#   tests/package/check_package.sh build-deb/korvel-manager_VERSION_ARCH.deb
set -euo pipefail
deb="$1"
root="$(mktemp -d -t korvel-deb.XXXXXX)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected=(
  usr/bin/korvel-manager usr/bin/korvelctl usr/bin/korvel-sim
  usr/lib/udev/rules.d/70-korvel-recorder.rules
  usr/share/applications/korvel-manager.desktop
  usr/share/icons/hicolor/scalable/apps/korvel-manager.svg
  usr/share/korvel-manager/translations/korvel_ru.qm
  usr/share/man/man1/korvelctl.1.gz usr/share/man/man1/korvel-manager.1.gz usr/share/man/man1/korvel-sim.1.gz
  usr/share/bash-completion/completions/korvelctl
  usr/share/doc/korvel-manager/copyright usr/share/doc/korvel-manager/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/korvel-manager.png")
done
for file in "${expected[@]}"; do
  [ -e "$root/$file" ] || fail "missing /$file"
done

# Dependencies come from the libraries the programs link, not from a hand-written list.
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libssl3 libcurl4 libudev1 libicu72 libc6; do
  grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done

# The unpacked programs run, and say the package's version.
korvelctl="$root/usr/bin/korvelctl"
"$korvelctl" --help | grep -q "^Usage: korvelctl" || fail "korvelctl --help"
version="$(dpkg-deb -f "$deb" Version)"
[ "$("$korvelctl" --version)" = "korvelctl $version" ] || fail "korvelctl --version is not $version"

# The manual page describes every subcommand the program has.
page="$(zcat "$root/usr/share/man/man1/korvelctl.1.gz")"
for sub in $("$korvelctl" --help | awk '/^Subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }'); do
  grep -q "^\.SS \"korvelctl $sub\"" <<< "$page" || fail "the manual page lacks korvelctl $sub"
done

# The completion completes from the unpacked program's own help.
completed="$(bash -c 'source "$1"; COMP_WORDS=("$2" un); COMP_CWORD=1; _korvelctl; echo "${COMPREPLY[*]}"' \
  _ "$root/usr/share/bash-completion/completions/korvelctl" "$korvelctl")"
[ "$completed" = "unroll" ] || fail "completing 'korvelctl un' gave '$completed'"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "Package $deb: ${#expected[@]} files in place, korvelctl runs, manual page and completion complete"
